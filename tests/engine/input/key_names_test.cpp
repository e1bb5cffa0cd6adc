/*
 * Tests KeyName, which maps an SFML key code to the text of its enumerator, except that Enter
 * reads Return. A sample of keys is checked by name. Then every code from 0 to KeyCount - 1 must
 * have a name, and all names must differ. Unknown and KeyCount have no name and give nullptr.
 */
#include "engine/input/key_names.h"

#include <set>
#include <string>

#include <gtest/gtest.h>
#include <SFML/Window/Keyboard.hpp>

namespace {

TEST(KeyNamesTest, EveryKeyHasItsEnumeratorsName) {
    const struct {
        sf::Keyboard::Key key;
        const char* name;
    } cases[] = {
        {sf::Keyboard::A, "A"},
        {sf::Keyboard::Z, "Z"},
        {sf::Keyboard::Num0, "Num0"},
        {sf::Keyboard::Num9, "Num9"},
        {sf::Keyboard::Escape, "Escape"},
        {sf::Keyboard::LControl, "LControl"},
        {sf::Keyboard::Menu, "Menu"},
        {sf::Keyboard::Semicolon, "Semicolon"},
        {sf::Keyboard::Backslash, "Backslash"},
        {sf::Keyboard::Hyphen, "Hyphen"},
        {sf::Keyboard::Space, "Space"},
        {sf::Keyboard::Enter, "Return"},
        {sf::Keyboard::Backspace, "Backspace"},
        {sf::Keyboard::Delete, "Delete"},
        {sf::Keyboard::Divide, "Divide"},
        {sf::Keyboard::Left, "Left"},
        {sf::Keyboard::Down, "Down"},
        {sf::Keyboard::Numpad0, "Numpad0"},
        {sf::Keyboard::Numpad9, "Numpad9"},
        {sf::Keyboard::F1, "F1"},
        {sf::Keyboard::F2, "F2"},
        {sf::Keyboard::F15, "F15"},
        {sf::Keyboard::Pause, "Pause"},
    };
    for (const auto& c : cases) {
        ASSERT_NE(KeyName(c.key), nullptr) << c.name;
        EXPECT_STREQ(KeyName(c.key), c.name);
    }
    std::set<std::string> names;
    for (int key = 0; key < sf::Keyboard::KeyCount; ++key) {
        // The ASSERT comes before the insert because building a std::string from nullptr is
        // undefined behaviour.
        ASSERT_NE(KeyName(key), nullptr) << key;
        names.insert(KeyName(key));
    }
    // A set holding KeyCount names proves that no two codes share a name.
    EXPECT_EQ(names.size(), static_cast<std::size_t>(sf::Keyboard::KeyCount));
    EXPECT_EQ(KeyName(sf::Keyboard::Unknown), nullptr);
    EXPECT_EQ(KeyName(sf::Keyboard::KeyCount), nullptr);
}

}  // namespace
