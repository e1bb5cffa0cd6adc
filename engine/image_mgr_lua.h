// Script functions of the global table "ImageManager" and the "Image" type.
#ifndef ZARVOK_ENGINE_IMAGE_MGR_LUA_H
#define ZARVOK_ENGINE_IMAGE_MGR_LUA_H

#include <lua.hpp>

// Name and function pairs registered as the table "ImageManager".
extern const luaL_Reg kImageManagerLib[];

// Creates the registry metatable "Image" and its methods table.
void RegisterImageMetatable(lua_State* L);

#endif  // ZARVOK_ENGINE_IMAGE_MGR_LUA_H
