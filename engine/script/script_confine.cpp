#include "engine/script/script_confine.h"

#include "engine/script/script_deadline.h"
#include "engine/script/script_finalisers.h"
#include "util/report.h"

namespace {

// The functions of the debug library scripts do not get.
constexpr const char* kDebugTakenAway[] = {
    "debug",      "getfenv", "getlocal", "getmetatable", "getregistry",
    "getupvalue", "setfenv", "setlocal", "setmetatable", "setupvalue",
};

// The message handler xpcall installs: the script's own handler (upvalue 1)
// while no time limit has passed, otherwise the message unchanged.
int GuardedHandler(lua_State* L) {
    if (ScriptDeadlinePassed()) {
        lua_settop(L, 1);
        return 1;
    }
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, 1);
    return 1;
}

// xpcall(f, handler), as the standard library's, with the handler guarded.
int Xpcall(lua_State* L) {
    luaL_checkany(L, 2);
    lua_settop(L, 2);
    lua_pushcclosure(L, GuardedHandler, 1);  // takes the handler
    lua_insert(L, 1);                        // handler, f
    const int status = lua_pcall(L, 0, LUA_MULTRET, 1);
    lua_pushboolean(L, status == 0);
    lua_replace(L, 1);
    return lua_gettop(L);
}

int SetHook(lua_State* L) {
    util::ReportOnce(L,
                     "debug.sethook is not available to scripts: the game's time limits use "
                     "the hook; nothing was changed");
    return 0;
}

int GetHook(lua_State* L) {
    lua_pushnil(L);
    return 1;
}

// coroutine.resume(co, ...): the standard one (upvalue 1) with the hook and
// the watcher following the coroutine.
int Resume(lua_State* L) {
    lua_State* const co = lua_tothread(L, 1);
    luaL_argcheck(L, co != nullptr, 1, "coroutine expected");
    const int args = lua_gettop(L);
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_State* const previous = EnterCoroutine(L, co);
    // The standard resume raises only for its own arguments or memory: the
    // error is raised again once the running thread is known again.
    const int status = lua_pcall(L, args, LUA_MULTRET, 0);
    LeaveCoroutine(previous);
    if (status != 0) {
        lua_error(L);
    }
    return lua_gettop(L);
}

// The function coroutine.wrap returns: resumes the coroutine (upvalue 1)
// through Resume (upvalue 2) and raises its errors, as the standard one does.
int WrapCall(lua_State* L) {
    const int args = lua_gettop(L);
    lua_pushvalue(L, lua_upvalueindex(2));
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_insert(L, 1);
    lua_call(L, args + 1, LUA_MULTRET);
    if (!lua_toboolean(L, 1)) {
        lua_settop(L, 2);
        if (lua_isstring(L, -1)) {
            luaL_where(L, 1);
            lua_insert(L, -2);
            lua_concat(L, 2);
        }
        lua_error(L);
    }
    return lua_gettop(L) - 1;
}

// coroutine.wrap(f): coroutine.create (upvalue 1), then WrapCall.
int Wrap(lua_State* L) {
    luaL_checktype(L, 1, LUA_TFUNCTION);
    lua_settop(L, 1);
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, 1, 1);
    lua_pushvalue(L, lua_upvalueindex(2));
    lua_pushcclosure(L, WrapCall, 2);
    return 1;
}

}  // namespace

void ConfineScriptLibraries(lua_State* L) {
    lua_pushcfunction(L, Xpcall);
    lua_setfield(L, LUA_GLOBALSINDEX, "xpcall");

    lua_getfield(L, LUA_GLOBALSINDEX, "debug");
    if (lua_istable(L, -1)) {
        // What reaches past the script's own values: the registry, upvalues
        // and locals of the engine's functions, metatables and environments
        // of any value. Scripts keep traceback and getinfo.
        for (const char* name : kDebugTakenAway) {
            lua_pushnil(L);
            lua_setfield(L, -2, name);
        }
        lua_pushcfunction(L, SetHook);
        lua_setfield(L, -2, "sethook");
        lua_pushcfunction(L, GetHook);
        lua_setfield(L, -2, "gethook");
    }
    lua_pop(L, 1);

    TrackScriptFinalisers(L);

    lua_getfield(L, LUA_GLOBALSINDEX, "coroutine");
    if (lua_istable(L, -1)) {
        lua_getfield(L, -1, "resume");
        lua_pushcclosure(L, Resume, 1);
        lua_pushvalue(L, -1);
        lua_setfield(L, -3, "resume");
        // stack: coroutine, Resume
        lua_getfield(L, -2, "create");
        lua_insert(L, -2);
        lua_pushcclosure(L, Wrap, 2);
        lua_setfield(L, -2, "wrap");
    }
    lua_pop(L, 1);
}
