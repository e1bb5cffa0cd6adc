// The setter functions through which scripts write program variables:
// SetBool, SetChar, SetInt, SetFloat, SetDouble, SetChars, SetString.
#ifndef ZARVOK_ENGINE_SCRIPT_MGR_LUA_H
#define ZARVOK_ENGINE_SCRIPT_MGR_LUA_H

// Registers the seven setters as globals, in that order.
void RegisterSetterFunctions();

#endif  // ZARVOK_ENGINE_SCRIPT_MGR_LUA_H
