#include "game/screens/options_screen.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <SFML/Graphics/RenderTexture.hpp>

#include "engine/audio/music_player.h"
#include "engine/audio/mute.h"
#include "engine/audio/sound_mgr.h"
#include "engine/input/input_mgr.h"
#include "game/settings/config.h"
#include "game/game_test_env.h"

namespace {

using game_test::KeyEvent;
using game_test::Tap;
using Row = OptionsScreen::Row;
using K = sf::Keyboard;

// The window and the kept choices, as the game's host keeps them.
class RecordingHost : public OptionsHost {
public:
    bool IsFullScreen() const override { return fullScreen; }
    void SetFullScreen(bool value) override {
        fullScreen = value;
        ++switches;
    }
    bool ForgetChoices() override {
        ++forgotten;
        ResetKeyBindings();
        return false;
    }
    bool fullScreen = false;
    int switches = 0;
    int forgotten = 0;
};

class OptionsScreenTest : public testing::Test {
protected:
    void SetUp() override {
        InputManager::GetInstance().ResetAll();
        ResetKeyBindings();
        savedFrameLimit_ = kFrameLimit;
        kFrameLimit = 60;
        previousHost_ = InstallOptionsHost(&host_);
        options_.Open();
    }
    void TearDown() override {
        InstallOptionsHost(previousHost_);
        kFrameLimit = savedFrameLimit_;
        ResetKeyBindings();
        SetAllMuted(false);
        MusicPlayer::GetInstance().SetVolume(MusicPlayer::kDefaultVolume);
        SoundManager::GetInstance().SetEffectsVolume(SoundManager::kMaxVolume);
        InputManager::GetInstance().ResetAll();
    }

    // One frame with `events`; false when the player left the screen.
    bool Frame(const std::vector<sf::Event>& events = {}) {
        for (const sf::Event& event : events) {
            InputManager::GetInstance().OnEvent(event);
        }
        const bool stays = options_.Update();
        InputManager::GetInstance().ResetFrame();
        return stays;
    }
    // Moves the focus down to `row` from the first row.
    void FocusRow(Row row) {
        options_.Open();
        for (int i = 0; i < static_cast<int>(row); ++i) {
            Frame(Tap(K::Down));
        }
        ASSERT_EQ(options_.Focus(), static_cast<int>(row));
    }

