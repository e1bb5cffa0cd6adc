// Which keys do what: the player's actions and the keys bound to each, which
// the player may change (the Options screen) and the game keeps between runs.
#ifndef ZARVOK_ENGINE_INPUT_KEY_BINDINGS_H
#define ZARVOK_ENGINE_INPUT_KEY_BINDINGS_H

#include <string>
#include <vector>

// In the order the Options screen lists them.
enum class Action { Up, Down, Left, Right, Start, Pause, Mute };
constexpr int kActionCount = 7;

// "up", "down", "left", "right", "start", "pause", "mute": the action's name
// in saved data and messages.
const char* ActionName(Action action);

// The keys bound to `action` (sf::Keyboard::Key values), in the order they
// were bound; by default W and Up, S and Down, A and Left, D and Right,
// Space and Return, P, M.
const std::vector<int>& KeysOf(Action action);
// Binds `action` to `keys` alone. A key the game keeps for itself (Escape
// quits, F11 switches full screen) or outside the keyboard's codes is left
// out; a key bound to another action is taken from it, so one key never does
// two things. Returns false, changing nothing, when no key is left to bind.
bool BindKeys(Action action, const std::vector<int>& keys);
// Every action back to its default keys.
void ResetKeyBindings();
// True when every action has its default keys.
bool KeyBindingsAreDefault();
// True for keys no action may take: Escape and F11.
bool IsReservedKey(int key);

// The keys of `action` as a player reads them: "W, Up".
std::string KeysText(Action action);
// The keys of `action` as saved data keeps them: key names joined by spaces
// ("W Up"), and back. KeysFromText gives nothing for a text holding any name
// that is no key's.
std::string KeysToText(Action action);
std::vector<int> KeysFromText(const std::string& text);

#endif  // ZARVOK_ENGINE_INPUT_KEY_BINDINGS_H
