// The setter functions through which scripts write program variables:
// SetBool, SetChar, SetInt, SetFloat, SetDouble, SetChars, SetString, and the
// table of the variables the program lets them write.
#ifndef ZARVOK_ENGINE_INTERPRETER_SCRIPT_MGR_LUA_H
#define ZARVOK_ENGINE_INTERPRETER_SCRIPT_MGR_LUA_H

#include <cstddef>

#include <lua.hpp>

// Kinds of program variable a script may write through the setter functions.
enum class ScriptVarKind { Bool, Char, Int, Float, Double, Chars, String };

struct ScriptVariable {
    ScriptVarKind kind;
    std::size_t capacity;  // for Chars: the byte array's size, terminating zero included
};

// Declares `address` writable by the setter of `kind` (a null address is
// ignored); the setters refuse every address that is not declared.
void RegisterScriptVariable(void* address, ScriptVarKind kind, std::size_t capacity);
void UnregisterScriptVariable(void* address);
// The declaration of `address`, or null.
const ScriptVariable* FindScriptVariable(void* address);

// The seven setters, for registration as globals, in the order above.
extern const luaL_Reg kSetterFunctions[];

#endif  // ZARVOK_ENGINE_INTERPRETER_SCRIPT_MGR_LUA_H
