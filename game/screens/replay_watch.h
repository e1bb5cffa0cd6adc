// A kept round being watched again: the replay, where its steering is read,
// the speed it is watched at, and whether the Scores screen it was chosen on
// comes back at its end.
#ifndef ZARVOK_GAME_SCREENS_REPLAY_WATCH_H
#define ZARVOK_GAME_SCREENS_REPLAY_WATCH_H

#include <cstdint>

#include "game/round/replay.h"
#include "game/round/steering.h"

class ReplayWatch {
public:
    ReplayWatch() = default;
    // The cursor reads the replay held here.
    ReplayWatch(const ReplayWatch&) = delete;
    ReplayWatch& operator=(const ReplayWatch&) = delete;

    // How much faster or slower than played a replay may be watched.
    static constexpr float kFastest = 8.0f;
    static constexpr float kSlowest = 0.25f;

    // Watches `replay` from its first step at the speed it was played.
    // `fromScores`: the Scores screen comes back once the round is over.
    void Start(const Replay& replay, bool fromScores);
    // Whether a replay's round is being watched and has not ended yet.
    bool IsWatching() const { return watching_; }
    // The replay being watched, or null.
    const Replay* Watched() const { return watching_ ? &replay_ : nullptr; }
    // Its round begins: steering is read from its first step.
    void BeginRound();
    // The steering of the round's next step.
    Steering NextStep() { return cursor_.Next(); }
    // Its round has ended as it was played: watching stops. Returns the steps
    // read.
    std::uint32_t EndRound();

    // F doubles the speed (kFastest at most) and S halves it (kSlowest at
    // least), answered from the frame's released keys.
    void AnswerSpeedKeys();
    float GetSpeed() const { return speed_; }

    // Whether the Scores screen waits for the end of the round watched; it is
    // asked once.
    bool ReturnsToScores() const { return backToScores_; }
    void ForgetScores() { backToScores_ = false; }

private:
    Replay replay_;
    ReplayCursor cursor_;
    bool watching_ = false;
    bool backToScores_ = false;
    float speed_ = 1.0f;
};

#endif  // ZARVOK_GAME_SCREENS_REPLAY_WATCH_H
