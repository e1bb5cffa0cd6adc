#include <cmath>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

#include <gtest/gtest.h>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Text.hpp>

#include "engine/resources/default_font.h"
#include "engine/resources/image_mgr.h"
#include "engine/save/save_store.h"
#include "engine/script_widget_test_support.h"
#include "engine/ui/screen_roots.h"
#include "engine/ui/ui_panel.h"
#include "engine/ui_test_support.h"
#include "game/game_test_env.h"
#include "game/screens/donate.h"
#include "game/screens/world.h"
#include "game/settings/config.h"
#include "util/random.h"

namespace {

using game_test::Frame;
using game_test::Tap;

// Renders the world into a window-sized texture and compares regions of it
// with texts drawn where the screens put them.
class WorldScreensTest : public game_test::GameTest {
protected:
    WorldScreensTest() : GameTest(7u) {}
    void SetUp() override {
        GameTest::SetUp();
        // Bullets that never move stay on their start circle, outside the
        // window, so nothing but the screens draws where the texts go.
        kBulletSpeed = 0.0f;
        kBaseBulletNumber = 5;
        ASSERT_TRUE(target_.create(760, 520));
        ASSERT_TRUE(reference_.create(760, 520));
    }

    sf::Image Render(World& world) {
        target_.clear(sf::Color::Black);
        world.Draw(target_);
        target_.display();
        return target_.getTexture().copyToImage();
    }

    // A black window with only the given texts, in the built-in font.
    struct Label {
        std::string text;
        unsigned int size;
        float x;
        float y;
    };
    sf::Image RenderTexts(const std::vector<Label>& labels) {
        reference_.clear(sf::Color::Black);
        for (const Label& label : labels) {
            sf::Text text(label.text, GetDefaultFont(), label.size);
            text.setFillColor(sf::Color::White);
            text.setPosition(label.x, label.y);
            reference_.draw(text);
        }
        reference_.display();
        return reference_.getTexture().copyToImage();
    }

    // Pixels that differ inside [x, x + w) x [y, y + h).
    static int Differing(const sf::Image& a, const sf::Image& b, unsigned x, unsigned y, unsigned w,
                         unsigned h) {
        int count = 0;
        for (unsigned j = y; j < y + h; ++j) {
            for (unsigned i = x; i < x + w; ++i) {
                count += a.getPixel(i, j) != b.getPixel(i, j);
            }
        }
        return count;
    }

    // Plays until round time `seconds` in steps of 1/16 s (below the longest
    // step a round takes, and exact in binary), then puts a bullet on the
    // player, which hits in the next frame.
    // Three steps of the round a frame.
    static constexpr float kFrame = 0.05f;

    void DieAt(World& world, float seconds) {
        Frame(world, kFrame, Tap(sf::Keyboard::Space));
        ASSERT_EQ(world.GetScreen(), Screen::Play);
        while (world.GetRound().GetTime() < seconds) {
            Frame(world, kFrame);
        }
        ASSERT_EQ(world.GetScreen(), Screen::Play);
        world.GetRound().AddBulletForTest(world.GetRound().GetPlayer().GetPosition(),
                                          sf::Vector2f(0, 0));
        Frame(world, kFrame);
        ASSERT_EQ(world.GetScreen(), Screen::Fail);
    }

    static std::string Format(const char* format, double value) {
        char text[64];
        std::snprintf(text, sizeof text, format, value);
        return text;
    }
    static std::string Format(const char* format, int value) {
        char text[64];
        std::snprintf(text, sizeof text, format, value);
        return text;
    }

