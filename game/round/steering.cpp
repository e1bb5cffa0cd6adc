#include "game/round/steering.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/input/input_mgr.h"
#include "engine/input/key_bindings.h"

namespace {

bool WindowKeyHeld(sf::Keyboard::Key key) {
    // The held state the window's own key events build: it counts only keys
    // pressed while the game has the focus and is cleared when the focus goes.
    // Asking the display for each key instead costs an X server round trip per
    // key, 16 of them a frame, more than drawing a whole frame.
    return InputManager::GetInstance().IsKeyDown(key);
}

SteeringKeySource& CurrentKeySource() {
    static SteeringKeySource source = WindowKeyHeld;
    return source;
}

// Any key bound to `action` is held, or with `withTaps` was pressed in the frame.
bool Steers(Action action, bool withTaps) {
    const InputManager& input = InputManager::GetInstance();
    for (const int key : KeysOf(action)) {
        if (CurrentKeySource()(static_cast<sf::Keyboard::Key>(key)) ||
            (withTaps && input.IsKeyPressed(key))) {
            return true;
        }
    }
    return false;
}

std::int8_t PadStep(float value) {
    const float clamped = std::min(std::max(value, -1.0f), 1.0f);
    return static_cast<std::int8_t>(std::lround(clamped * Steering::kPadFull));
}

float Clamp1(float value) {
    return std::min(std::max(value, -1.0f), 1.0f);
}

}  // namespace

SteeringKeySource SetSteeringKeySource(SteeringKeySource source) {
    SteeringKeySource previous = std::move(CurrentKeySource());
    CurrentKeySource() = source ? std::move(source) : SteeringKeySource(WindowKeyHeld);
    return previous;
}

sf::Vector2f Steering::Direction() const {
    sf::Vector2f direction(0.0f, 0.0f);
    if (keys & kUp) {
        direction.y -= 1.0f;
    }
    if (keys & kDown) {
        direction.y += 1.0f;
    }
    if (keys & kLeft) {
        direction.x -= 1.0f;
    }
    if (keys & kRight) {
        direction.x += 1.0f;
    }
    direction.x = Clamp1(direction.x + static_cast<float>(padX) / kPadFull);
    direction.y = Clamp1(direction.y + static_cast<float>(padY) / kPadFull);
    return direction;
}

Steering ReadSteering(bool withTaps) {
    Steering steering;
    const struct {
        Action action;
        std::uint8_t bit;
    } directions[] = {
        {Action::Up, Steering::kUp},
        {Action::Down, Steering::kDown},
        {Action::Left, Steering::kLeft},
        {Action::Right, Steering::kRight},
    };
    for (const auto& direction : directions) {
        if (Steers(direction.action, withTaps)) {
            steering.keys |= direction.bit;
        }
    }
    const sf::Vector2f pad = InputManager::GetInstance().GetPadDirection();
    steering.padX = PadStep(pad.x);
    steering.padY = PadStep(pad.y);
    return steering;
}
