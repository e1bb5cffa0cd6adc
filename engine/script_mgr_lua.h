// The setter functions through which scripts write program variables:
// SetBool, SetChar, SetInt, SetFloat, SetDouble, SetChars, SetString.
#ifndef ZARVOK_ENGINE_SCRIPT_MGR_LUA_H
#define ZARVOK_ENGINE_SCRIPT_MGR_LUA_H

#include <lua.hpp>

// Registers the seven setters as globals of `L`, in that order.
void RegisterSetterFunctions(lua_State* L);

#endif  // ZARVOK_ENGINE_SCRIPT_MGR_LUA_H