    sf::RenderTexture target_;
    sf::RenderTexture reference_;
    game_test::LogCapture log_;
    game_test::HeldKeys noKeys_;
};

TEST_F(WorldScreensTest, FailScreenShowsTheRoundsResultsUnderEachOther) {
    World world;
    DieAt(world, 5.5f);
    EXPECT_FLOAT_EQ(world.GetRound().GetDeathTime(), 5.5f);
    const int maxBullets = world.GetRound().GetMaxBullets();
    EXPECT_GT(maxBullets, 0);
    const sf::Image shown = Render(world);

    // The three results at (kWidth / 1.95, kHeight / 1.535 + 0, 28, 56).
    const float x = 760 / 1.95f;
    const float y = 520 / 1.535f;
    const sf::Image results = RenderTexts(
        {{"5.500000", 19, x, y}, {Format("%d", maxBullets), 19, x, y + 28}, {"0", 19, x, y + 56}});
    EXPECT_EQ(Differing(shown, results, 385, 336, 200, 90), 0);

    // The counters at the top: round time, bullets in play, packets waiting.
    const sf::Image counters = RenderTexts(
        {{Format("Time : %f", static_cast<double>(world.GetRound().GetTime())), 15, 20, 10},
         {Format("Bullets : %d", static_cast<int>(world.GetRound().Bullets().size())), 15,
          760 / 2 - 35, 10},
         {"Packets : 0", 15, 760 - 100, 10}});
    EXPECT_EQ(Differing(shown, counters, 0, 0, 760, 32), 0);

    // The fail image is drawn over the player in the middle of the window.
    EXPECT_EQ(shown.getPixel(380, 260), game_test::ImageColor("fail"));
}

TEST_F(WorldScreensTest, TimeCounterKeepsGrowingBehindTheFailScreen) {
    World world;
    DieAt(world, 2.0f);
    const float death = world.GetRound().GetDeathTime();
    for (int i = 0; i < 16; ++i) {
        Frame(world, kFrame);
    }
    EXPECT_FLOAT_EQ(world.GetRound().GetDeathTime(), death);
    // The frame of the hit and 16 more, three steps each.
    EXPECT_FLOAT_EQ(world.GetRound().GetTime(), death + 0.85f);
    const sf::Image shown = Render(world);
    const sf::Image expected = RenderTexts(
        {{Format("Time : %f", static_cast<double>(world.GetRound().GetTime())), 15, 20, 10}});
    EXPECT_EQ(Differing(shown, expected, 0, 0, 300, 32), 0);
}

// The frame rate may drop where nothing the player does moves: a paused
// round, the fail screen once the explosion is over, the Options screen.
// Along a run through every screen: which are paced at the idle rate, and
// how each picture changes by itself.
TEST_F(WorldScreensTest, IdleAndStillScreensAreTheOnesWhereNothingThePlayerDoesMoves) {
    World world;
    const auto expect = [&world](const char* where, bool idle, Motion motion) {
        SCOPED_TRACE(where);
        EXPECT_EQ(world.IsIdle(), idle);
        EXPECT_EQ(world.GetMotion(), motion);
    };
    Frame(world, kFrame);
    expect("the title screen, the figure standing", false, Motion::Still);
    {
        game_test::HeldKeys left{sf::Keyboard::Left};
        Frame(world, kFrame);
        expect("the title screen, the figure moving", false, Motion::Moving);
    }
    Frame(world, kFrame);
    expect("the title screen, the figure stopped", false, Motion::Still);
    Frame(world, kFrame, Tap(sf::Keyboard::O));
    ASSERT_EQ(world.GetScreen(), Screen::Options);
    expect("the Options screen", true, Motion::Still);
    Frame(world, kFrame, Tap(sf::Keyboard::Backspace));
    Frame(world, kFrame, Tap(sf::Keyboard::H));
    ASSERT_EQ(world.GetScreen(), Screen::Scores);
    expect("the Scores screen", true, Motion::Still);
    Frame(world, kFrame, Tap(sf::Keyboard::H));
    ASSERT_EQ(world.GetScreen(), Screen::Title);
    Frame(world, kFrame, Tap(sf::Keyboard::Space));
    ASSERT_EQ(world.GetScreen(), Screen::Play);
    expect("a round in play", false, Motion::Moving);
    Frame(world, kFrame, Tap(sf::Keyboard::P));
    expect("a paused round", true, Motion::Still);
    Frame(world, kFrame, Tap(sf::Keyboard::P));
    expect("a round resumed", false, Motion::Moving);
    DieAt(world, 2.0f);
    ASSERT_EQ(world.GetScreen(), Screen::Fail);
    expect("the explosion", false, Motion::Moving);
    for (int i = 0; i < 600 && world.GetRound().GetPlayer().GetLife() != Player::Life::Gone; ++i) {
        Frame(world, kFrame);
    }
    ASSERT_EQ(world.GetRound().GetPlayer().GetLife(), Player::Life::Gone);
    expect("the fail screen after the explosion", true, Motion::Slow);
    Frame(world, kFrame, Tap(sf::Keyboard::H));
    ASSERT_EQ(world.GetScreen(), Screen::Scores);
    expect("the Scores screen over the round that ended", true, Motion::Still);
}

TEST_F(WorldScreensTest, TitleScreenShowsItsImageAndZeroCounters) {
    World world;
    Frame(world, 0.01f);
    const sf::Image shown = Render(world);
    // The title image is centred at (kWidth / 2, kHeight * 0.85).
    EXPECT_EQ(shown.getPixel(380, 442), game_test::ImageColor("start"));
    const sf::Image counters = RenderTexts({{"Time : 0.000000", 15, 20, 10},
                                            {"Bullets : 0", 15, 760 / 2 - 35, 10},
                                            {"Packets : 0", 15, 760 - 100, 10}});
    EXPECT_EQ(Differing(shown, counters, 0, 0, 760, 32), 0);
    // No fail image and no donate button.
    EXPECT_EQ(shown.getPixel(380, 461), sf::Color::Black);
}

// The start-up notice is drawn last on the title screen, in its band only:
// the counters, the player and the title image keep their pixels. It goes
// when the round starts.
TEST_F(WorldScreensTest, StartupNoticeShowsOnTheTitleScreenOnly) {
    World plain;
    Frame(plain, 0.01f);
    const sf::Image without = Render(plain);

    World world;
    world.SetStartupNotice(StartupNotice({}, {"something went wrong"}, 760, 520));
    Frame(world, 0.01f);
    const sf::Image with = Render(world);
    EXPECT_EQ(Differing(with, without, 0, 0, 760, 290), 0);
    EXPECT_EQ(Differing(with, without, 0, 395, 760, 125), 0);
    EXPECT_GT(Differing(with, without, 0, 290, 760, 105), 0);
    EXPECT_EQ(with.getPixel(380, 442), game_test::ImageColor("start"));
    EXPECT_EQ(with.getPixel(380, 260), without.getPixel(380, 260));

    Frame(world, 0.01f, Tap(sf::Keyboard::Space));
    ASSERT_EQ(world.GetScreen(), Screen::Play);
    const sf::Image playing = Render(world);
    EXPECT_EQ(Differing(playing, without, 0, 290, 760, 105), 0);
}

TEST_F(WorldScreensTest, DonateButtonIsSetUpAgainAtEveryRestart) {
    World world;
    for (int round = 0; round < 3; ++round) {
        const UIButton& button = world.GetDonateButton();
        EXPECT_EQ(button.GetSize(), sf::Vector2f(58, 23));
        // Centred 20 pixels under the fail image (60 x 40 here, y 240-280; the
        // game's own 460 x 340 image puts the button at (351, 450)).
        EXPECT_EQ(button.GetPosition(), sf::Vector2f(351, 300));
        EXPECT_TRUE(button.HasNormal());
        DieAt(world, 1.0f);
        // Drawn on the fail screen, beneath everything else.
        const sf::Image shown = Render(world);
        EXPECT_EQ(shown.getPixel(380, 311), game_test::ImageColor("donate"));
        Frame(world, 0.01f, Tap(sf::Keyboard::Return));
        ASSERT_EQ(world.GetScreen(), Screen::Play);
        // Hidden again while playing.
        EXPECT_EQ(Render(world).getPixel(380, 311), sf::Color::Black);
        world.GetRound().AddBulletForTest(world.GetRound().GetPlayer().GetPosition(),
                                          sf::Vector2f(0, 0));
        Frame(world, 0.01f);
        Frame(world, 0.01f, Tap(sf::Keyboard::Return));
    }
}

// Game.ShowCounters(false) takes away the counters at the top and the
// results on the fail screen, and nothing else; true brings them back.
TEST_F(WorldScreensTest, ScriptsMayHideTheCountersAndResults) {
    World world;
    DieAt(world, 2.0f);
    const sf::Image shown = Render(world);
    ASSERT_EQ(scripttest::RunLua("Game.ShowCounters(false)"), "");
    const sf::Image hidden = Render(world);
    ASSERT_EQ(scripttest::RunLua("Game.ShowCounters(true)"), "");
    const sf::Image again = Render(world);
    const sf::Image black = RenderTexts({});
    EXPECT_GT(Differing(shown, black, 0, 0, 760, 32), 0);
    EXPECT_EQ(Differing(hidden, black, 0, 0, 760, 32), 0);
    EXPECT_GT(Differing(shown, black, 385, 336, 200, 90), 0);
    EXPECT_EQ(Differing(hidden, black, 385, 336, 200, 90), 0);
    // The fail image, the player and the donate button stay.
    EXPECT_EQ(Differing(hidden, shown, 0, 32, 760, 300), 0);
    EXPECT_EQ(hidden.getPixel(380, 311), game_test::ImageColor("donate"));
    EXPECT_EQ(Differing(again, shown, 0, 0, 760, 520), 0);
}

// With kDonateUrl "" the fail screen has no donate button: none is drawn and
// a click where it would be opens nothing.
TEST_F(WorldScreensTest, AnEmptyDonateUrlLeavesTheButtonOut) {
    kDonateUrl = "";
    World world;
    DieAt(world, 1.0f);
    EXPECT_EQ(Render(world).getPixel(380, 311), sf::Color::Black);
    const int before = PendingDonateOpeners();
    uitest::MoveMouse(380, 311);
    Frame(world, 0.01f);
    uitest::PressLeft();
    Frame(world, 0.01f);
    uitest::ReleaseLeft();
    Frame(world, 0.01f);
    uitest::ResetInput();
    EXPECT_EQ(PendingDonateOpeners(), before);
    EXPECT_EQ(world.GetScreen(), Screen::Fail);
}

}  // namespace

