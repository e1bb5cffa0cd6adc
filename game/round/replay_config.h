// The beginning of a round as a replay keeps it (game/round/replay.h): the
// configuration values that shape a round, taken as a round begins and put
// back in force to play it again.
#ifndef ZARVOK_GAME_REPLAY_CONFIG_H
#define ZARVOK_GAME_REPLAY_CONFIG_H

#include <cstdint>
#include <string>

#include "game/round/replay.h"

class Round;

// The game's version, as replays name it.
const char* GameVersion();

// The resource folder whose scripts replays name (ScriptsIdentity), worked
// out once; the game sets it once its configuration is read.
void SetReplayScripts(const std::string& resourceFolder);
std::uint64_t ReplayScripts();

// A replay's beginning for `round` about to start with `seed` at `firstWave`:
// the step, the values in force (window size, speeds, bullet number), where
// the player stands and the scripts.
Replay RoundBeginning(const Round& round, std::uint32_t seed, int firstWave);

// Puts the speeds and the bullet number of `replay` in force. The window size
// is the caller's: it must be in force before the window opens (UseReplaySize).
void UseReplayConfig(const Replay& replay);
void UseReplaySize(const Replay& replay);

// Why the game cannot play `replay` again ("" when it can): another step
// length, or other resource scripts than those it was recorded with.
std::string ReplayMismatch(const Replay& replay);

#endif  // ZARVOK_GAME_REPLAY_CONFIG_H
