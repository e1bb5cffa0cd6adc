// Script functions of the global table "Game": what a script may ask of the
// game as a whole.
#ifndef ZARVOK_ENGINE_GAME_API_GAME_LUA_H
#define ZARVOK_ENGINE_GAME_API_GAME_LUA_H

#include <lua.hpp>

// Name and function pairs registered as the table "Game":
//   Game.Quit()                       ends the game after the current frame
//   Game.SetMusicVolume(volume) -> number, the volume now in effect (0-100)
//   Game.GetMusicVolume()       -> number
//   Game.PlaySound(name [, volume]) -> true when `name` was registered with
//                                  SoundManager.RegisterSound (volume 0-100,
//                                  100 when left out); false with a message
//   Game.SetSoundVolume(volume) -> number, the effects volume now in effect
//   Game.GetSoundVolume()       -> number (0-100, on top of each sound's own)
//   Game.PlayMusic(path)        -> true when the music file at `path` in the
//                                  resource folder now plays; false with a
//                                  message, the old music going on
//   Game.Save, Game.Load, Game.Keys                     engine/save/save_lua
//   Game.On(event, handler), Game.Off(event, handler)   engine/game_api/game_events
// A program built on the engine adds functions of its own to the table with
// ScriptManager::AddLibrary.
extern const luaL_Reg kGameLib[];

#endif  // ZARVOK_ENGINE_GAME_API_GAME_LUA_H