namespace {

// A panel that shows the managed image `image` over the given rectangle.
UIPanel* SolidPanel(const std::string& image, sf::Vector2f position, sf::Vector2f size) {
    auto* panel = new UIPanel();  // owned by the screen root it is attached to
    panel->SetPosition(position);
    panel->SetSize(size);
    Animation look;
    look.SetSheet(ImageManager::GetInstance().GetImage(image));
    panel->AddAnimation("_normal", look);
    return panel;
}

// Interfaces attached to a screen are drawn over everything else of that
// screen (the fail image included) and on no other, last through restarts,
// and go with the world.
TEST_F(WorldScreensTest, AttachedInterfacesShowOnTheirScreenOverEverything) {
    DeclareScreens();
    ScreenRoots& roots = ScreenRoots::GetInstance();
    roots.Clear();
    // Inside the fail image (x 350-410, y 240-280), beside the player.
    const sf::Vector2f failSpot(352, 242);
    // On the title screen's empty top half.
    const sf::Vector2f titleSpot(100, 100);
    ASSERT_EQ(roots.Attach(ScreenName(Screen::Fail), SolidPanel("packet", failSpot, {8, 8})),
              ScreenRoots::AttachResult::Attached);
    ASSERT_EQ(roots.Attach(ScreenName(Screen::Title), SolidPanel("bullet", titleSpot, {8, 8})),
              ScreenRoots::AttachResult::Attached);
    const sf::Color packet = game_test::ImageColor("packet");
    const sf::Color bullet = game_test::ImageColor("bullet");
    {
        World world;
        sf::Image shown = Render(world);
        EXPECT_EQ(shown.getPixel(104, 104), bullet);
        EXPECT_EQ(shown.getPixel(355, 245), sf::Color::Black);

        DieAt(world, 1.0f);
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round);
            shown = Render(world);
            EXPECT_EQ(shown.getPixel(355, 245), packet);
            EXPECT_EQ(shown.getPixel(104, 104), sf::Color::Black);
            // A restart plays again without either interface, then dies.
            Frame(world, 0.01f, Tap(sf::Keyboard::Return));
            ASSERT_EQ(world.GetScreen(), Screen::Play);
            shown = Render(world);
            EXPECT_EQ(shown.getPixel(355, 245), sf::Color::Black);
            EXPECT_EQ(shown.getPixel(104, 104), sf::Color::Black);
            Frame(world, 0.25f);
            world.GetRound().AddBulletForTest(world.GetRound().GetPlayer().GetPosition(),
                                              sf::Vector2f(0, 0));
            Frame(world, 0.25f);
            ASSERT_EQ(world.GetScreen(), Screen::Fail);
        }
        EXPECT_EQ(roots.Root(ScreenName(Screen::Fail))->GetChildren().size(), 1u);
    }
    EXPECT_TRUE(roots.Root(ScreenName(Screen::Fail))->GetChildren().empty());
    EXPECT_TRUE(roots.Root(ScreenName(Screen::Title))->GetChildren().empty());
}

