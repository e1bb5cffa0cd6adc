/*
 * Replaces os.exit with Exit, which records the wanted status in two file-level variables and
 * raises a script error rather than ending the process; the game reads them through
 * ScriptExitRequested and ScriptExitStatus, and ClearScriptExit resets both.
 */
#include "engine/script/script_exit.h"

#include "util/lua_base.h"

namespace {

bool gExitRequested = false;
int gExitStatus = 0;

// os.exit([code]): records the request and unwinds the script.
int Exit(lua_State* L) {
    int status = 0;
    if (lua_type(L, 1) == LUA_TBOOLEAN) {
        // true gives status 0, false gives 1.
        status = lua_toboolean(L, 1) != 0 ? 0 : 1;
    } else if (lua_isnumber(L, 1) != 0) {
        status = util::RoundToInt(lua_tonumber(L, 1));
    } else if (!lua_isnoneornil(L, 1)) {
        return util::ArgError(L, 1, "os.exit", "code", "a number or a boolean");
    }
    // Both are set before the error is raised, so the request holds even if a pcall catches the
    // error.
    gExitRequested = true;
    gExitStatus = status;
    return luaL_error(L, "os.exit(%d): the game ends after this frame", status);
}

}  // namespace

void ReplaceScriptExit(lua_State* L) {
    lua_getfield(L, LUA_GLOBALSINDEX, "os");
    if (lua_istable(L, -1)) {
        lua_pushcfunction(L, Exit);
        lua_setfield(L, -2, "exit");
    }
    // This pops whatever lua_getfield pushed, a table or not.
    lua_pop(L, 1);
}

bool ScriptExitRequested() {
    return gExitRequested;
}

int ScriptExitStatus() {
    return gExitStatus;
}

void ClearScriptExit() {
    gExitRequested = false;
    gExitStatus = 0;
}
