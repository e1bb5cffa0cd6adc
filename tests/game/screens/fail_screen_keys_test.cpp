// The fail screen's keys over a real world and the engine's interpreter: the
// start keys restart whatever the player was steering with at the hit, Tab
// alone chooses a button of the screen's interface, a start key never ends
// the game, and O, H and Backspace lead to the other screens and back.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/game_api/game_events.h"
#include "engine/game_api/quit_request.h"
#include "engine/script_widget_test_support.h"
#include "game/app/screen.h"
#include "game/game_test_env.h"
#include "game/screens/world.h"
#include "game/settings/config.h"
#include "support/fake_pads.h"

namespace {

using game_test::Frame;
using game_test::HeldKeys;
using game_test::KeyEvent;
using game_test::Tap;
using scripttest::RunLua;

constexpr int kNoBullets = -100;  // every wave has n <= 0

class FailScreenKeysTest : public game_test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        ClearGameEvents();
        ClearQuitRequest();
        DeclareScreens();
        ASSERT_EQ(scripttest::StartNotes(), "");
        kBaseBulletNumber = kNoBullets;
    }
    void TearDown() override {
        ClearGameEvents();
        ClearQuitRequest();
        GameTest::TearDown();
    }

    // A fail screen with the shipped kinds of buttons, in focus order: one
    // that counts its clicks and one that quits.
    static void AttachButtons() {
        ASSERT_EQ(RunLua(R"(
            clicks = 0
            Screens.Attach("fail", Widget{name = "fail_screen",
                Button{name = "a_music", left = 16, top = 472, width = 32, height = 32,
                       onClick = function() clicks = clicks + 1 end},
                Button{name = "quit", left = 712, top = 472, width = 32, height = 32,
                       onClick = function() Game.Quit() end}}))"),
                  "");
    }

    // Starts a round and ends it with a bullet on the player, in a frame
    // that also carries `atHit`.
    static void PlayToTheHit(World& world, const std::vector<sf::Event>& atHit = {}) {
        Frame(world, 0.1f, Tap(sf::Keyboard::Space));
        ASSERT_EQ(world.GetScreen(), Screen::Play);
        Frame(world, 0.1f);
        world.GetRound().AddBulletForTest(world.GetRound().GetPlayer().GetPosition(),
                                          sf::Vector2f(0, 0));
        Frame(world, 0.1f, atHit);
        ASSERT_EQ(world.GetScreen(), Screen::Fail);
    }

    game_test::LogCapture log_;
    HeldKeys noKeys_;
};

// The keys a dodging player holds or taps at the hit, and after it: none
// shows a focus, so Space restarts instead of clicking a button.
TEST_F(FailScreenKeysTest, SteeringAtTheHitLeavesTheStartKeysToRestart) {
    struct Case {
        const char* what;
        std::vector<sf::Event> atHit;
        std::vector<sf::Event> after;
    };
    const std::vector<Case> cases = {
        {"Left pressed at the hit", {KeyEvent(sf::Event::KeyPressed, sf::Keyboard::Left)}, {}},
        {"Right tapped after the hit", {}, Tap(sf::Keyboard::Right)},
        {"Up and Down tapped after the hit", Tap(sf::Keyboard::Up), Tap(sf::Keyboard::Down)},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        World world;
        AttachButtons();
        PlayToTheHit(world, each.atHit);
        Frame(world, 0.1f, each.after);
        EXPECT_FALSE(world.GetScreenFocus().IsShown());
        Frame(world, 0.1f, Tap(sf::Keyboard::Space));
        EXPECT_EQ(world.GetScreen(), Screen::Play);
        EXPECT_EQ(scripttest::Number("clicks"), 0);
        EXPECT_FALSE(IsQuitRequested());
    }
}

TEST_F(FailScreenKeysTest, APadsStickMovesNoFocusOnTheFailScreen) {
    FakePads pads;
    PadsInUse inUse(pads);
    InputManager::GetInstance().OnEvent([] {
        sf::Event focus{};
        focus.type = sf::Event::GainedFocus;
        return focus;
    }());
    pads.Connect(0);
    World world;
    AttachButtons();
    PlayToTheHit(world);
    for (const float x : {100.0f, 0.0f, -100.0f, 0.0f}) {
        pads.Set(0, sf::Joystick::X, x);
        Frame(world, 0.1f);
    }
    EXPECT_FALSE(world.GetScreenFocus().IsShown());
    Frame(world, 0.1f,
          {PadButtonEvent(sf::Event::JoystickButtonPressed, 0, 0),
           PadButtonEvent(sf::Event::JoystickButtonReleased, 0, 0)});
    EXPECT_EQ(world.GetScreen(), Screen::Play);
    EXPECT_EQ(scripttest::Number("clicks"), 0);
}