// A practice round starts at the wave the player chose: the waves before it
// are left out and the chosen one comes first. It keeps no records: nothing
// is written, no round is counted, and the fail screen says "Practice". A
// full round after it is recorded as always.
TEST_F(WorldScreensTest, APracticeRoundStartsAtTheChosenWaveAndKeepsNoRecords) {
    TempDir dir;
    ASSERT_TRUE(GameSaveStore().Open(dir.File("saves/practice.save")));
    Choices().startWave = 20;
    {
        World world;
        Frame(world, kFrame, Tap(sf::Keyboard::Space));
        ASSERT_EQ(world.GetScreen(), Screen::Play);
        // Waves 20 to 35 (from 0: 19 to 34), each of kBaseBulletNumber + 2 w
        // bullets, the first from round time 0.
        const std::multiset<float>& schedule = world.GetRound().BulletSchedule();
        std::size_t bullets = 0;
        for (int wave = 19; wave < Round::kWaves; ++wave) {
            bullets += static_cast<std::size_t>(kBaseBulletNumber + 2 * wave);
        }
        EXPECT_EQ(schedule.size() + world.GetRound().Bullets().size(), bullets);
        ASSERT_FALSE(schedule.empty());
        EXPECT_LT(*schedule.begin(), 0.1f);
        world.GetRound().AddBulletForTest(world.GetRound().GetPlayer().GetPosition(),
                                          sf::Vector2f(0, 0));
        Frame(world, kFrame);
        ASSERT_EQ(world.GetScreen(), Screen::Fail);
        EXPECT_TRUE(world.GetFailScreen().ShowsPractice());
        EXPECT_FALSE(world.GetFailScreen().ShowsNewBest());
        EXPECT_EQ(world.GetFailScreen().GetPracticeText().getString(), "Practice");
        EXPECT_FALSE(world.GetRecords().HasRounds());
        std::string problem;
        ASSERT_TRUE(GameSaveStore().Flush(problem)) << problem;
        EXPECT_FALSE(std::filesystem::exists(dir.File("saves/practice.save")));
        // The practice mark is drawn in gold above the results.
        const sf::Image shown = Render(world);
        const sf::FloatRect mark = world.GetFailScreen().GetPracticeText().getGlobalBounds();
        int gold = 0;
        for (unsigned y = static_cast<unsigned>(mark.top); y < mark.top + mark.height; ++y) {
            for (unsigned x = static_cast<unsigned>(mark.left); x < mark.left + mark.width; ++x) {
                const sf::Color pixel = shown.getPixel(x, y);
                gold += pixel.r > 200 && pixel.g > 150 && pixel.b < 120;
            }
        }
        EXPECT_GT(gold, 20);

        // The full round after it counts.
        Choices().startWave = 1;
        DieAt(world, 1.0f);
        EXPECT_FALSE(world.GetFailScreen().ShowsPractice());
        EXPECT_TRUE(world.GetRecords().HasRounds());
    }
    GameSaveStore().Open("", "no store in tests");
}

