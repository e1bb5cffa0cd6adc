#include "engine/game_api/game_control_lua.h"

#include <cstring>
#include <string>

#include "util/lua_base.h"
#include "util/never_destroyed.h"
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
// a key a script may set and a number (or a string that reads as one). The
// key is looked at first: a key that cannot be set is told so whatever the
// value.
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
    std::string problem = "no configuration key can be set before the game is ready";
    const ConfigSetter setter = InstalledConfigSetter();
    if (setter == nullptr || !setter(key, nullptr, problem)) {
        util::ReportOnce(L, "Game.SetConfig: " + problem + "; not set");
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
    const double value = lua_tonumber(L, 2);
    std::string problem = "no configuration key can be set before the game is ready";
    const ConfigSetter setter = InstalledConfigSetter();
    if (setter != nullptr && setter(key, &value, problem)) {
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

// The records read last, kept here rather than in the native function's
// frame, whose destructors a script error (an allocation failing while the
// table is built) would skip.
RecordFacts& HeldRecords() {
    static util::NeverDestroyed<RecordFacts> held;
    return held.Get();
}

void ReadRecordsIntoHolder() {
    const RecordsReader reader = InstalledRecordsReader();
    HeldRecords() = reader ? reader() : RecordFacts();
}

int GameGetRecords(lua_State* L) {
    ReadRecordsIntoHolder();
    const RecordFacts& records = HeldRecords();
    lua_createtable(L, 0, 4);
    SetNumberField(L, "bestTime", records.bestTime);
    SetNumberField(L, "mostPackets", records.mostPackets);
    SetNumberField(L, "rounds", records.rounds);
    lua_createtable(L, static_cast<int>(records.top.size()), 0);
    for (std::size_t i = 0; i < records.top.size(); ++i) {
        const TopResult& result = records.top[i];
        lua_createtable(L, 0, 4);
        SetNumberField(L, "time", result.time);
        SetNumberField(L, "packets", result.packets);
        SetNumberField(L, "maxBullets", result.maxBullets);
        lua_pushlstring(L, result.date.data(), result.date.size());
        lua_setfield(L, -2, "date");
        lua_rawseti(L, -2, static_cast<int>(i + 1));
    }
    lua_setfield(L, -2, "top");
    return 1;
}

int GameShowCounters(lua_State* L) {
    if (lua_type(L, 1) != LUA_TBOOLEAN) {
        return util::ArgError(L, 1, "Game.ShowCounters", "flag", "a boolean");
    }
    ShowCounters(lua_toboolean(L, 1) != 0);
    return 0;
}
