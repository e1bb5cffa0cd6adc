// Proving a replay: its round played again in a world without a window, as
// fast as it goes, and what it came to set against what the replay says.
#ifndef ZARVOK_GAME_REPLAY_CHECK_H
#define ZARVOK_GAME_REPLAY_CHECK_H

#include <string>

#include "game/round/replay.h"

class World;

struct ReplayCheck {
    // What the round came to when played again.
    ReplayResult got;
    // False when it ran far past the replay's end without ending.
    bool ended = false;
    bool matches = false;
};

// Plays `replay` in `world` (on its title screen, nothing drawn) step by step
// until its round ends, or until it has run kStepsPerSecond * 60 steps past
// the replay's own end.
ReplayCheck CheckReplay(World& world, const Replay& replay);

// The one line --verify prints: the time survived, packets and most bullets
// the round got, then "matches", or "does not match" with the figures the
// replay records.
std::string DescribeCheck(const ReplayCheck& check, const Replay& replay);

#endif  // ZARVOK_GAME_REPLAY_CHECK_H
