// Script functions of the global table "SoundbufManager".
#ifndef ZARVOK_ENGINE_RESOURCES_SOUNDBUF_MGR_LUA_H
#define ZARVOK_ENGINE_RESOURCES_SOUNDBUF_MGR_LUA_H

#include <lua.hpp>

// Name and function pairs registered as the table "SoundbufManager", ended by a null pair.
extern const luaL_Reg kSoundbufManagerLib[];

#endif  // ZARVOK_ENGINE_RESOURCES_SOUNDBUF_MGR_LUA_H
