// Small helpers over a raw Lua 5.1 state.
#ifndef ZARVOK_UTIL_LUA_BASE_H
#define ZARVOK_UTIL_LUA_BASE_H

#include <lua.hpp>

namespace util {

// The positive stack index equivalent to `index` (negative indices count from
// the top). 0 is reported; pseudo-indices are returned unchanged.
int AbsIndex(lua_State* L, int index);

// Rounds a script number to the nearest int, ties to even, as the game expects
// of every number-to-integer conversion. Values beyond the int range saturate;
// NaN and anything that is not a number give 0.
int RoundToInt(lua_Number value);

// lua_tonumber of the value at `index` rounded with RoundToInt.
int ToInteger(lua_State* L, int index);

}  // namespace util

#endif  // ZARVOK_UTIL_LUA_BASE_H
