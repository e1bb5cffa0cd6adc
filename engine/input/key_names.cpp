/*
 * Maps a key code to a fixed name by indexing a table laid out in enumerator order. The
 * static_assert ties the table's length to sf::Keyboard::KeyCount, so a change in the library's
 * key count stops the build instead of shifting names.
 */
#include "engine/input/key_names.h"

#include <SFML/Window/Keyboard.hpp>

namespace {

// In the order of the enumerators, from sf::Keyboard::A (0).
const char* const kKeyNames[] = {
    "A",       "B",       "C",        "D",         "E",         "F",        "G",
    "H",       "I",       "J",        "K",         "L",         "M",        "N",
    "O",       "P",       "Q",        "R",         "S",         "T",        "U",
    "V",       "W",       "X",        "Y",         "Z",         "Num0",     "Num1",
    "Num2",    "Num3",    "Num4",     "Num5",      "Num6",      "Num7",     "Num8",
    "Num9",    "Escape",  "LControl", "LShift",    "LAlt",      "LSystem",  "RControl",
    "RShift",  "RAlt",    "RSystem",  "Menu",      "LBracket",  "RBracket", "Semicolon",
    "Comma",   "Period",  "Quote",    "Slash",     "Backslash", "Tilde",    "Equal",
    "Hyphen",  "Space",   "Return",   "Backspace", "Tab",       "PageUp",   "PageDown",
    "End",     "Home",    "Insert",   "Delete",    "Add",       "Subtract", "Multiply",
    "Divide",  "Left",    "Right",    "Up",        "Down",      "Numpad0",  "Numpad1",
    "Numpad2", "Numpad3", "Numpad4",  "Numpad5",   "Numpad6",   "Numpad7",  "Numpad8",
    "Numpad9", "F1",      "F2",       "F3",        "F4",        "F5",       "F6",
    "F7",      "F8",      "F9",       "F10",       "F11",       "F12",      "F13",
    "F14",     "F15",     "Pause",
};

// Only the count is checked, not the order; each entry must sit at its enumerator's value.
static_assert(sizeof kKeyNames / sizeof kKeyNames[0] == sf::Keyboard::KeyCount,
              "one name per key code");

}  // namespace

const char* KeyName(int key) {
    // sf::Keyboard::Unknown (-1) and codes at or beyond KeyCount give null instead of reading
    // outside the table.
    if (key < 0 || key >= sf::Keyboard::KeyCount) {
        return nullptr;
    }
    return kKeyNames[key];
}
