// The title, play, fail, Options and Scores screens in the default 760 x 520 window, drawn with
// the game's own resources, compared pixel for pixel with reference pictures
// (tests/data/screens/). A process of its own, so the game's images take their
// names before any test image could.
//
// After an intended change of the look, write new references with
//   ZARVOK_WRITE_SCREENS=tests/data/screens build/test/tests/zarvok_screen_tests
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <SFML/Graphics/RenderTexture.hpp>

#include "../game/game_test_env.h"
#include "engine/resources/font_mgr.h"
#include "engine/resources/string_mgr.h"
#include "engine/save/save_store.h"
#include "engine/script_widget_test_support.h"
#include "engine/ui/screen_roots.h"
#include "game/app/screen.h"
#include "game/game_test_env.h"
#include "game/records/records.h"
#include "game/screens/world.h"
#include "game/settings/config.h"
#include "game/settings/language_choice.h"
#include "game/settings/player_choices.h"
#include "support/temp_dir.h"
#include "util/random.h"

namespace {

using game_test::Frame;
using game_test::HeldKeys;
using game_test::Tap;

const std::string kReferenceDir = ZARVOK_TEST_DATA_DIR "/screens/";

class DefaultScreensTest : public testing::Test {
protected:
    // Runs the shipped configuration and resource scripts once a process,
    // in the language the process's locale chooses.
    static void SetUpTestSuite() {
        static bool loaded = false;
        if (loaded) {
            return;
        }
        loaded = true;
        static TempDir logDir;
        util::Logger::GetInstance().SetLogFile(logDir.File("zarvok.log"));
        // As the game starts from the repository's root.
        std::filesystem::current_path(ZARVOK_SOURCE_DIR);
        ResetGameConfig();
        // As main does: the scripts attach their interfaces to the screens.
        DeclareScreens();
        LoadGameConfig();
        language_ = kLanguage;
        // As main does: the resource script attaches its interfaces to the
        // screens by name.
        DeclareScreens();
        LoadGameResources();
    }
    void SetUp() override {
        ResetGameConfig();
        kBaseBulletNumber = 16;
        InputManager::GetInstance().ResetAll();
        util::SeedRandom(11u);
        ASSERT_TRUE(target_.create(760, 520));
    }
    void TearDown() override { ResetGameConfig(); }

    // Draws the world as the main loop does and compares the picture with the
    // reference `name`.png, or writes it there when ZARVOK_WRITE_SCREENS names
    // a folder.
    void ExpectScreen(World& world, const std::string& name) {
        target_.clear(sf::Color(0, 0, 0, 255));
        world.Draw(target_);
        target_.display();
        const sf::Image shown = target_.getTexture().copyToImage();
        if (const char* write = std::getenv("ZARVOK_WRITE_SCREENS")) {
            ASSERT_TRUE(shown.saveToFile(std::string(write) + "/" + name + ".png"));
            return;
        }
        sf::Image reference;
        ASSERT_TRUE(reference.loadFromFile(kReferenceDir + name + ".png"));
        ASSERT_EQ(reference.getSize(), shown.getSize());
        int differing = 0;
        for (unsigned y = 0; y < shown.getSize().y; ++y) {
            for (unsigned x = 0; x < shown.getSize().x; ++x) {
                differing += shown.getPixel(x, y) != reference.getPixel(x, y);
            }
        }
        if (differing != 0) {
            const std::string saved = testing::TempDir() + "zarvok_screen_" + name + ".png";
            shown.saveToFile(saved);
            ADD_FAILURE() << name << ": " << differing << " pixels differ; the picture drawn is "
                          << saved;
        }
    }

    // The interfaces the resource script attaches go with each world; a test
    // after the first in this process builds them again, as a new run would.
    static void AttachInterfacesAnew() {
        ScreenRoots::GetInstance().Clear();
        DeclareScreens();
        LoadGameResources();
    }

