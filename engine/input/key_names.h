// The names scripts know keys by: each sf::Keyboard::Key spelt as its
// enumerator ("A", "Num0", "Escape", "Left", "F2", ...).
#ifndef ZARVOK_ENGINE_INPUT_KEY_NAMES_H
#define ZARVOK_ENGINE_INPUT_KEY_NAMES_H

// The name of key code `key` (an sf::Keyboard::Key value), or null for a code
// outside 0 to KeyCount - 1. The Enter key is "Return", the name the game's
// own texts and scripts use for it; every other key has the name of its
// current enumerator ("Hyphen", "Backspace", "Backslash", "Semicolon").
const char* KeyName(int key);

#endif  // ZARVOK_ENGINE_INPUT_KEY_NAMES_H
