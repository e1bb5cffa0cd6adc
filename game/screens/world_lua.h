// Script functions of the table "Game" over the screens and the round they
// show (game/screens/world.h), added to the table by the game at start
// (ScriptManager::AddLibrary):
//   Game.GetRound()      -> a new table: screen, time, bullets, maxBullets,
//                           packets, packetsOnField, paused
//   Game.StartRound()    -> true when a round starts as after a released
//                           Space (title and fail screens); false elsewhere
//   Game.ShowTitle()     -> true when the fail screen turns to the title
//                           screen; false with a message elsewhere
//   Game.ShowCounters(flag)  the game's own counters and result numbers
//                           shown (true) or hidden (false)
//   Game.OpenOptions()   -> true: the Options screen opens after this frame
//                           when the title screen shows; on other screens the
//                           request is dropped
// Without a world (a script run before it is made) the calls answer as the
// game would without a round: the title screen and nothing in it, no round
// to start.
#ifndef ZARVOK_GAME_WORLD_LUA_H
#define ZARVOK_GAME_WORLD_LUA_H

#include <lua.hpp>

extern const luaL_Reg kWorldLib[];

#endif  // ZARVOK_GAME_WORLD_LUA_H
