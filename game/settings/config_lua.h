// Script function of the table "Game" over the configuration
// (game/settings/config.h), added to the table by the game at start
// (ScriptManager::AddLibrary):
//   Game.SetConfig(key, value) -> true when kept for the next round that
//       begins (and the global set at once); false with a message for a key
//       a script may not set or a value cfg.lua's checks refuse.
#ifndef ZARVOK_GAME_CONFIG_LUA_H
#define ZARVOK_GAME_CONFIG_LUA_H

#include <lua.hpp>

extern const luaL_Reg kConfigLib[];

#endif  // ZARVOK_GAME_CONFIG_LUA_H
