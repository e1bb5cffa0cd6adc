/*
 * Holds its own copy of a replay and a cursor that reads the copy's changes, together with the
 * speed and the Scores flag while it is watched.
 */
#include "game/screens/replay_watch.h"

#include <algorithm>

#include <SFML/Window/Keyboard.hpp>

#include "engine/input/input_mgr.h"

void ReplayWatch::Start(const Replay& replay, bool fromScores) {
    replay_ = replay;
    // The cursor is made after the copy so that it reads replay_ and not the caller's replay.
    cursor_ = ReplayCursor(&replay_.changes);
    watching_ = true;
    backToScores_ = fromScores;
    speed_ = 1.0f;
}

void ReplayWatch::BeginRound() {
    cursor_ = ReplayCursor(&replay_.changes);
}

std::uint32_t ReplayWatch::EndRound() {
    watching_ = false;
    return cursor_.Steps();
}

void ReplayWatch::AnswerSpeedKeys() {
    const InputManager& input = InputManager::GetInstance();
    if (input.IsKeyReleased(sf::Keyboard::F)) {
        speed_ = std::min(speed_ * 2.0f, kFastest);
    }
    if (input.IsKeyReleased(sf::Keyboard::S)) {
        speed_ = std::max(speed_ * 0.5f, kSlowest);
    }
}
