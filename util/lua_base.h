// Small helpers over a raw Lua 5.1 state.
#ifndef ZARVOK_UTIL_LUA_BASE_H
#define ZARVOK_UTIL_LUA_BASE_H

#include <cstddef>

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

// Argument checks for native functions. Each raises a script error naming the
// function and the argument ("ImageManager.LoadImage: argument 1 (path) must be
// a string, got nil") when the argument does not qualify. The error leaves the
// native function by longjmp: call these before any C++ object with a
// destructor exists in the function.

// Raises the one argument error of the script surface:
//   "<function>: argument <arg> (<name>) must be <expected>, got <type>"
// with the type name of the value at `arg` ("no value" past the last
// argument). Never returns.
int ArgError(lua_State* L, int arg, const char* function, const char* name, const char* expected);

// The text of argument `arg`: a string, or a number in its string form.
// `length` (optional) receives the byte length.
const char* CheckStringArg(lua_State* L, int arg, const char* function, const char* name,
                           std::size_t* length = nullptr);

// The number at argument `arg`: a number, or a string that reads as one.
lua_Number CheckNumberArg(lua_State* L, int arg, const char* function, const char* name);

}  // namespace util

#endif  // ZARVOK_UTIL_LUA_BASE_H
