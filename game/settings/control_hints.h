// How the hints name the player's controls: the keys bound to the actions
// (engine/input/key_bindings.h), or a pad's buttons and stick while the
// player uses a pad. The words around them are game words (game/settings/
// game_texts.h), so a resource script translates them.
#ifndef ZARVOK_GAME_SETTINGS_CONTROL_HINTS_H
#define ZARVOK_GAME_SETTINGS_CONTROL_HINTS_H

#include <string>
#include <vector>

#include <SFML/System/String.hpp>

// Which controls the player uses: the pad from the frame one of its buttons
// or its stick is used, the keyboard again from the frame a key goes down.
// The keyboard until then.
class ControlsInUse {
public:
    // One frame's input (engine/input/input_mgr.h).
    void Update();
    bool PadInUse() const { return pad_; }
    void UseKeyboard() { pad_ = false; }

private:
    bool pad_ = false;
};

// The game's one record of it, updated once a frame by the world.
ControlsInUse& Controls();

// `keys` (sf::Keyboard::Key values) as the hints name them: "P, SPACE or
// RETURN" (the game word HintOr between the last two).
sf::String KeysForHint(const std::vector<int>& keys);

// What starts a round: the start keys, or the pad's buttons that do.
sf::String StartControls();
// What moves the player: the keys of up, left, down and right ("I, A/LEFT,
// S/DOWN, D/RIGHT"), or the pad's stick and directional pad.
sf::String MoveControls();
// What goes on after a pause: the pause and start keys, or the pad's start
// button.
sf::String ResumeControls();

// True while the shipped title banner's lines ("Press SPACE or RETURN to
// start", "... move with WASD or arrows") say what is true: the start and
// movement keys are the defaults and no pad is in use.
bool TitleBannerIsTrue();

#endif  // ZARVOK_GAME_SETTINGS_CONTROL_HINTS_H
