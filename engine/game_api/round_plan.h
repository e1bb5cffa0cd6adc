// The waves and packets that rounds begin with, as scripts describe them
// (Game.SetWaves, Game.SetPackets): plain data kept here, between rounds, and
// laid out by the game when a round begins. Kept in the engine so a start-up
// script can set them before the game has made its first round.
#ifndef ZARVOK_ENGINE_GAME_API_ROUND_PLAN_H
#define ZARVOK_ENGINE_GAME_API_ROUND_PLAN_H

#include <vector>

#include "engine/game_api/game_control.h"

// One wave: the pattern released at round time `at` (seconds). An Edge wave
// is released evenly over kWaveLength seconds from `at`, as the game's own
// waves are; a Ring or Aimed wave all at once.
struct WaveSpec {
    double at = 0.0;
    PatternSpec pattern;
};

// One packet, released at round time `at`, at (x, y) when `placed`, else at
// a random place as the game's own packets are.
struct PacketSpec {
    double at = 0.0;
    bool placed = false;
    float x = 0.0f;
    float y = 0.0f;
};

// The longest lists a script may give.
constexpr int kMaxPlannedWaves = 10000;
constexpr int kMaxPlannedPackets = 10000;
// The most bullets all planned waves of a round may hold together.
constexpr int kMaxPlannedBullets = 1000000;

// The waves of the next round that begins: `count` of them (0 for none),
// replacing the game's built-in waves until restored.
void PlanWaves(const WaveSpec* waves, int count);
// The built-in waves again, from the next round that begins.
void RestoreBuiltInWaves();
// The planned waves, or null for the built-in ones.
const std::vector<WaveSpec>* PlannedWaves();

void PlanPackets(const PacketSpec* packets, int count);
void RestoreBuiltInPackets();
const std::vector<PacketSpec>* PlannedPackets();

// The built-in waves and packets again (tests start each case so).
void ClearRoundPlan();

#endif  // ZARVOK_ENGINE_GAME_API_ROUND_PLAN_H
