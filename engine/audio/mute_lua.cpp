/*
 * Lua wrappers over the global mute; each returns the mute state after the call.
 */
#include "engine/audio/mute_lua.h"

#include "engine/audio/mute.h"
#include "util/lua_base.h"

namespace {

int IsMuted(lua_State* L) {
    lua_pushboolean(L, IsAllMuted());
    return 1;
}

int SetMuted(lua_State* L) {
    // Only a true Lua boolean passes; nil or a number is refused, not read as truthy.
    if (lua_type(L, 1) != LUA_TBOOLEAN) {
        return util::ArgError(L, 1, "Game.SetMuted", "flag", "a boolean");
    }
    SetAllMuted(lua_toboolean(L, 1) != 0);
    lua_pushboolean(L, IsAllMuted());
    return 1;
}

}  // namespace

const luaL_Reg kMuteLib[] = {
    {"IsMuted", IsMuted},
    {"SetMuted", SetMuted},
    {nullptr, nullptr},
};
