#include "game/settings/config_lua.h"

#include <cstring>
#include <string>

#include "game/settings/config.h"
#include "util/report.h"

// Arguments are checked with only plain data in the native function's frame:
// a script error leaves by longjmp. Messages are built in helper functions
// whose strings are gone before the next push.

namespace {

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
    std::string problem;
    if (!SetConfigFromScript(key, nullptr, problem)) {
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

// Keeps the key and value; false after telling why they were refused.
bool KeepConfig(lua_State* L) {
    const char* key = lua_tostring(L, 1);
    const double value = lua_tonumber(L, 2);
    std::string problem;
    if (SetConfigFromScript(key, &value, problem)) {
        return true;
    }
    util::ReportOnce(L, "Game.SetConfig: " + problem + "; not set");
    return false;
}

int SetConfig(lua_State* L) {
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

}  // namespace

const luaL_Reg kConfigLib[] = {
    {"SetConfig", SetConfig},
    {nullptr, nullptr},
};
