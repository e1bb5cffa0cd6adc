// Script functions of the global table "ImageManager" and the "Image" type.
#ifndef ZARVOK_ENGINE_RESOURCES_IMAGE_MGR_LUA_H
#define ZARVOK_ENGINE_RESOURCES_IMAGE_MGR_LUA_H

#include <lua.hpp>

// Name and function pairs registered as the table "ImageManager".
extern const luaL_Reg kImageManagerLib[];

class Picture;

// Creates the registry metatable "Image" and its methods table.
void RegisterImageMetatable(lua_State* L);

// The image of the Image value at stack index `index` when ImageManager.GetImage
// made that value; null for any other value, also one given the "Image"
// metatable by other means.
Picture* ToScriptImage(lua_State* L, int index);

#endif  // ZARVOK_ENGINE_RESOURCES_IMAGE_MGR_LUA_H
