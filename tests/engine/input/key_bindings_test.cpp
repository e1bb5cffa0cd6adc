/*
 * Tests the global action-to-key table. It checks each action's default keys and name, and how
 * BindKeys takes a key away from the action that held it while refusing the game's own keys and
 * invalid codes. It also checks the two text forms: a comma list for display, and a
 * space-separated form that KeysFromText reads back. ResetKeyBindings runs before and after each
 * test, so changes never carry over.
 */
#include "engine/input/key_bindings.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <SFML/Window/Keyboard.hpp>

namespace {

using K = sf::Keyboard;

class KeyBindingsTest : public testing::Test {
protected:
    void SetUp() override { ResetKeyBindings(); }
    void TearDown() override { ResetKeyBindings(); }
};

TEST_F(KeyBindingsTest, EveryActionHasItsDefaultKeysAndName) {
    const struct {
        Action action;
        const char* name;
        std::vector<int> keys;
        const char* text;
    } cases[] = {
        {Action::Up, "up", {K::W, K::Up}, "W, Up"},
        {Action::Down, "down", {K::S, K::Down}, "S, Down"},
        {Action::Left, "left", {K::A, K::Left}, "A, Left"},
        {Action::Right, "right", {K::D, K::Right}, "D, Right"},
        {Action::Start, "start", {K::Space, K::Enter}, "Space, Return"},
        {Action::Pause, "pause", {K::P}, "P"},
        {Action::Mute, "mute", {K::M}, "M"},
    };
    // Fails the build if an action is added without a matching case here.
    static_assert(sizeof cases / sizeof cases[0] == kActionCount, "one case per action");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_STREQ(ActionName(c.action), c.name);
        EXPECT_EQ(KeysOf(c.action), c.keys);
        EXPECT_EQ(KeysText(c.action), c.text);
    }
    EXPECT_TRUE(KeyBindingsAreDefault());
}

// One key never does two things: binding it takes it from the action that
// had it; the game's own keys and codes off the keyboard are never bound.
TEST_F(KeyBindingsTest, BindingTakesTheKeyFromOtherActionsAndRefusesTheGamesOwnKeys) {
    // Space moves from Start to Pause, so Start keeps only Enter.
    EXPECT_TRUE(BindKeys(Action::Pause, {K::Space}));
    EXPECT_EQ(KeysOf(Action::Pause), (std::vector<int>{K::Space}));
    EXPECT_EQ(KeysOf(Action::Start), (std::vector<int>{K::Enter}));
    EXPECT_FALSE(KeyBindingsAreDefault());

    // Escape and F11 are refused, the second Q is dropped, and -1 and KeyCount are invalid, so
    // only Q is bound and the call still succeeds.
    EXPECT_TRUE(BindKeys(Action::Left, {K::Q, K::Escape, K::F11, K::Q, -1, K::KeyCount}));
    EXPECT_EQ(KeysOf(Action::Left), (std::vector<int>{K::Q}));
    // None of these lists yields a key that can be bound, so BindKeys returns false and Mute keeps
    // M; the empty list is refused the same way.
    for (const std::vector<int>& refused :
         {std::vector<int>{}, {K::Escape}, {K::F11}, {K::Unknown}, {K::KeyCount}}) {
        EXPECT_FALSE(BindKeys(Action::Mute, refused));
        EXPECT_EQ(KeysOf(Action::Mute), (std::vector<int>{K::M}));
    }
    // Taking an action's only key leaves it none, until it is bound again.
    ResetKeyBindings();
    EXPECT_TRUE(BindKeys(Action::Mute, {K::P}));
    EXPECT_TRUE(KeysOf(Action::Pause).empty());
    // KeysText shows an empty binding as the word none, while actions left untouched keep their
    // list.
    EXPECT_EQ(KeysText(Action::Pause), "none");
    EXPECT_EQ(KeysText(Action::Right), "D, Right");
    ResetKeyBindings();
    EXPECT_TRUE(KeyBindingsAreDefault());
}

TEST_F(KeyBindingsTest, KeysAreKeptAsNamesAndReadBack) {
    ASSERT_TRUE(BindKeys(Action::Up, {K::Z, K::Numpad8}));
    // KeysToText joins names with single spaces, unlike the comma-separated KeysText.
    EXPECT_EQ(KeysToText(Action::Up), "Z Numpad8");
    EXPECT_EQ(KeysFromText("Z Numpad8"), (std::vector<int>{K::Z, K::Numpad8}));
    // Extra spaces are skipped, and Enter is read back from its name Return.
    EXPECT_EQ(KeysFromText("  Return   Space "), (std::vector<int>{K::Enter, K::Space}));
    // One unreadable or lowercase name empties the whole result, so "Z Nope" gives nothing rather
    // than just Z.
    for (const char* unreadable : {"", "Z Nope", "z", "1"}) {
        EXPECT_TRUE(KeysFromText(unreadable).empty()) << unreadable;
    }
}

}  // namespace
