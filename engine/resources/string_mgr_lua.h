// Script functions of the global table "StringManager".
#ifndef ZARVOK_ENGINE_RESOURCES_STRING_MGR_LUA_H
#define ZARVOK_ENGINE_RESOURCES_STRING_MGR_LUA_H

#include <lua.hpp>

// Name and function pairs registered as the table "StringManager", ended by a null pair.
extern const luaL_Reg kStringManagerLib[];

#endif  // ZARVOK_ENGINE_RESOURCES_STRING_MGR_LUA_H
