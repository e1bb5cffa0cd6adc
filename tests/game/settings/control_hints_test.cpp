// The hints name the controls the player uses: the keys bound, or a pad's
// buttons from the frame the pad is used until a key goes down. The title
// screen draws its own lines in the banner's place when the banner's would
// not be true.
#include "game/settings/control_hints.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <SFML/Graphics/RenderTexture.hpp>

#include "engine/input/input_mgr.h"
#include "engine/input/key_bindings.h"
#include "game/game_test_env.h"
#include "game/screens/title_screen.h"
#include "game/settings/player_choices.h"
#include "support/fake_pads.h"

namespace {

using K = sf::Keyboard;

class ControlHintsTest : public game_test::GameTest {
protected:
    void TearDown() override {
        ResetKeyBindings();
        GameTest::TearDown();
    }
    // One frame's input as the world reads it.
    static void Frame(const std::vector<sf::Event>& events) {
        for (const sf::Event& event : events) {
            InputManager::GetInstance().OnEvent(event);
        }
        Controls().Update();
        InputManager::GetInstance().ResetFrame();
    }
};

TEST_F(ControlHintsTest, HintsNameTheKeysBound) {
    const struct {
        const char* what;
        std::vector<std::pair<Action, std::vector<int>>> bound;
        const char* start;
        const char* move;
        const char* resume;
        bool banner;
    } cases[] = {
        {"the defaults",
         {},
         "SPACE or RETURN",
         "W/UP, A/LEFT, S/DOWN, D/RIGHT",
         "P, SPACE or RETURN",
         true},
        {"up on I",
         {{Action::Up, {K::I}}},
         "SPACE or RETURN",
         "I, A/LEFT, S/DOWN, D/RIGHT",
         "P, SPACE or RETURN",
         false},
        {"start on K, pause on Q",
         {{Action::Start, {K::K}}, {Action::Pause, {K::Q}}},
         "K",
         "W/UP, A/LEFT, S/DOWN, D/RIGHT",
         "Q or K",
         false},
        // The pause and mute keys are not on the banner.
        {"mute on N",
         {{Action::Mute, {K::N}}},
         "SPACE or RETURN",
         "W/UP, A/LEFT, S/DOWN, D/RIGHT",
         "P, SPACE or RETURN",
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ResetKeyBindings();
        for (const auto& [action, keys] : c.bound) {
            ASSERT_TRUE(BindKeys(action, keys));
        }
        EXPECT_EQ(StartControls().toAnsiString(), c.start);
        EXPECT_EQ(MoveControls().toAnsiString(), c.move);
        EXPECT_EQ(ResumeControls().toAnsiString(), c.resume);
        EXPECT_EQ(TitleBannerIsTrue(), c.banner);
    }
}

// A pad's button or stick makes the hints name the pad; a key brings the
// keys back.
TEST_F(ControlHintsTest, APadInUseIsNamedUntilAKeyGoesDown) {
    FakePads pads;
    PadsInUse inUse(pads);
    pads.Connect(0);
    EXPECT_FALSE(Controls().PadInUse());
    Frame({PadButtonEvent(sf::Event::JoystickButtonPressed, 0, 0)});
    EXPECT_TRUE(Controls().PadInUse());
    EXPECT_EQ(StartControls().toAnsiString(), "A or START");
    EXPECT_EQ(MoveControls().toAnsiString(), "the left stick or the directional pad");
    EXPECT_EQ(ResumeControls().toAnsiString(), "START");
    EXPECT_FALSE(TitleBannerIsTrue());
    Frame({game_test::KeyEvent(sf::Event::KeyPressed, K::W)});
    EXPECT_FALSE(Controls().PadInUse());
    EXPECT_TRUE(TitleBannerIsTrue());
    // The stick counts too.
    pads.Set(0, sf::Joystick::X, 100.0f);
    Frame({});
    EXPECT_TRUE(Controls().PadInUse());
}

// Up bound to I: the title screen no longer shows the banner that says
// "move with WASD or arrows" but its own lines naming I, in the banner's
// place; back at the defaults the banner returns.
TEST_F(ControlHintsTest, TheTitleNamesTheMovementKeysBound) {
    sf::RenderTexture target;
    ASSERT_TRUE(target.create(760, 520));
    TitleScreen title;
    const auto draw = [&] {
        target.clear(sf::Color::Black);
        title.DrawBehind(target);
        target.display();
        return target.getTexture().copyToImage();
    };
    draw();
    EXPECT_FALSE(title.ShowsHintLines());
    ASSERT_TRUE(BindKeys(Action::Up, {K::I}));
    const sf::Image shown = draw();
    ASSERT_TRUE(title.ShowsHintLines());
    EXPECT_EQ(title.GetStartHintText().getString().toAnsiString(),
              "Press SPACE or RETURN to start");
    const std::string move = title.GetMoveHintText().getString().toAnsiString();
    EXPECT_NE(move.find("move with I, A/LEFT, S/DOWN, D/RIGHT"), std::string::npos) << move;
    EXPECT_EQ(move.find("WASD"), std::string::npos) << move;
    // Both lines lie where the banner was (400 to 484 at 760 x 520), inside
    // the window, and are drawn.
    for (const sf::Text* line : {&title.GetStartHintText(), &title.GetMoveHintText()}) {
        const sf::FloatRect box = line->getGlobalBounds();
        EXPECT_GE(box.top, 400.0f);
        EXPECT_LE(box.top + box.height, 490.0f);
        EXPECT_GE(box.left, 0.0f);
        EXPECT_LE(box.left + box.width, 760.0f);
        int lit = 0;
        for (unsigned y = static_cast<unsigned>(box.top); y < box.top + box.height; ++y) {
            for (unsigned x = static_cast<unsigned>(box.left); x < box.left + box.width; ++x) {
                lit += shown.getPixel(x, y) != sf::Color::Black;
            }
        }
        EXPECT_GT(lit, 50);
    }
    // Large text draws the lines too, larger, still inside the window.
    ResetKeyBindings();
    Choices().largeText = true;
    draw();
    EXPECT_TRUE(title.ShowsHintLines());
    EXPECT_EQ(title.GetStartHintText().getCharacterSize(), 36u);
    EXPECT_LE(title.GetMoveHintText().getGlobalBounds().width, 740.0f);
    Choices().largeText = false;
    draw();
    EXPECT_FALSE(title.ShowsHintLines());
}

}  // namespace
