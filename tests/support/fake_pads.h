// Gamepads for tests: connected pads and axis positions set by hand, read by
// the input manager in place of the library's joysticks.
#ifndef ZARVOK_TESTS_SUPPORT_FAKE_PADS_H
#define ZARVOK_TESTS_SUPPORT_FAKE_PADS_H

#include <map>
#include <utility>

#include <SFML/Window/Event.hpp>

#include "engine/input/gamepad.h"
#include "engine/input/input_mgr.h"

class FakePads : public PadSource {
public:
    // Connects `pad` (with every axis at rest) when it is not yet.
    void Connect(unsigned int pad) { connected_[pad] = true; }
    void Disconnect(unsigned int pad) { connected_[pad] = false; }
    // Sets an axis of `pad`; the pad has the axes it was given.
    void Set(unsigned int pad, sf::Joystick::Axis axis, float value) { axes_[{pad, axis}] = value; }

    bool IsConnected(unsigned int pad) const override {
        const auto it = connected_.find(pad);
        return it != connected_.end() && it->second;
    }
    bool HasAxis(unsigned int pad, sf::Joystick::Axis axis) const override {
        return axes_.count({pad, axis}) != 0;
    }
    float GetAxisPosition(unsigned int pad, sf::Joystick::Axis axis) const override {
        const auto it = axes_.find({pad, axis});
        return it != axes_.end() ? it->second : 0.0f;
    }

private:
    std::map<unsigned int, bool> connected_;
    std::map<std::pair<unsigned int, sf::Joystick::Axis>, float> axes_;
};

// Puts `pads` in the input manager for the life of this object.
class PadsInUse {
public:
    explicit PadsInUse(PadSource& pads)
        : previous_(InputManager::GetInstance().SetPadSource(&pads)) {}
    ~PadsInUse() { InputManager::GetInstance().SetPadSource(previous_); }
    PadsInUse(const PadsInUse&) = delete;
    PadsInUse& operator=(const PadsInUse&) = delete;

private:
    PadSource* previous_;
};

// The window event of a pad button going down or up.
inline sf::Event PadButtonEvent(sf::Event::EventType type, unsigned int pad, unsigned int button) {
    sf::Event event{};
    event.type = type;
    event.joystickButton.joystickId = pad;
    event.joystickButton.button = button;
    return event;
}

#endif  // ZARVOK_TESTS_SUPPORT_FAKE_PADS_H