    RecordingHost host_;
    OptionsHost* previousHost_ = nullptr;
    OptionsScreen options_;
    int savedFrameLimit_ = 0;
};

TEST_F(OptionsScreenTest, UpAndDownMoveTheFocusRoundTheList) {
    EXPECT_EQ(options_.Focus(), 0);
    Frame(Tap(K::Down));
    Frame(Tap(K::Down));
    EXPECT_EQ(options_.Focus(), 2);
    Frame(Tap(K::Up));
    EXPECT_EQ(options_.Focus(), 1);
    Frame(Tap(K::Up));
    Frame(Tap(K::Up));
    EXPECT_EQ(options_.Focus(), OptionsScreen::kRowCount - 1);
    // The bound up and down keys move it too.
    Frame(Tap(K::S));
    EXPECT_EQ(options_.Focus(), 0);
}

// Left and Right change a number by one step, and every step shows.
TEST_F(OptionsScreenTest, LeftAndRightChangeTheNumbersAStepAtATime) {
    FocusRow(Row::MusicVolume);
    EXPECT_EQ(options_.Value(Row::MusicVolume), "5 / 10");
    Frame(Tap(K::Right));
    EXPECT_FLOAT_EQ(MusicPlayer::GetInstance().GetVolume(), 60.0f);
    EXPECT_EQ(options_.Value(Row::MusicVolume), "6 / 10");
    for (int i = 0; i < 8; ++i) {
        Frame(Tap(K::Left));
    }
    EXPECT_FLOAT_EQ(MusicPlayer::GetInstance().GetVolume(), 0.0f);

    FocusRow(Row::EffectsVolume);
    Frame(Tap(K::Right));  // at the top already
    EXPECT_FLOAT_EQ(SoundManager::GetInstance().GetEffectsVolume(), 100.0f);
    Frame(Tap(K::Left));
    EXPECT_EQ(options_.Value(Row::EffectsVolume), "9 / 10");

    FocusRow(Row::FrameCap);
    const struct {
        K::Key key;
        int cap;
        const char* shown;
    } steps[] = {{K::Right, 120, "120 a second"},
                 {K::Right, 144, "144 a second"},
                 {K::Right, 0, "off"},
                 {K::Right, 0, "off"},
                 {K::Left, 144, "144 a second"},
                 {K::Left, 120, "120 a second"},
                 {K::Left, 60, "60 a second"},
                 {K::Left, 30, "30 a second"},
                 {K::Left, 30, "30 a second"}};
    for (const auto& step : steps) {
        Frame(Tap(step.key));
        EXPECT_EQ(kFrameLimit, step.cap);
        EXPECT_EQ(options_.Value(Row::FrameCap), step.shown);
    }
    // A cap set elsewhere (cfg.lua) steps to the nearest offered one.
    kFrameLimit = 75;
    Frame(Tap(K::Left));
    EXPECT_EQ(kFrameLimit, 60);
}

TEST_F(OptionsScreenTest, ReturnSwitchesTheMuteAndTheWindowMode) {
    FocusRow(Row::Mute);
    Frame(Tap(K::Enter));
    EXPECT_TRUE(IsAllMuted());
    EXPECT_EQ(options_.Value(Row::Mute), "on");
    Frame(Tap(K::Enter));
    EXPECT_FALSE(IsAllMuted());
    FocusRow(Row::Display);
    EXPECT_EQ(options_.Value(Row::Display), "window");
    Frame(Tap(K::Enter));
    EXPECT_TRUE(host_.fullScreen);
    EXPECT_EQ(options_.Value(Row::Display), "full screen");
    Frame(Tap(K::Left));
    EXPECT_FALSE(host_.fullScreen);
}

// Return on a key row waits for a key; the next key pressed is the action's
// only key from then on. Backspace keeps the keys; Escape and F11 are not
// taken.
TEST_F(OptionsScreenTest, AKeyRowTakesTheNextKeyPressed) {
    FocusRow(Row::KeyLeft);
    // The activation answers the release, so the press alone waits nothing.
    Frame({KeyEvent(sf::Event::KeyPressed, K::Enter)});
    EXPECT_FALSE(options_.IsAwaitingKey());
    Frame({KeyEvent(sf::Event::KeyReleased, K::Enter)});
    EXPECT_TRUE(options_.IsAwaitingKey());
    EXPECT_EQ(options_.Value(Row::KeyLeft), "press a key; Backspace keeps these");
    Frame(Tap(K::F11));
    EXPECT_TRUE(options_.IsAwaitingKey());
    Frame({KeyEvent(sf::Event::KeyPressed, K::Q)});
    EXPECT_FALSE(options_.IsAwaitingKey());
    EXPECT_EQ(KeysOf(Action::Left), (std::vector<int>{K::Q}));
    EXPECT_EQ(options_.Value(Row::KeyLeft), "Q");
    // The bound key's release is part of binding it.
    EXPECT_TRUE(Frame({KeyEvent(sf::Event::KeyReleased, K::Q)}));
    EXPECT_EQ(options_.Focus(), static_cast<int>(Row::KeyLeft));

    Frame(Tap(K::Enter));
    ASSERT_TRUE(options_.IsAwaitingKey());
    // Backspace keeps the keys, and leaves nothing.
    EXPECT_TRUE(Frame(Tap(K::Backspace)));
    EXPECT_FALSE(options_.IsAwaitingKey());
    EXPECT_EQ(KeysOf(Action::Left), (std::vector<int>{K::Q}));

    // Binding O, the key that leaves the screen, does not leave it.
    Frame(Tap(K::Enter));
    EXPECT_TRUE(Frame(Tap(K::O)));
    EXPECT_EQ(KeysOf(Action::Left), (std::vector<int>{K::O}));
}

TEST_F(OptionsScreenTest, ResetGoesBackToTheDefaultsAndBackLeaves) {
    ASSERT_TRUE(BindKeys(Action::Start, {K::K}));
    FocusRow(Row::Defaults);
    EXPECT_TRUE(Frame(Tap(K::Enter)));
    EXPECT_EQ(host_.forgotten, 1);
    EXPECT_TRUE(KeyBindingsAreDefault());
    Frame(Tap(K::Down));
    EXPECT_FALSE(Frame(Tap(K::Enter)));
    for (K::Key leave : {K::Backspace, K::O}) {
        options_.Open();
        EXPECT_FALSE(Frame(Tap(leave))) << leave;
    }
}

TEST_F(OptionsScreenTest, AClickOnARowChoosesAndChangesIt) {
    const auto click = [this](sf::Vector2f at) {
        sf::Event moved{};
        moved.type = sf::Event::MouseMoved;
        moved.mouseMove.x = static_cast<int>(at.x);
        moved.mouseMove.y = static_cast<int>(at.y);
        sf::Event press{};
        press.type = sf::Event::MouseButtonPressed;
        press.mouseButton.button = sf::Mouse::Left;
        press.mouseButton.x = moved.mouseMove.x;
        press.mouseButton.y = moved.mouseMove.y;
        sf::Event release = press;
        release.type = sf::Event::MouseButtonReleased;
        return Frame({moved, press, release});
    };
    const sf::FloatRect music = options_.RowRect(static_cast<int>(Row::MusicVolume));
    // The right end of the number raises it, the left half of its column lowers it.
    click({music.left + music.width - 5, music.top + 5});
    EXPECT_FLOAT_EQ(MusicPlayer::GetInstance().GetVolume(), 60.0f);
    click({music.left + 250, music.top + 5});
    click({music.left + 250, music.top + 5});
    EXPECT_FLOAT_EQ(MusicPlayer::GetInstance().GetVolume(), 40.0f);
    const sf::FloatRect mute = options_.RowRect(static_cast<int>(Row::Mute));
    click({mute.left + 20, mute.top + 5});
    EXPECT_TRUE(IsAllMuted());
    EXPECT_EQ(options_.Focus(), static_cast<int>(Row::Mute));
    const sf::FloatRect back = options_.RowRect(static_cast<int>(Row::Back));
    EXPECT_FALSE(click({back.left + 20, back.top + 5}));
}

// Every row fits the picture, one under the other, at 760 x 520 and at other
// sizes, and the screen draws its rows and its focus.
TEST_F(OptionsScreenTest, RowsFitThePictureAndAreDrawn) {
    const float savedWidth = kWidth;
    const float savedHeight = kHeight;
    for (const sf::Vector2f size : {sf::Vector2f(760, 520), sf::Vector2f(400, 300),
                                    sf::Vector2f(1140, 780), sf::Vector2f(760, 260)}) {
        SCOPED_TRACE(std::to_string(size.x) + " x " + std::to_string(size.y));
        kWidth = size.x;
        kHeight = size.y;
        const OptionsScreen options;
        for (int row = 0; row < OptionsScreen::kRowCount; ++row) {
            const sf::FloatRect rect = options.RowRect(row);
            EXPECT_GE(rect.left, 0.0f);
            EXPECT_LE(rect.left + rect.width, kWidth);
            // Above the hint along the bottom.
            EXPECT_LE(rect.top + rect.height, kHeight * (480.0f / 520.0f)) << row;
            if (row > 0) {
                EXPECT_GE(rect.top, options.RowRect(row - 1).top + rect.height);
            }
        }
    }
    kWidth = savedWidth;
    kHeight = savedHeight;
    sf::RenderTexture target;
    ASSERT_TRUE(target.create(static_cast<unsigned>(kWidth), static_cast<unsigned>(kHeight)));
    options_.Draw(target);
    target.display();
    const sf::Image shot = target.getTexture().copyToImage();
    const sf::FloatRect first = options_.RowRect(0);
    EXPECT_EQ(
        shot.getPixel(static_cast<unsigned>(first.left + 2), static_cast<unsigned>(first.top + 2)),
        sf::Color(60, 80, 170));
}

}  // namespace
