/*
 * Tests an InputManager singleton through hand-built SFML events fed to OnEvent, covering per-key
 * pressed, down and released flags, mouse button flags, the pointer position and the free function
 * IsKeyReleasedEvent. Edge flags are expected to last until ResetFrame, while held flags and the
 * pointer survive it. LostFocus drops every flag, and out-of-range codes are ignored both when fed
 * and when queried. All tests share one instance, so the fixture runs ResetAll around each test.
 */
#include "engine/input_mgr.h"

#include <gtest/gtest.h>

namespace {

// Value-initialising the event leaves every field not set here at zero.
sf::Event KeyEvent(sf::Event::EventType type, sf::Keyboard::Key code) {
    sf::Event event{};
    event.type = type;
    event.key.code = code;
    return event;
}

// The button is an int so that codes past sf::Mouse::Button's valid values can be fed.
sf::Event ButtonEvent(sf::Event::EventType type, int button, int x = 0, int y = 0) {
    sf::Event event{};
    event.type = type;
    event.mouseButton.button = static_cast<sf::Mouse::Button>(button);
    event.mouseButton.x = x;
    event.mouseButton.y = y;
    return event;
}

sf::Event MoveEvent(int x, int y) {
    sf::Event event{};
    event.type = sf::Event::MouseMoved;
    event.mouseMove.x = x;
    event.mouseMove.y = y;
    return event;
}

sf::Event Plain(sf::Event::EventType type) {
    sf::Event event{};
    event.type = type;
    return event;
}

// Starts every test with no flag set.
class InputManagerTest : public testing::Test {
protected:
    // ResetAll before and after each test keeps flags from leaking between tests through the
    // shared instance.
    void SetUp() override { input_.ResetAll(); }
    void TearDown() override { input_.ResetAll(); }

    void Feed(const sf::Event& event) { input_.OnEvent(event); }

