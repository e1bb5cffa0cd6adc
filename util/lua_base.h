// Small helpers over a raw Lua 5.1 state.
//
// The protected-call rule. A Lua 5.1 error is a longjmp: it skips the
// destructors of every C++ frame it crosses, and outside any protected call it
// aborts the process ("PANIC: unprotected error in call to Lua API"). Errors
// come not only from script code: the interpreter runs the __gc finalisers of
// script values at any allocation (pushing a string or a function, converting
// a number to text), and their errors propagate from there. Hence:
//   - every sequence of Lua API calls that C++ makes on its own (not as a
//     native function called by a script) runs inside a protected call;
//     ProtectedCall below is the one trampoline, and it allocates nothing
//     outside the protection;
//   - a frame a jump can cross holds only trivially destructible data: a
//     native function raises its argument errors before it makes any C++
//     object, and work with C++ objects runs in a ProtectedCall whose body
//     hands out its results through plain structs;
//   - the current-call scope of util/report.h is saved and restored around
//     every protected call (ProtectedCall does);
//   - the interpreter's panic handler (engine/interpreter/script_mgr) reports and ends the
//     process as a last line; none of the above should ever reach it.
#ifndef ZARVOK_UTIL_LUA_BASE_H
#define ZARVOK_UTIL_LUA_BASE_H

#include <cstddef>
#include <string>

#include <lua.hpp>

namespace util {

// The positive stack index equivalent to `index` (negative indices count from
// the top). 0 is reported; pseudo-indices are returned unchanged.
int AbsIndex(lua_State* L, int index);

// Rounds a script number to the nearest int, ties to even, as the game expects
// of every number-to-integer conversion. Values beyond the int range saturate;
// NaN and anything that is not a number give 0.
int RoundToInt(lua_Number value);

// A script number truncated towards zero; values beyond the int range
// saturate, and NaN gives 0.
int TruncateToInt(lua_Number value);

// lua_tonumber of the value at `index` rounded with RoundToInt.
int ToInteger(lua_State* L, int index);

// The body of a protected call: a native function with a pointer to the plain
// struct through which it takes its inputs and hands out its outputs.
using ProtectedBody = int (*)(lua_State* L, void* data);

// Runs `body` in protected mode with `data` and the `nargs` values at the top
// of the stack as its arguments (stack indices 1 to nargs in the body), which
// returns its results as a native function does. Returns 0 with `nresults` results in place of the
// arguments, or the error status with the error value in their place. Allocates nothing in the
// interpreter before the protection starts (the trampoline is made once, in a
// protected call of its own), and restores the current util::ScriptCall
// scope afterwards. Needs 2 free stack slots.
int ProtectedCall(lua_State* L, ProtectedBody body, void* data, int nargs, int nresults);

// The value at `index` as text: a string's bytes, or a number in the form the
// interpreter's own conversion gives; "" for anything else. Unlike
// lua_tolstring it neither changes the value nor allocates in the interpreter
// (an allocation may run a script finaliser, which may raise an error).
std::string TextAt(lua_State* L, int index);

// The error value at the top of the stack as text, without converting it
// (a conversion allocates, and so may raise another error).
const char* ErrorText(lua_State* L);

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
