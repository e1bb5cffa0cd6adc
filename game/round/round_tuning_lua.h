// Script functions of the table "Game" that tune the round in play beyond
// what it releases: bullets as groups by their tags, the player's hit radius
// and speed, and the pace of the round's time; and the reader of the keys
// that give a bullet a behaviour, which Game.SpawnBullet, Game.SpawnPattern
// and Game.SetWaves take beside their own (game/round/round_lua).
//
//   Game.CountBullets([tag])              -> number of bullets (of the tag)
//   Game.SetBullets(tag, changes)         -> number of bullets changed
//   Game.GetBullets(tag [, max = 1000])   -> {{x =, y =, vx =, vy =}, ...}
//   Game.SetPlayerHitbox([radius])        -> the radius in effect
//   Game.SetPlayerSpeed([pixelsPerSecond]) -> the speed in effect
//   Game.SetTimeScale([scale])            -> the scale in effect
//
// Refusals are told with the script's file:line and answer nil (false for
// nothing); an argument of the wrong type raises the usual argument error.
#ifndef ZARVOK_GAME_ROUND_TUNING_LUA_H
#define ZARVOK_GAME_ROUND_TUNING_LUA_H

#include <lua.hpp>

#include "engine/script/table_reader.h"
#include "game/round/round_plan.h"

// The keys of a bullet's behaviour, in this order, after a table's own keys.
// clang-format off
#define ZARVOK_BEHAVIOUR_KEYS                                                  \
    {"accel", KeyKind::Number}, {"turn", KeyKind::Number},                     \
    {"life", KeyKind::Number},  {"tag", KeyKind::Text},                        \
    {"radius", KeyKind::Number}, {"face", KeyKind::Text},                      \
    {"color", KeyKind::Table},  {"scale", KeyKind::Number}
// clang-format on
constexpr int kBehaviourKeyCount = 8;

// Fills `behaviour` from `fields`, read by a table of keys whose behaviour
// keys start at `first`, from the table at the absolute stack index `index`
// (its colour is read from there); false with `problem` for a value out of
// range. Raises nothing but the interpreter's memory error.
bool ReadBehaviour(lua_State* L, int index, const TableValues& fields, int first,
                   BulletBehaviour& behaviour, TableProblem& problem);

// Added to the table "Game" by the game at start (ScriptManager::AddLibrary).
extern const luaL_Reg kRoundTuningLib[];

#endif  // ZARVOK_GAME_ROUND_TUNING_LUA_H
