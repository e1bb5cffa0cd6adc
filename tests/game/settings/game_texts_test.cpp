// The game's own words as display texts with keys: their shipped texts, a
// replacement given by a script (a replaced "Paused"), the numbers in them,
// the numbers hidden with Game.ShowCounters, and the start-up notice that
// goes at the first key or click and lies under the interfaces.
#include "game/settings/game_texts.h"

#include <set>
#include <string>

#include <gtest/gtest.h>
#include <SFML/Graphics/RenderTexture.hpp>

#include "engine/game_api/game_control.h"
#include "engine/resource_test_support.h"
#include "engine/resources/default_font.h"
#include "engine/resources/font_mgr.h"
#include "engine/resources/string_mgr.h"
#include "engine/script_widget_test_support.h"
#include "engine/ui/screen_roots.h"
#include "engine/ui_test_support.h"
#include "game/settings/config.h"
#include "game/app/screen.h"
#include "game/screens/title_screen.h"
#include "game/screens/world.h"
#include "game/game_test_env.h"
#include "util/random.h"

namespace {

using game_test::Frame;
using game_test::Tap;

class GameTextsTest : public testing::Test {
protected:
    void SetUp() override {
        game_test::LoadTestResources();
        ResetGameConfig();
        DeclareScreens();
        kResDir = game_test::ResourceDir().Path().string() + "/";
        InputManager::GetInstance().ResetAll();
        util::SeedRandom(5u);
        ShowCounters(true);
        ASSERT_TRUE(target_.create(760, 520));
    }
    void TearDown() override {
        ShowCounters(true);
        ResetGameConfig();
        InputManager::GetInstance().ResetAll();
    }

    template <typename Drawable>
    sf::Image Render(Drawable& what) {
        target_.clear(sf::Color::Black);
        what.Draw(target_);
        target_.display();
        return target_.getTexture().copyToImage();
    }

    static int Lit(const sf::Image& image, sf::FloatRect box) {
        int lit = 0;
        for (unsigned y = static_cast<unsigned>(box.top); y < box.top + box.height; ++y) {
            for (unsigned x = static_cast<unsigned>(box.left); x < box.left + box.width; ++x) {
                lit += image.getPixel(x, y) != sf::Color::Black;
            }
        }
        return lit;
    }

