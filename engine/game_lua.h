// Script functions of the global table "Game": what a script may ask of the
// game as a whole.
#ifndef ZARVOK_ENGINE_GAME_LUA_H
#define ZARVOK_ENGINE_GAME_LUA_H

#include <lua.hpp>

// Name and function pairs registered as the table "Game":
//   Game.Quit()                       ends the game after the current frame
//   Game.SetMusicVolume(volume) -> number, the volume now in effect (0-100)
//   Game.GetMusicVolume()       -> number
//   Game.Save(key, value)       -> true when kept (string key; string, number
//                                  or boolean value), false with a message
//   Game.Load(key)              -> the value saved under key, or nil
extern const luaL_Reg kGameLib[];

#endif  // ZARVOK_ENGINE_GAME_LUA_H