    // Binds to the singleton itself, so Feed and the queries see the same state.
    InputManager& input_ = InputManager::GetInstance();
};

TEST_F(InputManagerTest, KeyPressedAndReleasedInOneFrame) {
    Feed(KeyEvent(sf::Event::KeyPressed, sf::Keyboard::Space));
    // Pressed and released in one frame: both edges stay set, and the release has cleared the held
    // flag.
    Feed(KeyEvent(sf::Event::KeyReleased, sf::Keyboard::Space));
    EXPECT_TRUE(input_.IsKeyPressed(sf::Keyboard::Space));
    EXPECT_TRUE(input_.IsKeyReleased(sf::Keyboard::Space));
    EXPECT_FALSE(input_.IsKeyDown(sf::Keyboard::Space));
}

TEST_F(InputManagerTest, HeldKeyIsPressedOnlyInItsFirstFrameAndRepeatsDoNotCount) {
    Feed(KeyEvent(sf::Event::KeyPressed, sf::Keyboard::W));
    EXPECT_TRUE(input_.IsKeyPressed(sf::Keyboard::W));
    // ResetFrame clears the pressed edge but not the held flag.
    input_.ResetFrame();
    EXPECT_FALSE(input_.IsKeyPressed(sf::Keyboard::W));
    EXPECT_TRUE(input_.IsKeyDown(sf::Keyboard::W));
    Feed(KeyEvent(sf::Event::KeyPressed, sf::Keyboard::W));  // key repeat
    // Another KeyPressed for a key already held sets no new edge.
    EXPECT_FALSE(input_.IsKeyPressed(sf::Keyboard::W));
    EXPECT_TRUE(input_.IsKeyDown(sf::Keyboard::W));
}

TEST_F(InputManagerTest, ReleaseOfAKeyNeverSeenPressedIsNotARelease) {
    // There was no earlier press, so the release is expected to leave no flag.
    Feed(KeyEvent(sf::Event::KeyReleased, sf::Keyboard::Enter));
    EXPECT_FALSE(input_.IsKeyReleased(sf::Keyboard::Enter));
}

TEST_F(InputManagerTest, FocusLossClearsEverythingAndLaterReleasesDoNotCount) {
    Feed(KeyEvent(sf::Event::KeyPressed, sf::Keyboard::Left));
    Feed(ButtonEvent(sf::Event::MouseButtonPressed, sf::Mouse::Left));
    // LostFocus drops held keys and buttons, so the releases fed next find nothing to release.
    Feed(Plain(sf::Event::LostFocus));
    EXPECT_FALSE(input_.IsKeyDown(sf::Keyboard::Left));
    EXPECT_FALSE(input_.IsKeyPressed(sf::Keyboard::Left));
    EXPECT_FALSE(input_.IsMouseButtonDown(sf::Mouse::Left));
    Feed(KeyEvent(sf::Event::KeyReleased, sf::Keyboard::Left));
    Feed(ButtonEvent(sf::Event::MouseButtonReleased, sf::Mouse::Left));
    EXPECT_FALSE(input_.IsKeyReleased(sf::Keyboard::Left));
    EXPECT_FALSE(input_.IsMouseButtonReleased(sf::Mouse::Left));
}

TEST_F(InputManagerTest, ResetFrameKeepsHeldFlagsAndThePointer) {
    Feed(MoveEvent(12, 34));
    Feed(KeyEvent(sf::Event::KeyPressed, sf::Keyboard::A));
    Feed(ButtonEvent(sf::Event::MouseButtonPressed, sf::Mouse::Right));
    Feed(KeyEvent(sf::Event::KeyPressed, sf::Keyboard::B));
    // B's release lands in the same frame, so ResetFrame must clear its released flag.
    Feed(KeyEvent(sf::Event::KeyReleased, sf::Keyboard::B));
    input_.ResetFrame();
    EXPECT_FALSE(input_.IsKeyPressed(sf::Keyboard::A));
    EXPECT_FALSE(input_.IsKeyReleased(sf::Keyboard::B));
    EXPECT_FALSE(input_.IsMouseButtonPressed(sf::Mouse::Right));
    EXPECT_TRUE(input_.IsKeyDown(sf::Keyboard::A));
    EXPECT_TRUE(input_.IsMouseButtonDown(sf::Mouse::Right));
    EXPECT_EQ(input_.GetMouseX(), 12);
    EXPECT_EQ(input_.GetMouseY(), 34);
}

TEST_F(InputManagerTest, OnlyMouseMovesChangeThePointer) {
    Feed(MoveEvent(5, 6));
    Feed(ButtonEvent(sf::Event::MouseButtonPressed, sf::Mouse::Left, 40, 50));
    // Button events at 40, 50 and 60, 70 leave the pointer where the move put it.
    Feed(ButtonEvent(sf::Event::MouseButtonReleased, sf::Mouse::Left, 60, 70));
    EXPECT_EQ(input_.GetMouseX(), 5);
    EXPECT_EQ(input_.GetMouseY(), 6);
    EXPECT_TRUE(input_.IsMouseButtonPressed(sf::Mouse::Left));
    EXPECT_TRUE(input_.IsMouseButtonReleased(sf::Mouse::Left));
}

TEST_F(InputManagerTest, UnknownAndOutOfRangeCodesAreIgnored) {
    // Unknown is -1 and KeyCount is one past the last key, so both presses must be ignored.
    Feed(KeyEvent(sf::Event::KeyPressed, sf::Keyboard::Unknown));
    Feed(KeyEvent(sf::Event::KeyPressed, static_cast<sf::Keyboard::Key>(sf::Keyboard::KeyCount)));
    Feed(ButtonEvent(sf::Event::MouseButtonPressed, sf::Mouse::ButtonCount));
    // -1, KeyCount and 100000 must all read false rather than index past the flags.
    for (int key : {-1, static_cast<int>(sf::Keyboard::KeyCount), 100000}) {
        EXPECT_FALSE(input_.IsKeyPressed(key));
        EXPECT_FALSE(input_.IsKeyDown(key));
        EXPECT_FALSE(input_.IsKeyReleased(key));
    }
    for (int button : {-1, static_cast<int>(sf::Mouse::ButtonCount)}) {
        EXPECT_FALSE(input_.IsMouseButtonPressed(button));
        EXPECT_FALSE(input_.IsMouseButtonDown(button));
    }
    // The first and last valid codes work.
    Feed(KeyEvent(sf::Event::KeyPressed, sf::Keyboard::A));
    Feed(KeyEvent(sf::Event::KeyPressed,
                  static_cast<sf::Keyboard::Key>(sf::Keyboard::KeyCount - 1)));
    // Code 0 is A, so both the lowest and the highest valid codes are checked.
    EXPECT_TRUE(input_.IsKeyDown(0));
    EXPECT_TRUE(input_.IsKeyDown(sf::Keyboard::KeyCount - 1));
}

TEST_F(InputManagerTest, OtherEventsChangeNothing) {
    // These types, each with a zero payload, must not touch any key flag.
    for (auto type :
         {sf::Event::Closed, sf::Event::Resized, sf::Event::GainedFocus, sf::Event::TextEntered,
          sf::Event::MouseWheelScrolled, sf::Event::MouseEntered, sf::Event::MouseLeft,
          sf::Event::JoystickButtonPressed}) {
        Feed(Plain(type));
    }
    for (int key = 0; key < sf::Keyboard::KeyCount; ++key) {
        ASSERT_FALSE(input_.IsKeyDown(key) || input_.IsKeyPressed(key) ||
                     input_.IsKeyReleased(key));
    }
}

TEST(IsKeyReleasedEvent, MatchesOnlyTheReleaseOfThatKey) {
    // Only a KeyReleased for the given key matches; a press of that key or a release of another
    // key does not.
    EXPECT_TRUE(IsKeyReleasedEvent(KeyEvent(sf::Event::KeyReleased, sf::Keyboard::Escape),
                                   sf::Keyboard::Escape));
    EXPECT_FALSE(IsKeyReleasedEvent(KeyEvent(sf::Event::KeyPressed, sf::Keyboard::Escape),
                                    sf::Keyboard::Escape));
    EXPECT_FALSE(IsKeyReleasedEvent(KeyEvent(sf::Event::KeyReleased, sf::Keyboard::Space),
                                    sf::Keyboard::Escape));
}

}  // namespace
