// Script functions of the table "Game" over the timers (engine/game_api/timers):
//   Game.After(seconds, fn)  -> handle: fn() runs once, `seconds` from now
//   Game.Every(seconds, fn)  -> handle: fn() runs every `seconds`
//   Game.Cancel(handle)      -> true when the timer was waiting and now will not run
// A delay that is negative or not finite, or a period below kMinTimerPeriod,
// is refused with a message and nil; a wrong argument type raises the usual
// argument error.
#ifndef ZARVOK_ENGINE_GAME_API_TIMERS_LUA_H
#define ZARVOK_ENGINE_GAME_API_TIMERS_LUA_H

#include <lua.hpp>

extern const luaL_Reg kTimersLib[];

#endif  // ZARVOK_ENGINE_GAME_API_TIMERS_LUA_H
