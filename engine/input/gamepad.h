// Gamepads: where their state is read from, and the direction and start
// buttons the game takes from them.
#ifndef ZARVOK_ENGINE_INPUT_GAMEPAD_H
#define ZARVOK_ENGINE_INPUT_GAMEPAD_H

#include <SFML/System/Vector2.hpp>
#include <SFML/Window/Joystick.hpp>

// The state of the pads, ids 0 to sf::Joystick::Count - 1. Axis positions are
// -100 to 100, as the graphics library gives them.
class PadSource {
public:
    virtual ~PadSource() = default;
    virtual bool IsConnected(unsigned int pad) const = 0;
    virtual bool HasAxis(unsigned int pad, sf::Joystick::Axis axis) const = 0;
    virtual float GetAxisPosition(unsigned int pad, sf::Joystick::Axis axis) const = 0;
};

// The library's own joystick state. It is refreshed while the window's events
// are polled, which also notices pads plugged in or out while the game runs.
class SystemPadSource : public PadSource {
public:
    bool IsConnected(unsigned int pad) const override;
    bool HasAxis(unsigned int pad, sf::Joystick::Axis axis) const override;
    float GetAxisPosition(unsigned int pad, sf::Joystick::Axis axis) const override;
};

// Stick deflections shorter than this (of 100) count as none: a stick at rest
// rarely reads exactly 0.
constexpr float kPadDeadZone = 25.0f;

// Where the pads point, each component -1 to 1 with y growing downwards, as
// on the screen: the left stick (X and Y axes) outside the dead zone, scaled
// so the zone's edge is 0 and a full push 1, plus the directional pad (the
// PovX and PovY axes: a component is whole once the hat is past half way),
// each component kept within -1 to 1. Of several connected pads, the first
// (lowest id) that points anywhere counts.
sf::Vector2f PadDirection(const PadSource& source);

// The first button and the start button of the two common layouts (7 on
// the Xbox kind, 9 on the PlayStation kind) start a round.
bool IsPadStartButton(unsigned int button);
// The start button alone (7 or 9), which also pauses a round.
bool IsPadPauseButton(unsigned int button);
// The select button of the two layouts (6 on the Xbox kind, "view" or
// "back"; 8 on the PlayStation kind, "share"), which opens the Options screen.
bool IsPadMenuButton(unsigned int button);

#endif  // ZARVOK_ENGINE_INPUT_GAMEPAD_H
