// Script functions of the table "Game" over the game's rounds
// (engine/game_api/game_control): registered with the rest of kGameLib.
#ifndef ZARVOK_ENGINE_GAME_API_GAME_CONTROL_LUA_H
#define ZARVOK_ENGINE_GAME_API_GAME_CONTROL_LUA_H

#include <lua.hpp>

#include "engine/game_api/game_control.h"

// Game.GetRound() -> a new table: screen, time, bullets, maxBullets, packets,
// packetsOnField.
int GameGetRound(lua_State* L);
// Game.StartRound() -> true when a round starts as after a released Space
// (title and fail screens); false elsewhere.
int GameStartRound(lua_State* L);
// Game.SetConfig(key, value) -> true when kept for the next round (and the
// global set); false with a message.
int GameSetConfig(lua_State* L);
// Game.ShowCounters(flag): the game's own counters and result numbers shown
// (true) or hidden (false).
int GameShowCounters(lua_State* L);
// Game.GetRecords() -> {bestTime = seconds, mostPackets = n, rounds = n}, all
// 0 before the first round ends (or without saved data).
int GameGetRecords(lua_State* L);

// Pushes the table Game.GetRound returns for `facts`: one field per fact.
void PushRoundFacts(lua_State* L, const RoundFacts& facts);

#endif  // ZARVOK_ENGINE_GAME_API_GAME_CONTROL_LUA_H