    sf::RenderTexture target_;
    game_test::LogCapture log_;
};

// Every word has a key of its own under "zarvok."; with no script text the
// game draws the shipped text in the built-in font at its own size.
TEST_F(GameTextsTest, EveryWordHasItsOwnKeyAndTheShippedTextByDefault) {
    std::set<std::string> keys;
    for (const GameWord word : kGameWords) {
        const std::string key = GameTextKey(word);
        SCOPED_TRACE(key);
        EXPECT_EQ(key.rfind("zarvok.", 0), 0u);
        EXPECT_LE(key.size(), 31u) << "longer than a strings file's key";
        EXPECT_TRUE(keys.insert(key).second) << "a key used twice";
        if (StringManager::GetInstance().HasString(key)) {
            continue;  // an earlier test of this process filled it
        }
        const sf::Text text = GameText(word);
        EXPECT_EQ(text.getString(), sf::String(GameTextDefault(word)));
        EXPECT_EQ(text.getFont(), &GetDefaultFont());
        EXPECT_EQ(text.getCharacterSize(), GameTextSize(word));
        EXPECT_EQ(text.getFillColor(), sf::Color::White);
    }
    EXPECT_EQ(GameTextDefault(GameWord::CounterTime), std::string("Time : {}"));
    EXPECT_EQ(GameTextDefault(GameWord::Paused), std::string("Paused"));
}

TEST_F(GameTextsTest, NumbersGoWhereTheBracesStandOrAfterTheText) {
    const struct {
        const char* caption;
        const char* number;
        const char* shown;
    } cases[] = {
        {"Time : {}", "2.500000", "Time : 2.500000"},
        {"{}", "17", "17"},
        {"Best time: {} s", "3.25", "Best time: 3.25 s"},
        {"Score ", "9", "Score 9"},
        {"{} and {}", "1", "1 and {}"},
        {"", "4", "4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        EXPECT_EQ(WithNumber(c.caption, c.number), sf::String(c.shown));
    }
}

// A resource script replaces "Paused" with AddString under its key: the
// pause overlay shows the script's characters in its font and size, centred
// as before, in the game's colour.
TEST_F(GameTextsTest, AReplacedPausedIsWhatThePauseShows) {
    if (!FontManager::GetInstance().HasFont("texts_latin")) {
        FontManager::GetInstance().LoadFont(restest::kLatinFont, "texts_latin", 20, sf::String());
    }
    ASSERT_EQ(scripttest::RunLua("StringManager.AddString('zarvok.paused', 'On hold', "
                                 "'texts_latin', 20)"),
              "");
    World world;
    Frame(world, 0.01f, Tap(sf::Keyboard::Space));
    Frame(world, 0.01f, Tap(sf::Keyboard::P));
    ASSERT_TRUE(world.IsPaused());
    target_.clear(sf::Color::Black);
    world.Draw(target_);
    const sf::Text& title = world.GetPause().GetTitleText();
    EXPECT_EQ(title.getString(), sf::String("On hold"));
    EXPECT_EQ(title.getFont(), &FontManager::GetInstance().GetFont("texts_latin"));
    EXPECT_EQ(title.getCharacterSize(), 20u);
    EXPECT_EQ(title.getFillColor(), sf::Color::White);
    const sf::FloatRect bounds = title.getGlobalBounds();
    EXPECT_NEAR(bounds.left + bounds.width / 2, 380.0f, 1.0f);
    // The hint was not replaced: the shipped text.
    EXPECT_EQ(world.GetPause().GetHintText().getString(),
              sf::String(GameTextDefault(GameWord::PausedHint)));
}

// Game.ShowCounters(false) hides every number the game draws: the title's
// best time too.
TEST_F(GameTextsTest, HiddenCountersHideTheTitlesBestTime) {
    TitleScreen title;
    title.SetBestTime(12.5);
    EXPECT_EQ(title.GetBestTimeText().getString(), sf::String("Best time: 12.50 s"));
    const sf::FloatRect line = title.GetBestTimeText().getGlobalBounds();
    const sf::FloatRect box(line.left - 2, line.top - 2, line.width + 4, line.height + 4);
    target_.clear(sf::Color::Black);
    title.DrawBehind(target_);
    target_.display();
    EXPECT_GT(Lit(target_.getTexture().copyToImage(), box), 50);
    ASSERT_EQ(scripttest::RunLua("Game.ShowCounters(false)"), "");
    target_.clear(sf::Color::Black);
    title.DrawBehind(target_);
    target_.display();
    EXPECT_EQ(Lit(target_.getTexture().copyToImage(), box), 0);
}

// The notice goes at the first key or click and stays away; the click that
// puts it away reaches the interface as well, and while it shows the
// interface is drawn over it.
TEST_F(GameTextsTest, TheNoticeGoesAtTheFirstKeyOrClickAndLiesUnderInterfaces) {
    const struct {
        const char* what;
        std::vector<sf::Event> events;
    } cases[] = {
        {"a key", {game_test::KeyEvent(sf::Event::KeyPressed, sf::Keyboard::A)}},
        {"a click", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScreenRoots::GetInstance().Clear();
        DeclareScreens();
        World world;
        world.SetStartupNotice(StartupNotice({}, {"something went wrong"}, 760, 520));
        ASSERT_EQ(scripttest::RunLua(R"(
            clicks = 0
            Screens.Attach("title", Panel{left = 20, top = 300, width = 40, height = 40,
                                          fillColor = {0, 200, 0},
                                          onClick = function() clicks = clicks + 1 end}))"),
                  "");
        sf::Image shown = Render(world);
        EXPECT_EQ(shown.getPixel(40, 320), sf::Color(0, 200, 0)) << "the notice hides the panel";
        EXPECT_NE(shown.getPixel(300, 300), sf::Color::Black) << "no notice";
        Frame(world, 0.05f);
        EXPECT_TRUE(world.GetTitleScreen().ShowsNotice());
        if (c.events.empty()) {
            uitest::MoveMouse(40, 320);
            Frame(world, 0.05f);
            uitest::PressLeft();
            uitest::ReleaseLeft();
            Frame(world, 0.05f);
            EXPECT_EQ(scripttest::Number("clicks"), 1);
        } else {
            Frame(world, 0.05f, c.events);
            Frame(world, 0.05f, {game_test::KeyEvent(sf::Event::KeyReleased, sf::Keyboard::A)});
        }
        EXPECT_FALSE(world.GetTitleScreen().ShowsNotice());
        EXPECT_EQ(world.GetScreen(), Screen::Title);
        shown = Render(world);
        EXPECT_EQ(shown.getPixel(300, 300), sf::Color::Black) << "the notice still shows";
        Frame(world, 0.05f);
        EXPECT_FALSE(world.GetTitleScreen().ShowsNotice());
        uitest::ResetInput();
        ScreenRoots::GetInstance().Clear();
        DeclareScreens();
    }
}

}  // namespace
