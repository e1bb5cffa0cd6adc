/*
 * Tests the InputManager singleton by building SFML events by hand, feeding them through OnEvent
 * and reading back the key, button, pointer, mouse-edge, start and pad-direction queries.
 * Frame-scoped results (pressed, released, edges, start) are expected to last until ResetFrame,
 * while held flags and the pointer survive it, and LostFocus is expected to drop all of them. All
 * tests share one instance, so the fixture calls ResetAll before and after each test. The start
 * and pad cases feed GainedFocus first, because pad input that arrives while the window is
 * unfocused is expected to be ignored.
 */
#include "engine/input/input_mgr.h"

#include <gtest/gtest.h>

#include "support/fake_pads.h"

namespace {

// Builds the event from a value-initialised sf::Event, so every union field this helper does not
// set reads as zero.
sf::Event KeyEvent(sf::Event::EventType type, sf::Keyboard::Key code) {
    sf::Event event{};
    event.type = type;
    event.key.code = code;
    return event;
}

// Takes the button as an int so tests can feed codes outside sf::Mouse::Button, such as
// ButtonCount; x and y default to 0 for tests that ignore the place.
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

// An event with only its type set and a zeroed payload, used for focus changes and for types the
// manager is expected to ignore.
sf::Event Plain(sf::Event::EventType type) {
    sf::Event event{};
    event.type = type;
    return event;
}

// Starts every test with no flag set.
class InputManagerTest : public testing::Test {
protected:
    // ResetAll on both ends keeps one test's flags from leaking into the next through the shared
    // singleton.
    void SetUp() override { input_.ResetAll(); }
    void TearDown() override { input_.ResetAll(); }

    void Feed(const sf::Event& event) { input_.OnEvent(event); }

