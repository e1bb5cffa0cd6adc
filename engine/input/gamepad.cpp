/*
 * Reads gamepad axes through a PadSource and turns them into one screen direction, and sorts
 * button numbers into start, pause and menu buttons. Axis cleans each reading, and Stick applies a
 * round dead zone to the left stick. Hat snaps the directional pad to -1, 0 or 1. PadDirection
 * adds stick and hat for each pad, clamps the sum, and returns the first connected pad that points
 * anywhere. SystemPadSource only forwards to the library's joystick functions.
 */
#include "engine/input/gamepad.h"

#include <algorithm>
#include <cmath>

namespace {

float Axis(const PadSource& source, unsigned int pad, sf::Joystick::Axis axis) {
    if (!source.HasAxis(pad, axis)) {
        return 0.0f;
    }
    const float value = source.GetAxisPosition(pad, axis);
    // A NaN or infinite reading counts as rest, and a finite one is held to -100 to 100 before any
    // scaling.
    return std::isfinite(value) ? std::min(std::max(value, -100.0f), 100.0f) : 0.0f;
}

sf::Vector2f Stick(const PadSource& source, unsigned int pad) {
    const sf::Vector2f raw(Axis(source, pad, sf::Joystick::X), Axis(source, pad, sf::Joystick::Y));
    const float length = std::hypot(raw.x, raw.y);
    if (length <= kPadDeadZone) {
        return sf::Vector2f(0.0f, 0.0f);
    }
    // A corner of the stick's square reads longer than 100.
    const float scaled = std::min((length - kPadDeadZone) / (100.0f - kPadDeadZone), 1.0f);
    // For example, raw (60, 0) has length 60, so scaled is (60 - 25) / 75 ≈ 0.47 and the result is
    // (0.47, 0); raw (100, 100) has length ≈ 141, scaled is capped at 1, and the result is ≈
    // (0.71, 0.71).
    return raw * (scaled / length);
}

float Hat(const PadSource& source, unsigned int pad, sf::Joystick::Axis axis) {
    const float value = Axis(source, pad, axis);
    // Past half way the hat gives a whole step, so readings of 100 or -100 give exactly 1 or -1.
    return value > 50.0f ? 1.0f : value < -50.0f ? -1.0f : 0.0f;
}

float Clamped(float value) {
    return std::min(std::max(value, -1.0f), 1.0f);
}

}  // namespace

bool SystemPadSource::IsConnected(unsigned int pad) const {
    return sf::Joystick::isConnected(pad);
}

bool SystemPadSource::HasAxis(unsigned int pad, sf::Joystick::Axis axis) const {
    return sf::Joystick::hasAxis(pad, axis);
}

float SystemPadSource::GetAxisPosition(unsigned int pad, sf::Joystick::Axis axis) const {
    return sf::Joystick::getAxisPosition(pad, axis);
}

sf::Vector2f PadDirection(const PadSource& source) {
    for (unsigned int pad = 0; pad < sf::Joystick::Count; ++pad) {
        if (!source.IsConnected(pad)) {
            continue;
        }
        const sf::Vector2f stick = Stick(source, pad);
        // Stick and hat are summed before clamping, so a stick x of 0.6 plus a hat of 1 gives 1.6,
        // which is held at 1.
        const sf::Vector2f direction(Clamped(stick.x + Hat(source, pad, sf::Joystick::PovX)),
                                     Clamped(stick.y + Hat(source, pad, sf::Joystick::PovY)));
        if (direction.x != 0.0f || direction.y != 0.0f) {
            return direction;
        }
    }
    return sf::Vector2f(0.0f, 0.0f);
}

bool IsPadStartButton(unsigned int button) {
    return button == 0 || IsPadPauseButton(button);
}

bool IsPadPauseButton(unsigned int button) {
    return button == 7 || button == 9;
}

bool IsPadMenuButton(unsigned int button) {
    return button == 6 || button == 8;
}
