#include "engine/game_api/game_control_lua.h"

#include <cstring>
#include <string>

#include "util/report.h"

// Arguments are checked, and the stack is built, with only plain data in the
// native functions' frames: a script error leaves by longjmp. Messages are
// built in helper functions whose strings are gone before the next push.

namespace {

void SetNumberField(lua_State* L, const char* key, double value) {
    lua_pushnumber(L, value);
    lua_setfield(L, -2, key);
}

// Tells why the arguments of Game.SetConfig are refused; false when they are
// a string key and a number (or a string that reads as one).
bool RefuseConfigArguments(lua_State* L) {
    if (lua_type(L, 1) != LUA_TSTRING) {
        util::ReportOnce(L, std::string("Game.SetConfig: argument 1 (key) must be a string, got ") +
                                luaL_typename(L, 1));
        return true;
    }
    std::size_t length = 0;
    const char* key = lua_tolstring(L, 1, &length);
    if (std::strlen(key) != length) {
        util::ReportOnce(L, "Game.SetConfig: the key holds a NUL byte; not set");
        return true;
    }
    if (lua_isnumber(L, 2) == 0) {
        util::ReportOnce(L, std::string("Game.SetConfig: ") + lua_tostring(L, 1) +
                                " must be a number, got " + luaL_typename(L, 2) + "; not set");
        return true;
    }
    return false;
}

// Hands the key and value to the game; false after telling why it refused.
bool KeepConfig(lua_State* L) {
    const char* key = lua_tostring(L, 1);
    std::string problem = "no configuration key can be set before the game is ready";
    const ConfigSetter setter = InstalledConfigSetter();
    if (setter != nullptr && setter(key, lua_tonumber(L, 2), problem)) {
        return true;
    }
    util::ReportOnce(L, "Game.SetConfig: " + problem + "; not set");
    return false;
}

}  // namespace

void PushRoundFacts(lua_State* L, const RoundFacts& facts) {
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
}

int GameGetRound(lua_State* L) {
    const RoundControl* control = InstalledRoundControl();
    const RoundFacts facts = control != nullptr ? control->GetRoundFacts() : RoundFacts();
    PushRoundFacts(L, facts);
    return 1;
}

int GameStartRound(lua_State* L) {
    RoundControl* control = InstalledRoundControl();
    lua_pushboolean(L, control != nullptr && control->RequestStartRound() ? 1 : 0);
    return 1;
}

int GameSetConfig(lua_State* L) {
    if (RefuseConfigArguments(L) || !KeepConfig(L)) {
        lua_pushboolean(L, 0);
        return 1;
    }
    // Scripts read the value the next round uses.
    lua_pushvalue(L, 1);
    lua_pushnumber(L, lua_tonumber(L, 2));
    lua_settable(L, LUA_GLOBALSINDEX);
    lua_pushboolean(L, 1);
    return 1;
}

int GameGetRecords(lua_State* L) {
    const RecordsReader reader = InstalledRecordsReader();
    const RecordFacts records = reader ? reader() : RecordFacts();
    lua_createtable(L, 0, 3);
    SetNumberField(L, "bestTime", records.bestTime);
    SetNumberField(L, "mostPackets", records.mostPackets);
    SetNumberField(L, "rounds", records.rounds);
    return 1;
}

int GameShowCounters(lua_State* L) {
    ShowCounters(lua_toboolean(L, 1) != 0);
    return 0;
}
