// Script functions of the table "Game" that shape the round: bullets,
// patterns, waves, packets, the player, ending and pausing. Scripts describe
// with a table; the round computes and owns what it makes
// (game/round/round_script.h, game/round/round_plan.h).
//
//   Game.SpawnBullet{x =, y =, vx =, vy = [, image = "bullet"]} -> true
//   Game.SpawnPattern{kind = "ring" | "aimed", x =, y =, count =, speed =
//       [, angle = 0] [, spread = 30] [, image = "bullet"]}  -> number made
//   Game.ClearBullets([tag])           -> number of bullets removed (of the tag)
//   Game.SetWaves([list])              -> true; no list: the built-in waves
//   Game.SpawnPacket{x =, y = [, kind =] [, image = "packet"]} -> true
//   Game.SetPackets([list])            -> true; no list: the built-in packets
//   Game.GetPlayer()                   -> {x =, y =, life = "alive" | ...}
//   Game.SetPlayerPosition(x, y)       -> true
//   Game.EndRound([{cleared = true}]), Game.Pause(), Game.Resume() -> true
//
// SpawnBullet, SpawnPattern and the entries of SetWaves also take the keys
// of a bullet's behaviour (accel, turn, life, tag, radius, face, color,
// scale; game/round/round_tuning_lua.h).
//
// A refusal (a value out of range, an unknown key, a call on the wrong
// screen) is told with the script's file:line and answers false (nil for
// SpawnPattern and GetPlayer); only an argument of the wrong type raises the
// usual argument error. Table keys are read raw (metatables play no part)
// and a key the function does not know is refused, with the one most likely
// meant.
#ifndef ZARVOK_GAME_ROUND_LUA_H
#define ZARVOK_GAME_ROUND_LUA_H

#include <lua.hpp>

// Added to the table "Game" by the game at start (ScriptManager::AddLibrary).
extern const luaL_Reg kRoundLib[];

#endif  // ZARVOK_GAME_ROUND_LUA_H
