/*
 * Keeps one process-wide table of the keys bound to each action, built from the defaults on first
 * use. KeysOf reads the table. BindKeys filters a new key list, removes those keys from every
 * action, then stores the list. ResetKeyBindings and KeyBindingsAreDefault work against a freshly
 * built default table. The text functions name the keys through KeyName and parse space-separated
 * names back into codes.
 */
#include "engine/input/key_bindings.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <sstream>

#include <SFML/Window/Keyboard.hpp>

#include "engine/input/key_names.h"

namespace {

// In the order of Action.
const char* const kActionNames[kActionCount] = {"up",    "down",  "left", "right",
                                                "start", "pause", "mute"};

using Bindings = std::array<std::vector<int>, kActionCount>;

Bindings DefaultBindings() {
    using K = sf::Keyboard;
    return Bindings{{
        {K::W, K::Up},
        {K::S, K::Down},
        {K::A, K::Left},
        {K::D, K::Right},
        {K::Space, K::Enter},
        {K::P},
        {K::M},
    }};
}

Bindings& Current() {
    // A function-local static, so the table exists on first use, whenever that comes.
    static Bindings bindings = DefaultBindings();
    return bindings;
}

// The enumerators run 0 to 6 in declaration order, matching kActionCount and kActionNames.
int Index(Action action) {
    return static_cast<int>(action);
}

}  // namespace

const char* ActionName(Action action) {
    return kActionNames[Index(action)];
}

const std::vector<int>& KeysOf(Action action) {
    return Current()[Index(action)];
}

bool IsReservedKey(int key) {
    return key == sf::Keyboard::Escape || key == sf::Keyboard::F11;
}

bool BindKeys(Action action, const std::vector<int>& keys) {
    std::vector<int> bound;
    for (const int key : keys) {
        if (key >= 0 && key < sf::Keyboard::KeyCount && !IsReservedKey(key) &&
            std::find(bound.begin(), bound.end(), key) == bound.end()) {
            bound.push_back(key);
        }
    }
    if (bound.empty()) {
        return false;
    }
    Bindings& bindings = Current();
    for (std::vector<int>& other : bindings) {
        // This runs over every action, the target included; the target is then overwritten with
        // bound.
        other.erase(std::remove_if(other.begin(), other.end(),
                                   [&bound](int key) {
                                       return std::find(bound.begin(), bound.end(), key) !=
                                              bound.end();
                                   }),
                    other.end());
    }
    bindings[Index(action)] = bound;
    return true;
}

void ResetKeyBindings() {
    Current() = DefaultBindings();
}

bool KeyBindingsAreDefault() {
    return Current() == DefaultBindings();
}

std::string KeysText(Action action) {
    std::string text;
    for (const int key : KeysOf(action)) {
        text += (text.empty() ? "" : ", ") + std::string(KeyName(key));
    }
    // An action whose keys were all taken by another binding reads "none": binding Start to P
    // leaves Pause empty.
    return text.empty() ? std::string("none") : text;
}

std::string KeysToText(Action action) {
    std::string text;
    for (const int key : KeysOf(action)) {
        text += (text.empty() ? "" : " ") + std::string(KeyName(key));
    }
    return text;
}

std::vector<int> KeysFromText(const std::string& text) {
    std::vector<int> keys;
    std::istringstream words(text);
    std::string word;
    while (words >> word) {
        // A linear search over every key code for an exact, case-sensitive name match.
        int found = -1;
        for (int key = 0; key < sf::Keyboard::KeyCount; ++key) {
            const char* name = KeyName(key);
            if (name != nullptr && word == name) {
                found = key;
                break;
            }
        }
        if (found < 0) {
            // One unknown word discards the whole text, so "W Foo" gives an empty list, which
            // BindKeys then refuses.
            return {};
        }
        keys.push_back(found);
    }
    return keys;
}
