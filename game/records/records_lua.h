// Script function of the table "Game" over the player's records
// (game/records/records.h), added to the table by the game at start
// (ScriptManager::AddLibrary):
//   Game.GetRecords() -> {bestTime = seconds, mostPackets = n, rounds = n,
//                         top = {{time =, packets =, maxBullets =, date =}, ...}}
//                        as kept in the game's store now; all 0 (and top
//                        empty) before the first round ends, or without
//                        saved data.
#ifndef ZARVOK_GAME_RECORDS_LUA_H
#define ZARVOK_GAME_RECORDS_LUA_H

#include <lua.hpp>

extern const luaL_Reg kRecordsLib[];

#endif  // ZARVOK_GAME_RECORDS_LUA_H
