// Script functions of the table "Game" for the round's score
// (game/round/round_score.h):
//
//   Game.SetScore(n)  -> true; false, told with the script's file:line, for
//                        a number that is not finite or outside a round in
//                        play (the play screen, the round not over)
//   Game.GetScore()   -> the round's score, or nil when none is set
//
// A value that is not a number raises the usual argument error.
#ifndef ZARVOK_GAME_ROUND_SCORE_LUA_H
#define ZARVOK_GAME_ROUND_SCORE_LUA_H

#include <lua.hpp>

// Added to the table "Game" by the game at start (ScriptManager::AddLibrary).
extern const luaL_Reg kRoundScoreLib[];

#endif  // ZARVOK_GAME_ROUND_SCORE_LUA_H
