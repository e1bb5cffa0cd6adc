// Script functions of the table "Game" that read the pointer and the pads:
//   Game.GetMouse() -> x, y   where the pointer last was, in the picture's
//                             coordinates (outside 0..kWidth, 0..kHeight in
//                             the bars of a resized window)
//   Game.GetPad()   -> {x =, y =}   where the pads point, as they steer the
//                             player: each -1 to 1, y downwards, after the
//                             stick's dead zone; {0, 0} without a pad or focus
// The presses themselves come as the events "mousePressed", "mouseReleased",
// "padPressed" and "padReleased" (engine/game_api/game_events.h).
#ifndef ZARVOK_ENGINE_GAME_API_INPUT_LUA_H
#define ZARVOK_ENGINE_GAME_API_INPUT_LUA_H

#include <lua.hpp>

extern const luaL_Reg kInputLib[];

#endif  // ZARVOK_ENGINE_GAME_API_INPUT_LUA_H