    // A reference to the process-wide instance, so every test, Feed and query act on the same
    // state.
    InputManager& input_ = InputManager::GetInstance();
};

TEST_F(InputManagerTest, KeyPressedAndReleasedInOneFrame) {
    Feed(KeyEvent(sf::Event::KeyPressed, sf::Keyboard::Space));
    Feed(KeyEvent(sf::Event::KeyReleased, sf::Keyboard::Space));
    // Both edge flags survive within the same frame, even though the release has already cleared
    // the held flag.
    EXPECT_TRUE(input_.IsKeyPressed(sf::Keyboard::Space));
    EXPECT_TRUE(input_.IsKeyReleased(sf::Keyboard::Space));
    EXPECT_FALSE(input_.IsKeyDown(sf::Keyboard::Space));
}

TEST_F(InputManagerTest, HeldKeyIsPressedOnlyInItsFirstFrameAndRepeatsDoNotCount) {
    Feed(KeyEvent(sf::Event::KeyPressed, sf::Keyboard::W));
    EXPECT_TRUE(input_.IsKeyPressed(sf::Keyboard::W));
    // Ends the frame: only the pressed edge is expected to clear, and W stays down.
    input_.ResetFrame();
    EXPECT_FALSE(input_.IsKeyPressed(sf::Keyboard::W));
    EXPECT_TRUE(input_.IsKeyDown(sf::Keyboard::W));
    Feed(KeyEvent(sf::Event::KeyPressed, sf::Keyboard::W));  // key repeat
    // A KeyPressed for a key that is already down must not set the pressed edge again.
    EXPECT_FALSE(input_.IsKeyPressed(sf::Keyboard::W));
    EXPECT_TRUE(input_.IsKeyDown(sf::Keyboard::W));
}

TEST_F(InputManagerTest, ReleaseOfAKeyNeverSeenPressedIsNotARelease) {
    // Enter was never pressed, so this release finds it not down and is expected to set no
    // released flag.
    Feed(KeyEvent(sf::Event::KeyReleased, sf::Keyboard::Enter));
    EXPECT_FALSE(input_.IsKeyReleased(sf::Keyboard::Enter));
}

TEST_F(InputManagerTest, FocusLossClearsEverythingAndLaterReleasesDoNotCount) {
    Feed(KeyEvent(sf::Event::KeyPressed, sf::Keyboard::Left));
    Feed(ButtonEvent(sf::Event::MouseButtonPressed, sf::Mouse::Left));
    // After LostFocus nothing is held, so the releases fed next have nothing to release and set no
    // released edge.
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
    // B goes down and up within this frame, so its released flag is set before ResetFrame and must
    // be cleared by it.
    Feed(KeyEvent(sf::Event::KeyReleased, sf::Keyboard::B));
    input_.ResetFrame();
    EXPECT_FALSE(input_.IsKeyPressed(sf::Keyboard::A));
    EXPECT_FALSE(input_.IsKeyReleased(sf::Keyboard::B));
    EXPECT_FALSE(input_.IsMouseButtonPressed(sf::Mouse::Right));
    EXPECT_TRUE(input_.IsKeyDown(sf::Keyboard::A));
    EXPECT_TRUE(input_.IsMouseButtonDown(sf::Mouse::Right));
    // The pointer still reads 12, 34 from the move fed before the reset.
    EXPECT_EQ(input_.GetMouseX(), 12);
    EXPECT_EQ(input_.GetMouseY(), 34);
}

TEST_F(InputManagerTest, OnlyMouseMovesChangeThePointer) {
    Feed(MoveEvent(5, 6));
    // Button events carry their own places (40, 50 and 60, 70), but the pointer is expected to
    // stay at 5, 6 from the last MouseMoved.
    Feed(ButtonEvent(sf::Event::MouseButtonPressed, sf::Mouse::Left, 40, 50));
    Feed(ButtonEvent(sf::Event::MouseButtonReleased, sf::Mouse::Left, 60, 70));
    EXPECT_EQ(input_.GetMouseX(), 5);
    EXPECT_EQ(input_.GetMouseY(), 6);
    EXPECT_TRUE(input_.IsMouseButtonPressed(sf::Mouse::Left));
    EXPECT_TRUE(input_.IsMouseButtonReleased(sf::Mouse::Left));
}

TEST_F(InputManagerTest, UnknownAndOutOfRangeCodesAreIgnored) {
    // sf::Keyboard::Unknown is -1 and KeyCount is one past the last key, so both fall outside the
    // valid codes and must be dropped.
    Feed(KeyEvent(sf::Event::KeyPressed, sf::Keyboard::Unknown));
    Feed(KeyEvent(sf::Event::KeyPressed, static_cast<sf::Keyboard::Key>(sf::Keyboard::KeyCount)));
    Feed(ButtonEvent(sf::Event::MouseButtonPressed, sf::Mouse::ButtonCount));
    // Queries with -1, KeyCount or a much larger code must return false rather than read past the
    // flag tables.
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
    // Key code 0 is A, so this line and KeyCount - 1 cover both ends of the valid range.
    EXPECT_TRUE(input_.IsKeyDown(0));
    EXPECT_TRUE(input_.IsKeyDown(sf::Keyboard::KeyCount - 1));
}

TEST_F(InputManagerTest, OtherEventsChangeNothing) {
    // The list includes GainedFocus and a zero-payload JoystickButtonPressed; none of these may
    // set any key flag.
    for (auto type :
         {sf::Event::Closed, sf::Event::Resized, sf::Event::GainedFocus, sf::Event::TextEntered,
          sf::Event::MouseWheelScrolled, sf::Event::MouseEntered, sf::Event::MouseLeft,
          sf::Event::JoystickButtonPressed}) {
        Feed(Plain(type));
    }
    // Scans every valid code, and the ASSERT stops at the first key that has any flag set.
    for (int key = 0; key < sf::Keyboard::KeyCount; ++key) {
        ASSERT_FALSE(input_.IsKeyDown(key) || input_.IsKeyPressed(key) ||
                     input_.IsKeyReleased(key));
    }
}

TEST_F(InputManagerTest, MouseEdgesKeepEveryPressAndReleaseInOrderWithTheirPlaces) {
    using Edge = InputManager::MouseEdge;
    // Compares edges field by field; the ASSERT on size returns only from this lambda, so the
    // element loop is skipped when the sizes differ.
    const auto same = [](const std::vector<Edge>& got, const std::vector<Edge>& want) {
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(got[i].button, want[i].button);
            EXPECT_EQ(got[i].down, want[i].down);
            EXPECT_EQ(got[i].x, want[i].x);
            EXPECT_EQ(got[i].y, want[i].y);
        }
    };
    // A quick click: both edges within one frame, where the events put them.
    Feed(ButtonEvent(sf::Event::MouseButtonPressed, sf::Mouse::Left, 40, 50));
    Feed(ButtonEvent(sf::Event::MouseButtonReleased, sf::Mouse::Left, 41, 52));
    Feed(ButtonEvent(sf::Event::MouseButtonPressed, sf::Mouse::Right, 7, 8));
    // Edges are kept in arrival order, each with the place its button event carried rather than
    // the pointer.
    same(input_.GetMouseEdges(), {{sf::Mouse::Left, true, 40, 50},
                                  {sf::Mouse::Left, false, 41, 52},
                                  {sf::Mouse::Right, true, 7, 8}});
    input_.ResetFrame();
    // ResetFrame empties the edge list, while Right stays held from the press above.
    EXPECT_TRUE(input_.GetMouseEdges().empty());
    // A press of a held button and a release of one never pressed are none.
    Feed(ButtonEvent(sf::Event::MouseButtonPressed, sf::Mouse::Right, 1, 1));
    Feed(ButtonEvent(sf::Event::MouseButtonReleased, sf::Mouse::Middle, 1, 1));
    Feed(ButtonEvent(sf::Event::MouseButtonReleased, sf::Mouse::Right, 2, 3));
    // What remains is the Right release alone, at the 2, 3 its event carried.
    same(input_.GetMouseEdges(), {{sf::Mouse::Right, false, 2, 3}});
    // A frame never reset keeps a bounded number.
    for (int i = 0; i < 200; ++i) {
        Feed(ButtonEvent(sf::Event::MouseButtonPressed, sf::Mouse::Left, i, i));
        Feed(ButtonEvent(sf::Event::MouseButtonReleased, sf::Mouse::Left, i, i));
    }
    // Without a ResetFrame, the one edge above plus 400 from these 200 clicks would make 401, so
    // the list is expected to stop at kMaxMouseEdges.
    EXPECT_EQ(input_.GetMouseEdges().size(), InputManager::kMaxMouseEdges);
    // A focus loss forgets them.
    Feed(Plain(sf::Event::LostFocus));
    EXPECT_TRUE(input_.GetMouseEdges().empty());
    // Regains focus so the shared instance is not left in the unfocused state that the LostFocus
    // above put it in.
    Feed(Plain(sf::Event::GainedFocus));
}

