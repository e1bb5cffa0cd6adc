// Script functions of the global table "FontManager".
#ifndef ZARVOK_ENGINE_RESOURCES_FONT_MGR_LUA_H
#define ZARVOK_ENGINE_RESOURCES_FONT_MGR_LUA_H

#include <lua.hpp>

// Name and function pairs registered as the table "FontManager", ended by a null pair.
extern const luaL_Reg kFontManagerLib[];

#endif  // ZARVOK_ENGINE_RESOURCES_FONT_MGR_LUA_H
