// Script functions of the saved data, registered into the global table
// "Game" (engine/save/save_store.h holds the store they use):
//   Game.Save(key, value) -> true when kept; value a string, number, boolean
//                            or table (string and number keys, nested at most
//                            16 deep, no cycles); nil (or no value) deletes
//                            the key. False with a message when refused.
//   Game.Load(key)        -> the value saved under key (a table comes back as
//                            a new table), or nil
//   Game.Keys()           -> a list of the keys the resource folder's scripts
//                            saved, in order (the game's "zarvok." keys left
//                            out)
#ifndef ZARVOK_ENGINE_SAVE_SAVE_LUA_H
#define ZARVOK_ENGINE_SAVE_SAVE_LUA_H

#include <lua.hpp>

extern const luaL_Reg kSaveLib[];

#endif  // ZARVOK_ENGINE_SAVE_SAVE_LUA_H