TEST_F(InputManagerTest, StartIsSpaceReturnOrAPadsFirstOrStartButtonReleased) {
    // Each case names the events fed within one frame and whether IsStartReleased must then be
    // true.
    struct Case {
        const char* name;
        std::vector<sf::Event> events;
        bool start;
    };
    // PadButtonEvent comes from the fake pads support and builds a joystick button event for a pad
    // index and a button index.
    const auto padDown = [](unsigned int pad, unsigned int button) {
        return PadButtonEvent(sf::Event::JoystickButtonPressed, pad, button);
    };
    const auto padUp = [](unsigned int pad, unsigned int button) {
        return PadButtonEvent(sf::Event::JoystickButtonReleased, pad, button);
    };
    // Start needs a press and then a release of the same pad and button while focused. A lone
    // press, a lone release, a pad 1 release after a pad 0 press, a press wiped by LostFocus or a
    // press that arrived while unfocused all give false, and so do pad 8 and button 32.
    const Case cases[] = {
        {"Space",
         {KeyEvent(sf::Event::KeyPressed, sf::Keyboard::Space),
          KeyEvent(sf::Event::KeyReleased, sf::Keyboard::Space)},
         true},
        {"Return",
         {KeyEvent(sf::Event::KeyPressed, sf::Keyboard::Enter),
          KeyEvent(sf::Event::KeyReleased, sf::Keyboard::Enter)},
         true},
        {"Space only pressed", {KeyEvent(sf::Event::KeyPressed, sf::Keyboard::Space)}, false},
        {"another key",
         {KeyEvent(sf::Event::KeyPressed, sf::Keyboard::P),
          KeyEvent(sf::Event::KeyReleased, sf::Keyboard::P)},
         false},
        {"first button", {padDown(0, 0), padUp(0, 0)}, true},
        {"start button, Xbox kind", {padDown(3, 7), padUp(3, 7)}, true},
        {"start button, PlayStation kind", {padDown(7, 9), padUp(7, 9)}, true},
        {"another button", {padDown(0, 1), padUp(0, 1)}, false},
        {"first button only pressed", {padDown(0, 0)}, false},
        {"released, never pressed", {padUp(0, 0)}, false},
        {"another pad's release", {padDown(0, 0), padUp(1, 0)}, false},
        {"pressed before a focus loss",
         {padDown(0, 0), Plain(sf::Event::LostFocus), Plain(sf::Event::GainedFocus), padUp(0, 0)},
         false},
        {"pressed while in the background",
         {Plain(sf::Event::LostFocus), padDown(0, 0), Plain(sf::Event::GainedFocus), padUp(0, 0)},
         false},
        {"out of range", {padDown(8, 0), padUp(8, 0), padDown(0, 32), padUp(0, 32)}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts cleared. GainedFocus puts the manager in the focused state that pad
        // input needs, as the background case shows.
        input_.ResetAll();
        Feed(Plain(sf::Event::GainedFocus));
        for (const sf::Event& event : c.events) {
            Feed(event);
        }
        EXPECT_EQ(input_.IsStartReleased(), c.start);
        // For one frame only.
        input_.ResetFrame();
        EXPECT_FALSE(input_.IsStartReleased());
    }
}

TEST_F(InputManagerTest, PadDirectionOnlyWhileTheWindowHasTheFocus) {
    FakePads pads;
    PadsInUse inUse(pads);
    Feed(Plain(sf::Event::GainedFocus));
    // No pad is connected yet, so the direction is zero.
    EXPECT_EQ(input_.GetPadDirection(), sf::Vector2f(0, 0));
    // Plugged in while the game runs.
    pads.Connect(2);
    pads.Set(2, sf::Joystick::PovX, 100);
    // PovX at 100 on pad 2 gives (1, 0) at once with no event fed, so the manager reads the pads
    // when it is asked.
    EXPECT_EQ(input_.GetPadDirection(), sf::Vector2f(1, 0));
    Feed(Plain(sf::Event::LostFocus));
    // Losing focus zeroes the direction even though the pad still reports PovX 100.
    EXPECT_EQ(input_.GetPadDirection(), sf::Vector2f(0, 0));
    Feed(Plain(sf::Event::GainedFocus));
    // Regaining focus brings back (1, 0) from the unchanged pad state.
    EXPECT_EQ(input_.GetPadDirection(), sf::Vector2f(1, 0));
}

// IsKeyReleasedEvent judges a single event on its own: it needs both the KeyReleased type and the
// matching code, and it uses no manager state.
TEST(IsKeyReleasedEvent, MatchesOnlyTheReleaseOfThatKey) {
    EXPECT_TRUE(IsKeyReleasedEvent(KeyEvent(sf::Event::KeyReleased, sf::Keyboard::Escape),
                                   sf::Keyboard::Escape));
    EXPECT_FALSE(IsKeyReleasedEvent(KeyEvent(sf::Event::KeyPressed, sf::Keyboard::Escape),
                                    sf::Keyboard::Escape));
    EXPECT_FALSE(IsKeyReleasedEvent(KeyEvent(sf::Event::KeyReleased, sf::Keyboard::Space),
                                    sf::Keyboard::Escape));
}

}  // namespace