// Clear counters stop at the hit, show the time with two decimals and name
// the packets counter; large text draws them 1.5 times as large, the packets
// counter kept inside the window.
TEST_F(WorldScreensTest, ClearCountersStopAtTheHitAndLargeTextGrows) {
    Choices().clearCounters = true;
    World world;
    DieAt(world, 2.0f);
    const int bulletsAtHit = world.GetRound().BulletsAtEnd();
    // A second on, before the growing explosion reaches the counters.
    for (int i = 0; i < 20; ++i) {
        Frame(world, kFrame);
    }
    ASSERT_GT(world.GetRound().GetTime(), 3.0f);
    sf::Image shown = Render(world);
    sf::Text packets("Packets on field : 0", GetDefaultFont(), 15);
    const sf::FloatRect bounds = packets.getLocalBounds();
    const float packetsX = std::round(760 - 16 - bounds.left - bounds.width);
    sf::Image expected = RenderTexts(
        {{Format("Time : %.2f", static_cast<double>(world.GetRound().GetDeathTime())), 15, 20, 10},
         {Format("Bullets : %d", bulletsAtHit), 15, 760 / 2 - 35, 10},
         {"Packets on field : 0", 15, packetsX, 10}});
    EXPECT_EQ(Differing(shown, expected, 0, 0, 760, 32), 0);

    Choices().largeText = true;
    shown = Render(world);
    // The time's digits reach further down and right at 23 pixels than at 15.
    const sf::Image large =
        RenderTexts({{Format("Time : %.2f", static_cast<double>(world.GetRound().GetDeathTime())),
                      23, 20, 10}});
    EXPECT_EQ(Differing(shown, large, 0, 0, 250, 40), 0);
    // Nothing of the counters runs past the window's right edge.
    for (unsigned y = 0; y < 40; ++y) {
        for (unsigned x = 745; x < 760; ++x) {
            EXPECT_EQ(shown.getPixel(x, y), sf::Color::Black) << x << ", " << y;
        }
    }
}

// With reduced motion the explosion fades at its own size instead of growing
// over the whole window.
TEST_F(WorldScreensTest, ReducedMotionKeepsTheExplosionSmall) {
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "reduced motion" : "as always");
        Choices().reducedMotion = reduced;
        World world;
        DieAt(world, 1.0f);
        for (int i = 0; i < 100; ++i) {
            Frame(world, kFrame);
        }
        const float scale = world.GetRound().GetPlayer().GetExplosion().getScale().x;
        if (reduced) {
            EXPECT_FLOAT_EQ(scale, 1.0f);
        } else {
            EXPECT_GT(scale, 10.0f);
        }
    }
}

}  // namespace