// Tab chooses a button and the start key clicks it, except a button that
// quits: the key then starts a round and the game goes on.
TEST_F(FailScreenKeysTest, TabChoosesAButtonButAStartKeyNeverQuits) {
    struct Case {
        const char* what;
        int tabs;
        Screen after;
        int clicks;
    };
    const std::vector<Case> cases = {
        {"the first button", 1, Screen::Fail, 1},
        {"the quit button", 2, Screen::Play, 0},
    };
    for (const sf::Keyboard::Key start : {sf::Keyboard::Space, sf::Keyboard::Return}) {
        for (const Case& each : cases) {
            SCOPED_TRACE(std::string(each.what) +
                         (start == sf::Keyboard::Space ? " with Space" : " with Return"));
            World world;
            AttachButtons();
            PlayToTheHit(world);
            for (int i = 0; i < each.tabs; ++i) {
                Frame(world, 0.1f, Tap(sf::Keyboard::Tab));
            }
            ASSERT_TRUE(world.GetScreenFocus().IsShown());
            Frame(world, 0.1f, Tap(start));
            EXPECT_EQ(world.GetScreen(), each.after);
            EXPECT_EQ(scripttest::Number("clicks"), each.clicks);
            EXPECT_FALSE(IsQuitRequested());
        }
    }
}

// A quit asked for before the start key (here by the script's own frame
// handler) stays asked for.
TEST_F(FailScreenKeysTest, AQuitAskedForElsewhereInTheFrameStands) {
    World world;
    AttachButtons();
    PlayToTheHit(world);
    Frame(world, 0.1f, Tap(sf::Keyboard::Tab));
    Frame(world, 0.1f, Tap(sf::Keyboard::Tab));
    ASSERT_EQ(RunLua("Game.On('frame', function() Game.Quit() end)"), "");
    Frame(world, 0.1f, Tap(sf::Keyboard::Space));
    EXPECT_TRUE(IsQuitRequested());
}

// O, H and Backspace on the fail screen, and where each screen goes back to.
TEST_F(FailScreenKeysTest, OHAndBackspaceLeadFromTheFailScreenAndBack) {
    struct Case {
        const char* what;
        sf::Keyboard::Key key;
        Screen opened;
        sf::Keyboard::Key back;
        Screen backTo;
    };
    const std::vector<Case> cases = {
        {"O, then Backspace", sf::Keyboard::O, Screen::Options, sf::Keyboard::BackSpace,
         Screen::Fail},
        {"O, then O", sf::Keyboard::O, Screen::Options, sf::Keyboard::O, Screen::Fail},
        {"H, then H", sf::Keyboard::H, Screen::Scores, sf::Keyboard::H, Screen::Fail},
        {"H, then Backspace", sf::Keyboard::H, Screen::Scores, sf::Keyboard::BackSpace,
         Screen::Fail},
        {"H, then Space", sf::Keyboard::H, Screen::Scores, sf::Keyboard::Space, Screen::Play},
        {"Backspace, then H", sf::Keyboard::BackSpace, Screen::Title, sf::Keyboard::H,
         Screen::Scores},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        World world;
        PlayToTheHit(world);
        Frame(world, 0.1f, Tap(each.key));
        EXPECT_EQ(world.GetScreen(), each.opened);
        Frame(world, 0.1f);
        Frame(world, 0.1f, Tap(each.back));
        EXPECT_EQ(world.GetScreen(), each.backTo);
        if (each.backTo == Screen::Play) {
            // A new round, not the one that ended.
            EXPECT_FALSE(world.GetRound().IsOver());
            EXPECT_EQ(world.GetRound().GetPlayer().GetLife(), Player::Life::Alive);
        }
    }
    // Space on the fail screen reached again restarts.
    World world;
    PlayToTheHit(world);
    Frame(world, 0.1f, Tap(sf::Keyboard::H));
    Frame(world, 0.1f, Tap(sf::Keyboard::H));
    ASSERT_EQ(world.GetScreen(), Screen::Fail);
    Frame(world, 0.1f, Tap(sf::Keyboard::Space));
    EXPECT_EQ(world.GetScreen(), Screen::Play);
}

}  // namespace
