// A round kept to be played again: what it began with (the seed, the values
// that shape a round, where the player stood, which scripts ran), the
// steering of every step, and what it came to. The same beginning and
// steering give the same round (game/round/step_clock.h), so a replay can be
// watched and its result proven by playing it back.
//
// The file is a few lines of text, then the steering as bytes:
//
//   zarvok replay 1
//   game <version>
//   steps <steps a second>
//   seed <n>
//   size <width> <height>
//   speeds <player> <bullet>
//   bullets <base bullet number>
//   wave <first wave>
//   start <x> <y>
//   scripts <16 hex digits>
//   result <time survived> <packets> <most bullets> <steps>
//   body <bytes> <16 hex digits>
//   <an empty line, then the body>
//
// The body holds one record per change of steering: the steps since the last
// change (a base-128 number, low digits first), then keys, stick x and stick
// y as one byte each. The first record is the first step's. The second
// number of "body" is a check of the bytes, so a file cut short or changed
// is refused rather than played wrong.
#ifndef ZARVOK_GAME_REPLAY_H
#define ZARVOK_GAME_REPLAY_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "game/round/steering.h"

// What a round came to.
struct ReplayResult {
    float timeSurvived = 0.0f;
    int packets = 0;
    int mostBullets = 0;
    // Steps from the start to the hit.
    std::uint32_t steps = 0;

    bool operator==(const ReplayResult& other) const {
        return timeSurvived == other.timeSurvived && packets == other.packets &&
               mostBullets == other.mostBullets && steps == other.steps;
    }
    bool operator!=(const ReplayResult& other) const { return !(*this == other); }
};

struct Replay {
    // The version of the file's layout this game writes and reads.
    static constexpr int kFormatVersion = 1;

    std::string gameVersion;
    int stepsPerSecond = 0;
    std::uint32_t seed = 0;
    // The values that shape a round, as they were when it began.
    float width = 0.0f;
    float height = 0.0f;
    float playerSpeed = 0.0f;
    float bulletSpeed = 0.0f;
    int baseBulletNumber = 0;
    // The wave a practice round began at (1 for a whole round).
    int firstWave = 1;
    // Where the player stood as the round began.
    float startX = 0.0f;
    float startY = 0.0f;
    // Which resource scripts ran (ScriptsIdentity in game/round/replay_files.h).
    std::uint64_t scripts = 0;

    // The steering from each step on where it changed, steps counted from 0.
    struct Change {
        std::uint32_t step = 0;
        Steering steering;
    };
    std::vector<Change> changes;

    ReplayResult result;
};

// The file's bytes for `replay`.
std::string EncodeReplay(const Replay& replay);
// Reads a file's bytes: true with `replay` filled, or false with `problem`
// telling why in a few words ("it is cut short", "it is not a replay",
// "it is of format version 2; this game reads version 1").
bool DecodeReplay(const std::string& bytes, Replay& replay, std::string& problem);

// Gathers a round's steering step by step as it is played.
class ReplayRecorder {
public:
    // A round begins with `beginning` (its changes and result are ignored).
    void Begin(const Replay& beginning);
    bool IsRecording() const { return recording_; }
    // The steering of the next step.
    void Note(const Steering& steering);
    // The round ended with `result`: the finished replay. Recording stops.
    Replay Finish(ReplayResult result);
    // Recording stops and what was gathered is dropped.
    void Drop() { recording_ = false; }

private:
    Replay replay_;
    std::uint32_t steps_ = 0;
    bool recording_ = false;
};

// Steering read back from a replay, step by step.
class ReplayCursor {
public:
    explicit ReplayCursor(const std::vector<Replay::Change>* changes = nullptr)
        : changes_(changes) {}
    // The steering of the next step; past the last change, the last one.
    Steering Next();
    // The steps read so far.
    std::uint32_t Steps() const { return step_; }

private:
    const std::vector<Replay::Change>* changes_;
    std::uint32_t step_ = 0;
    std::size_t next_ = 0;
    Steering current_;
};

#endif  // ZARVOK_GAME_REPLAY_H
