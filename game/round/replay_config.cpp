/*
 * Keeps the resource folder's scripts hash in a function-local static, builds a replay's beginning
 * from the configuration globals and the round's player, and writes a replay's values back into
 * those globals. SetReplayScripts has to run before RoundBeginning or ReplayMismatch, or both see
 * a hash of 0.
 */
#include "game/round/replay_config.h"

#include "game/round/replay_files.h"
#include "game/round/round.h"
#include "game/round/step_clock.h"
#include "game/settings/config.h"

#ifndef ZARVOK_VERSION
// With no version given at build time, replays name "unknown".
#define ZARVOK_VERSION "unknown"
#endif

namespace {

std::uint64_t& Scripts() {
    static std::uint64_t scripts = 0;
    return scripts;
}

}  // namespace

const char* GameVersion() {
    return ZARVOK_VERSION;
}

void SetReplayScripts(const std::string& resourceFolder) {
    Scripts() = ScriptsIdentity(resourceFolder);
}

std::uint64_t ReplayScripts() {
    return Scripts();
}

Replay RoundBeginning(const Round& round, std::uint32_t seed, int firstWave) {
    Replay replay;
    replay.gameVersion = GameVersion();
    replay.stepsPerSecond = kStepsPerSecond;
    replay.seed = seed;
    replay.width = kWidth;
    replay.height = kHeight;
    replay.playerSpeed = kPlayerSpeed;
    replay.bulletSpeed = kBulletSpeed;
    replay.baseBulletNumber = kBaseBulletNumber;
    replay.firstWave = firstWave;
    const sf::Vector2f start = round.GetPlayer().GetFigurePosition();
    replay.startX = start.x;
    replay.startY = start.y;
    replay.scripts = Scripts();
    return replay;
}

// Writes straight into the configuration globals, so the values hold for every round that follows.
void UseReplayConfig(const Replay& replay) {
    kPlayerSpeed = replay.playerSpeed;
    kBulletSpeed = replay.bulletSpeed;
    kBaseBulletNumber = replay.baseBulletNumber;
}

void UseReplaySize(const Replay& replay) {
    kWidth = replay.width;
    kHeight = replay.height;
}

// The step rate is checked first, then the scripts; only the first mismatch is told. The game
// version and the window size are not compared.
std::string ReplayMismatch(const Replay& replay) {
    if (replay.stepsPerSecond != kStepsPerSecond) {
        return "it was recorded at " + std::to_string(replay.stepsPerSecond) +
               " steps a second; this game steps " + std::to_string(kStepsPerSecond) +
               " times a second";
    }
    if (replay.scripts != Scripts()) {
        return "it was recorded with other resource scripts than this resource folder's";
    }
    return "";
}
