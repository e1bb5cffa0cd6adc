// Script functions of the global table "Screens".
#ifndef ZARVOK_ENGINE_UI_SCREEN_ROOTS_LUA_H
#define ZARVOK_ENGINE_UI_SCREEN_ROOTS_LUA_H

#include <lua.hpp>

// Name and function pairs registered as the table "Screens":
//   Screens.Attach(screen, widget [, layer]) -> boolean   layer "front" (default) or "back"
extern const luaL_Reg kScreensLib[];

#endif  // ZARVOK_ENGINE_UI_SCREEN_ROOTS_LUA_H
