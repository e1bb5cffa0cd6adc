// Script functions of the global table "CharsetManager".
#ifndef ZARVOK_ENGINE_RESOURCES_CHARSET_MGR_LUA_H
#define ZARVOK_ENGINE_RESOURCES_CHARSET_MGR_LUA_H

#include <lua.hpp>

// Name and function pairs registered as the table "CharsetManager", ended by a null pair.
extern const luaL_Reg kCharsetManagerLib[];

#endif  // ZARVOK_ENGINE_RESOURCES_CHARSET_MGR_LUA_H
