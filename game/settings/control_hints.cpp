/*
 * Builds the words the hints show for the player's controls: the names of the keys bound to each
 * action, upper-cased and joined, or a fixed game word for the pad while ControlsInUse says a pad
 * is in use. Controls() holds that one shared record, and each hint function asks it first, so its
 * Update must run each frame before hints are built.
 */
#include "game/settings/control_hints.h"

#include <cctype>

#include <SFML/Window/Keyboard.hpp>

#include "engine/input/input_mgr.h"
#include "engine/input/key_bindings.h"
#include "engine/input/key_names.h"
#include "game/settings/game_texts.h"

namespace {

// A null key name is shown as "?"; every other name is upper-cased byte by byte, so "Return"
// becomes "RETURN".
std::string Upper(const char* name) {
    std::string text = name != nullptr ? name : "?";
    for (char& c : text) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return text;
}

sf::String Word(GameWord word) {
    return GameText(word).getString();
}

}  // namespace

// Any key going down first switches back to the keyboard; pad edges or a moved stick are checked
// after it, so when both happen in one frame the pad wins.
void ControlsInUse::Update() {
    const InputManager& input = InputManager::GetInstance();
    for (const InputManager::KeyEdge& edge : input.FrameKeys()) {
        if (edge.pressed) {
            pad_ = false;
        }
    }
    const sf::Vector2f direction = input.GetPadDirection();
    if (!input.GetPadEdges().empty() || direction.x != 0.0f || direction.y != 0.0f) {
        pad_ = true;
    }
}

ControlsInUse& Controls() {
    static ControlsInUse controls;
    return controls;
}

// Keys are joined with ", " except before the last, which gets HintOr: {P, Space, Return} gives
// "P, SPACE or RETURN", {Space} gives "SPACE", and an empty list gives "".
sf::String KeysForHint(const std::vector<int>& keys) {
    sf::String text;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (i > 0) {
            text += i + 1 == keys.size() ? Word(GameWord::HintOr) : sf::String(", ");
        }
        text += sf::String(Upper(KeyName(keys[i])));
    }
    return text;
}

sf::String StartControls() {
    if (Controls().PadInUse()) {
        return Word(GameWord::HintPadStart);
    }
    return KeysForHint(KeysOf(Action::Start));
}

sf::String MoveControls() {
    if (Controls().PadInUse()) {
        return Word(GameWord::HintPadMove);
    }
    sf::String text;
    // Keys of one action are joined with "/" and the actions with ", ", in the order up, left,
    // down, right.
    for (const Action action : {Action::Up, Action::Left, Action::Down, Action::Right}) {
        if (!text.isEmpty()) {
            text += ", ";
        }
        const std::vector<int>& keys = KeysOf(action);
        for (std::size_t i = 0; i < keys.size(); ++i) {
            if (i > 0) {
                text += "/";
            }
            text += sf::String(Upper(KeyName(keys[i])));
        }
    }
    return text;
}

sf::String ResumeControls() {
    if (Controls().PadInUse()) {
        return Word(GameWord::HintPadResume);
    }
    // The pause keys come first and the start keys after them, all in one list for KeysForHint.
    std::vector<int> keys = KeysOf(Action::Pause);
    for (const int key : KeysOf(Action::Start)) {
        keys.push_back(key);
    }
    return KeysForHint(keys);
}

bool TitleBannerIsTrue() {
    using K = sf::Keyboard;
    // The vectors are compared in order, so the same keys bound in another order also make this
    // false.
    return !Controls().PadInUse() &&
           KeysOf(Action::Start) == std::vector<int>{K::Space, K::Enter} &&
           KeysOf(Action::Up) == std::vector<int>{K::W, K::Up} &&
           KeysOf(Action::Down) == std::vector<int>{K::S, K::Down} &&
           KeysOf(Action::Left) == std::vector<int>{K::A, K::Left} &&
           KeysOf(Action::Right) == std::vector<int>{K::D, K::Right};
}
