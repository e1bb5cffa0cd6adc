#include "game/screens/world_lua.h"

#include <string>

#include "game/app/screen.h"
#include "game/screens/hud.h"
#include "game/screens/options_request.h"
#include "game/screens/world.h"
#include "util/lua_base.h"
#include "util/report.h"

// Arguments are checked, and the stack is built, with only plain data in the
// native functions' frames: a script error leaves by longjmp. Messages are
// built in helper functions whose strings are gone before the next push.

namespace {

// The state of the game a script reads with Game.GetRound(); each field
// becomes the table field of the same name.
struct RoundFacts {
    const char* screen = "title";  // "title", "play", "fail", "scores" or "options"
    double time = 0.0;             // seconds: the round's clock, or the time survived
    int bullets = 0;               // in flight
    int maxBullets = 0;            // the most in flight before the hit
    int packets = 0;               // collected
    int packetsOnField = 0;
    bool paused = false;  // a round in play that stands still
};

RoundFacts FactsOf(const World* world) {
    RoundFacts facts;
    if (world == nullptr) {
        return facts;
    }
    const Round& round = world->GetRound();
    facts.screen = ScreenName(world->GetScreen());
    // The round runs on behind the fail screen: its result stays what it was
    // at the hit.
    facts.time = round.IsOver() ? round.GetDeathTime() : round.GetTime();
    facts.bullets = round.BulletsInFlight();
    facts.maxBullets = round.GetMaxBullets();
    facts.packets = round.GetPacketsCollected();
    facts.packetsOnField = round.PacketsOnField();
    facts.paused = world->IsPaused();
    return facts;
}

void SetNumberField(lua_State* L, const char* key, double value) {
    lua_pushnumber(L, value);
    lua_setfield(L, -2, key);
}

int GetRound(lua_State* L) {
    const RoundFacts facts = FactsOf(World::Active());
    lua_createtable(L, 0, 7);
    lua_pushstring(L, facts.screen);
    lua_setfield(L, -2, "screen");
    SetNumberField(L, "time", facts.time);
    SetNumberField(L, "bullets", facts.bullets);
    SetNumberField(L, "maxBullets", facts.maxBullets);
    SetNumberField(L, "packets", facts.packets);
    SetNumberField(L, "packetsOnField", facts.packetsOnField);
    lua_pushboolean(L, facts.paused ? 1 : 0);
    lua_setfield(L, -2, "paused");
    return 1;
}

int StartRound(lua_State* L) {
    World* world = World::Active();
    lua_pushboolean(L, world != nullptr && world->RequestStartRound() ? 1 : 0);
    return 1;
}

bool ShowTitleNow(lua_State* L) {
    World* world = World::Active();
    if (world != nullptr && world->RequestTitle()) {
        return true;
    }
    util::ReportOnce(L, std::string("Game.ShowTitle: the title screen follows the fail screen "
                                    "only, and this is the ") +
                            FactsOf(world).screen + " screen; nothing changed");
    return false;
}

int ShowTitle(lua_State* L) {
    lua_pushboolean(L, ShowTitleNow(L) ? 1 : 0);
    return 1;
}

int ShowCounters(lua_State* L) {
    if (lua_type(L, 1) != LUA_TBOOLEAN) {
        return util::ArgError(L, 1, "Game.ShowCounters", "flag", "a boolean");
    }
    ShowGameNumbers(lua_toboolean(L, 1) != 0);
    return 0;
}

int OpenOptions(lua_State* L) {
    RequestOptions();
    lua_pushboolean(L, 1);
    return 1;
}

}  // namespace

const luaL_Reg kWorldLib[] = {
    {"GetRound", GetRound},         {"StartRound", StartRound},   {"ShowTitle", ShowTitle},
    {"ShowCounters", ShowCounters}, {"OpenOptions", OpenOptions}, {nullptr, nullptr},
};