    sf::RenderTexture target_;
    game_test::LogCapture log_;
    // The language the scripts were run in.
    static std::string language_;
};

std::string DefaultScreensTest::language_;

TEST_F(DefaultScreensTest, TitlePlayAndFailScreensLookAsTheyAlwaysHave) {
    if (language_ != "zh") {
        GTEST_SKIP() << "the locale chooses " << language_
                     << "; these pictures are of the game with no language chosen";
    }
    World world;
    HeldKeys keys;
    for (int i = 0; i < 3; ++i) {
        Frame(world, 0.05f);
    }
    ExpectScreen(world, "title");

    Frame(world, 0.05f, Tap(sf::Keyboard::Space));
    ASSERT_EQ(world.GetScreen(), Screen::Play);
    keys.Set({sf::Keyboard::Left, sf::Keyboard::Up});
    for (int i = 0; i < 8; ++i) {
        Frame(world, 0.05f);
    }
    keys.Set({});
    while (world.GetRound().GetTime() < 2.5f) {
        Frame(world, 0.05f);
    }
    ASSERT_EQ(world.GetScreen(), Screen::Play) << "a bullet ended the round early";
    ASSERT_FALSE(world.GetRound().Bullets().empty());
    ExpectScreen(world, "play");

    world.GetRound().AddBulletForTest(world.GetRound().GetPlayer().GetPosition(),
                                      sf::Vector2f(0, 0));
    Frame(world, 0.05f);
    ASSERT_EQ(world.GetScreen(), Screen::Fail);
    for (int i = 0; i < 4; ++i) {
        Frame(world, 0.05f);
    }
    ExpectScreen(world, "fail");
}

// The title screen with the shipped interface in English, as a player whose
// locale is English sees it (the test screens.english_title runs this
// program with LANG=en_GB.UTF-8; under another locale it is skipped).
class EnglishScreensTest : public DefaultScreensTest {};

TEST_F(EnglishScreensTest, TitleScreenInEnglish) {
    if (language_ != "en") {
        GTEST_SKIP() << "the locale chooses " << (language_.empty() ? "none" : language_)
                     << "; run with LANG=en_GB.UTF-8 (the test screens.english_title does)";
    }
    World world;
    for (int i = 0; i < 3; ++i) {
        Frame(world, 0.05f);
    }
    ExpectScreen(world, "title_en");
}

// The Options screen, opened from the title screen with O: the first row
// focused, then a key awaited on the row of the start key.
TEST_F(DefaultScreensTest, OptionsScreen) {
    World world;
    Frame(world, 0.05f);
    Frame(world, 0.05f, Tap(sf::Keyboard::O));
    ASSERT_EQ(world.GetScreen(), Screen::Options);
    Frame(world, 0.05f);
    ExpectScreen(world, "options");
    for (int i = 0; i < static_cast<int>(OptionsScreen::Row::KeyStart); ++i) {
        Frame(world, 0.05f, Tap(sf::Keyboard::Down));
    }
    Frame(world, 0.05f, Tap(sf::Keyboard::Enter));
    ASSERT_TRUE(world.GetOptionsScreen().IsAwaitingKey());
    ExpectScreen(world, "options_key");
    Frame(world, 0.05f, Tap(sf::Keyboard::Backspace));
    Frame(world, 0.05f, Tap(sf::Keyboard::Backspace));
    EXPECT_EQ(world.GetScreen(), Screen::Title);
}

// The Language row switches the Options and Scores screens' words at once:
// Chinese, the shipped resource script's words in the words' own font, then
// English again, the words they always had.
TEST_F(DefaultScreensTest, OptionsAndScoresScreensFollowTheLanguageChosen) {
    if (language_ != "zh") {
        GTEST_SKIP() << "the locale chooses " << language_
                     << "; these pictures are of the game with no language chosen";
    }
    AttachInterfacesAnew();
    TempDir dir;
    ASSERT_TRUE(GameSaveStore().Open(dir.File("saves/language.save")));
    TopResult round;
    round.time = 12.25;
    round.packets = 3;
    round.maxBullets = 21;
    round.date = "2026-12-01 20:15";
    Records merged;
    RoundMarks marks;
    std::string problem;
    ASSERT_TRUE(CommitRounds(GameSaveStore(), {round}, merged, marks, problem)) << problem;
    StringManager& strings = StringManager::GetInstance();
    const auto chinese = [&strings](const char* key) {
        return strings.GetString(std::string(key) + ".zh").getString();
    };
    {
        World world;
        // Opens the Options screen from the title screen and steps the
        // Language row once to the right.
        const auto nextLanguage = [&world] {
            Frame(world, 0.05f, Tap(sf::Keyboard::O));
            ASSERT_EQ(world.GetScreen(), Screen::Options);
            for (int i = 0; i < static_cast<int>(OptionsScreen::Row::Language); ++i) {
                Frame(world, 0.05f, Tap(sf::Keyboard::Down));
            }
            Frame(world, 0.05f, Tap(sf::Keyboard::Right));
            Frame(world, 0.05f);
        };
        const auto openScores = [&world] {
            Frame(world, 0.05f, Tap(sf::Keyboard::BackSpace));
            ASSERT_EQ(world.GetScreen(), Screen::Title);
            Frame(world, 0.05f, Tap(sf::Keyboard::H));
            ASSERT_EQ(world.GetScreen(), Screen::Scores);
            Frame(world, 0.05f);
        };
        Frame(world, 0.05f);
        nextLanguage();
        ASSERT_EQ(Choices().language, LanguageChoice::Chinese);
        ExpectScreen(world, "options_zh");
        const OptionsScreen& options = world.GetOptionsScreen();
        EXPECT_EQ(options.TitleText().getString(), chinese("zarvok.optionsTitle"));
        EXPECT_EQ(options.TitleText().getFont(), &FontManager::GetInstance().GetFont("words24"));
        EXPECT_EQ(options.LabelText(OptionsScreen::Row::Language).getString(),
                  chinese("zarvok.optionsLanguage"));
        EXPECT_EQ(options.ValueText(OptionsScreen::Row::Language).getString(),
                  chinese("zarvok.optionsChinese"));
        EXPECT_EQ(options.ValueText(OptionsScreen::Row::MusicVolume).getFont(),
                  &FontManager::GetInstance().GetFont("words16"));
        openScores();
        ExpectScreen(world, "scores_zh");
        const ScoresScreen& scores = world.GetScoresScreen();
        EXPECT_EQ(scores.HeadingText().getString(), chinese("zarvok.scoresHeading"));
        EXPECT_EQ(scores.TimeText(0).getString(),
                  WithNumber(chinese("zarvok.scoresSeconds"), "12.25"));
        EXPECT_EQ(scores.HintText().getFont(), &FontManager::GetInstance().GetFont("words16"));

        Frame(world, 0.05f, Tap(sf::Keyboard::BackSpace));
        nextLanguage();
        ASSERT_EQ(Choices().language, LanguageChoice::English);
        world.Draw(target_);
        EXPECT_EQ(options.TitleText().getString(), sf::String("Options"));
        EXPECT_EQ(options.ValueText(OptionsScreen::Row::Language).getString(),
                  sf::String("English"));
        openScores();
        world.Draw(target_);
        EXPECT_EQ(scores.HeadingText().getString(), sf::String("Scores"));
        EXPECT_EQ(scores.RowsShown(), std::vector<std::string>{"1 12.25 s 3 21 2026-12-01 20:15"});
    }
    Choices() = PlayerChoices();
    SetLanguageInUse(language_);
    GameSaveStore().Open("", "no store in tests");
}

// The Scores screen over a table of fixed rounds, and the title screen that
// leads to it once rounds are kept.
TEST_F(DefaultScreensTest, ScoresScreenShowsTheTable) {
    AttachInterfacesAnew();
    TempDir dir;
    ASSERT_TRUE(GameSaveStore().Open(dir.File("saves/scores.save")));
    std::vector<TopResult> rounds;
    const struct {
        double time;
        int packets;
        int maxBullets;
        const char* date;
    } played[] = {
        {12.25, 3, 21, "2026-12-01 20:15"},  {48.5, 11, 64, "2026-12-02 21:40"},
        {7.75, 0, 12, "2026-12-03 19:05"},   {31.0, 6, 40, "2026-12-04 18:30"},
        {31.0, 8, 41, "2026-12-05 22:10"},   {2.5, 0, 5, "2026-12-06 08:00"},
        {19.125, 4, 30, "2026-12-07 12:45"}, {64.75, 15, 90, "2026-12-08 23:59"},
        {5.0, 1, 9, "2026-12-09 07:20"},     {26.5, 5, 33, "2026-12-10 17:00"},
        {1.25, 0, 3, "2026-12-11 06:10"},    {22.0, 2, 28, "2026-12-12 16:35"},
    };
    for (const auto& round : played) {
        TopResult result;
        result.time = round.time;
        result.packets = round.packets;
        result.maxBullets = round.maxBullets;
        result.date = round.date;
        rounds.push_back(result);
    }
    Records merged;
    RoundMarks marks;
    std::string problem;
    ASSERT_TRUE(CommitRounds(GameSaveStore(), rounds, merged, marks, problem)) << problem;
    {
        World world;
        Frame(world, 0.05f);
        Frame(world, 0.05f, Tap(sf::Keyboard::H));
        ASSERT_EQ(world.GetScreen(), Screen::Scores);
        Frame(world, 0.05f);
        ExpectScreen(world, "scores");
        // Back on the title screen: the best time, and the button to the
        // Scores screen under it.
        Frame(world, 0.05f, Tap(sf::Keyboard::BackSpace));
        ASSERT_EQ(world.GetScreen(), Screen::Title);
        Frame(world, 0.05f);
        ExpectScreen(world, "title_records");
    }
    GameSaveStore().Open("", "no store in tests");
}

// The fail screen of a round that beat the kept best time and entered the
// table, then of one that could not be saved.
TEST_F(DefaultScreensTest, FailScreenMarksWhatARoundBeatOrThatItWasNotSaved) {
    AttachInterfacesAnew();
    TempDir dir;
    const std::string file = dir.File("saves/marks.save");
    ASSERT_TRUE(GameSaveStore().Open(file));
    TopResult earlier;
    earlier.time = 1.5;
    earlier.packets = 0;
    earlier.maxBullets = 4;
    earlier.date = "2026-12-01 20:15";
    Records merged;
    RoundMarks marks;
    std::string problem;
    ASSERT_TRUE(CommitRounds(GameSaveStore(), {earlier}, merged, marks, problem)) << problem;
    {
        World world;
        const auto playUntilHit = [&world] {
            Frame(world, 0.05f, Tap(sf::Keyboard::Space));
            ASSERT_EQ(world.GetScreen(), Screen::Play);
            while (world.GetRound().GetTime() < 2.5f) {
                Frame(world, 0.05f);
            }
            world.GetRound().AddBulletForTest(world.GetRound().GetPlayer().GetPosition(),
                                              sf::Vector2f(0, 0));
            Frame(world, 0.05f);
            ASSERT_EQ(world.GetScreen(), Screen::Fail);
            for (int i = 0; i < 4; ++i) {
                Frame(world, 0.05f);
            }
        };
        playUntilHit();
        ASSERT_EQ(world.GetFailScreen().ShownTopPlace(), 1);
        ExpectScreen(world, "fail_marks");
        // The folder becomes a file: the next round is not saved.
        std::filesystem::remove_all(dir.File("saves"));
        dir.Write("saves", "not a folder");
        util::SeedRandom(11u);
        playUntilHit();
        ASSERT_TRUE(world.GetFailScreen().ShowsNotSaved());
        ExpectScreen(world, "fail_not_saved");
        std::filesystem::remove(dir.File("saves"));
    }
    GameSaveStore().Open("", "no store in tests");
}

// A round a script ended as cleared, with a score: "Cleared!" stands where
// the heading was, the score between the hints, and the interface's line over
// the panel says the round was cleared, not hit. The next round, ended by a
// hit, has the line of a hit again.
TEST_F(DefaultScreensTest, FailScreenOfAClearedRoundWithAScore) {
    AttachInterfacesAnew();
    TempDir dir;
    ASSERT_TRUE(GameSaveStore().Open(dir.File("cleared.save")));
    {
        World world;
        Frame(world, 0.05f, Tap(sf::Keyboard::Space));
        ASSERT_EQ(world.GetScreen(), Screen::Play);
        while (world.GetRound().GetTime() < 2.5f) {
            Frame(world, 0.05f);
        }
        ASSERT_EQ(scripttest::RunLua("Game.SetScore(1250)\nGame.EndRound{cleared = true}"), "");
        for (int i = 0; i < 5; ++i) {
            Frame(world, 0.05f);
        }
        ASSERT_EQ(world.GetScreen(), Screen::Fail);
        ASSERT_TRUE(world.GetFailScreen().ShowsCleared());
        ExpectScreen(world, "fail_cleared_score");

        Frame(world, 0.05f, Tap(sf::Keyboard::Space));
        ASSERT_EQ(world.GetScreen(), Screen::Play);
        while (world.GetRound().GetTime() < 1.0f) {
            Frame(world, 0.05f);
        }
        world.GetRound().AddBulletForTest(world.GetRound().GetPlayer().GetPosition(),
                                          sf::Vector2f(0, 0));
        for (int i = 0; i < 5; ++i) {
            Frame(world, 0.05f);
        }
        ASSERT_EQ(world.GetScreen(), Screen::Fail);
        ASSERT_FALSE(world.GetFailScreen().ShowsCleared());
        ExpectScreen(world, "fail_hit_after_cleared");
    }
    GameSaveStore().Open("", "no store in tests");
}

}  // namespace
