// The game's own words as display texts with keys: their shipped texts, a
// replacement given by a script (a replaced "Paused", every word of the
// Options and Scores screens), the numbers in them, the numbers hidden with
// Game.ShowCounters, and the start-up notice that goes at the first key or
// click and lies under the interfaces.
#include "game/settings/game_texts.h"

#include <functional>
#include <set>
#include <string>

#include <gtest/gtest.h>
#include <SFML/Graphics/RenderTexture.hpp>

#include "engine/audio/music_player.h"
#include "engine/audio/mute.h"
#include "engine/resource_test_support.h"
#include "engine/resources/default_font.h"
#include "engine/resources/font_mgr.h"
#include "engine/resources/string_mgr.h"
#include "engine/script_widget_test_support.h"
#include "engine/ui/screen_roots.h"
#include "engine/ui_test_support.h"
#include "game/app/screen.h"
#include "game/game_test_env.h"
#include "game/screens/hud.h"
#include "game/screens/options_screen.h"
#include "game/screens/scores_screen.h"
#include "game/screens/title_screen.h"
#include "game/screens/world.h"
#include "game/settings/config.h"
#include "game/settings/language.h"
#include "game/settings/language_choice.h"
#include "game/settings/player_choices.h"
#include "util/random.h"

namespace {

using game_test::Frame;
using game_test::Tap;

// Fixture for the game-text tests. Words, fonts, screens and input live in process-wide singletons
// that outlive one test, so SetUp and TearDown put the shared parts back to a known start. The
// render target and log capture are members, so each test gets fresh ones.
class GameTextsTest : public testing::Test {
protected:
    // Each step resets shared state: the test resources, the game configuration, the declared
    // screens, every input flag and the random seed. Creating the 760 x 520 target comes last and
    // is asserted, so a test stops before any render when no target can be made.
    void SetUp() override {
        game_test::LoadTestResources();
        ResetGameConfig();
        DeclareScreens();
        // The trailing slash lets file names be appended straight onto kResDir to form paths
        // inside the test resource directory.
        kResDir = game_test::ResourceDir().Path().string() + "/";
        InputManager::GetInstance().ResetAll();
        // A fixed seed makes every random choice the world makes repeat from run to run, so pixel
        // and text checks do not drift.
        util::SeedRandom(5u);
        // Numbers are switched on before each test because a test may hide them through the script
        // call Game.ShowCounters(false), and the setting is shared.
        ShowGameNumbers(true);
        ASSERT_TRUE(target_.create(760, 520));
    }
    // gtest runs TearDown even after a failed assertion, so numbers, configuration and input
    // return to their defaults for the next test whatever happened here.
    void TearDown() override {
        ShowGameNumbers(true);
        ResetGameConfig();
        InputManager::GetInstance().ResetAll();
    }

    // Works for any type with a Draw taking the render texture. Clearing to black first means any
    // non-black pixel in the result was drawn by `what`. display() must come before reading the
    // texture, and copyToImage returns a CPU-side copy the test can probe.
    template <typename Drawable>
    sf::Image Render(Drawable& what) {
        target_.clear(sf::Color::Black);
        what.Draw(target_);
        target_.display();
        return target_.getTexture().copyToImage();
    }

    // Counts pixels that are not pure black inside `box`. The start is truncated to a whole pixel
    // and the float bound is kept, so a box with top 10.6 and height 2 scans rows 10, 11 and 12.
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
    // The set catches a key shared by two words: insert reports false in .second when the key is
    // already present.
    std::set<std::string> keys;
    for (const GameWord word : kGameWords) {
        const std::string key = GameTextKey(word);
        SCOPED_TRACE(key);
        // rfind with position 0 can only match at the very start, so a result of 0 means the key
        // begins with the prefix.
        EXPECT_EQ(key.rfind("zarvok.", 0), 0u);
        EXPECT_LE(key.size(), 31u) << "longer than a strings file's key";
        EXPECT_TRUE(keys.insert(key).second) << "a key used twice";
        // The string manager keeps texts added by any earlier test in this process. A word whose
        // key is already filled would no longer show its default, so only its key checks run.
        if (StringManager::GetInstance().HasString(key)) {
            continue;  // an earlier test of this process filled it
        }
        // With no script text, the word comes back in the built-in font, at the size GameTextSize
        // gives, and in white.
        const sf::Text text = GameText(word);
        EXPECT_EQ(text.getString(), sf::String(GameTextDefault(word)));
        EXPECT_EQ(text.getFont(), &GetDefaultFont());
        EXPECT_EQ(text.getCharacterSize(), GameTextSize(word));
        EXPECT_EQ(text.getFillColor(), sf::Color::White);
    }
    // "{}" marks where a number goes, as the next test traces through WithNumber.
    EXPECT_EQ(GameTextDefault(GameWord::CounterTime), std::string("Time : {}"));
    EXPECT_EQ(GameTextDefault(GameWord::Paused), std::string("Paused"));
}

// Traced cases: braces are replaced by the number; with no braces the number is appended ("Score "
// + "9" gives "Score 9"); only the first pair is filled, so "{} and {}" keeps its second pair; an
// empty caption yields the number alone.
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
    // Fonts are registered process-wide under a name, so the HasFont check loads this one only
    // once, whichever test reaches it first.
    if (!FontManager::GetInstance().HasFont("texts_latin")) {
        FontManager::GetInstance().LoadFont(restest::kLatinFont, "texts_latin", 20, sf::String());
    }
    // scripttest::RunLua returns an empty string when the script ran without error. Anything else
    // is that error, shown by the failing assertion.
    ASSERT_EQ(scripttest::RunLua("StringManager.AddString('zarvok.paused', 'On hold', "
                                 "'texts_latin', 20)"),
              "");
    // One Frame with Space starts a round, and one with P pauses it. The overlay's texts are read
    // only after the world has drawn once while paused.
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
    // The title's horizontal centre, left plus half the width, must sit within a pixel of 380,
    // half of the 760-pixel width.
    EXPECT_NEAR(bounds.left + bounds.width / 2, 380.0f, 1.0f);
    // The hint was not replaced: the shipped text, naming the keys bound.
    EXPECT_EQ(world.GetPause().GetHintText().getString(),
              sf::String("Press P, SPACE or RETURN to go on - ESCAPE quits"));
}

// Game.ShowCounters(false) hides every number the game draws: the title's
// best time too.
TEST_F(GameTextsTest, HiddenCountersHideTheTitlesBestTime) {
    // 12.5 seconds is shown with two decimals, as "12.50".
    TitleScreen title;
    title.SetBestTime(12.5);
    EXPECT_EQ(title.GetBestTimeText().getString(), sf::String("Best time: 12.50 s"));
    const sf::FloatRect line = title.GetBestTimeText().getGlobalBounds();
    // The box is widened by 2 pixels on every side so anti-aliased edge pixels of the glyphs fall
    // inside it.
    const sf::FloatRect box(line.left - 2, line.top - 2, line.width + 4, line.height + 4);
    target_.clear(sf::Color::Black);
    title.DrawBehind(target_);
    target_.display();
    // More than 50 lit pixels shows the best-time line was really drawn, not just laid out.
    EXPECT_GT(Lit(target_.getTexture().copyToImage(), box), 50);
    // The fixture's TearDown turns numbers back on after this.
    ASSERT_EQ(scripttest::RunLua("Game.ShowCounters(false)"), "");
    target_.clear(sf::Color::Black);
    title.DrawBehind(target_);
    target_.display();
    // The same box must now be completely black, so the line is hidden and nothing else is drawn
    // there.
    EXPECT_EQ(Lit(target_.getTexture().copyToImage(), box), 0);
}

// The notice goes at the first key or click and stays away; the click that
// puts it away reaches the interface as well, and while it shows the
// interface is drawn over it.
TEST_F(GameTextsTest, TheNoticeGoesAtTheFirstKeyOrClickAndLiesUnderInterfaces) {
    // The click case has no events because the click is made through the mouse helpers inside the
    // loop, not as a key event.
    const struct {
        const char* what;
        std::vector<sf::Event> events;
    } cases[] = {
        {"a key", {game_test::KeyEvent(sf::Event::KeyPressed, sf::Keyboard::A)}},
        {"a click", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clearing the roots and declaring the screens again removes the panel attached in the
        // previous case, so each case attaches exactly one.
        ScreenRoots::GetInstance().Clear();
        DeclareScreens();
        World world;
        world.SetStartupNotice(StartupNotice({}, {"something went wrong"}, 760, 520));
        // The panel covers x 20 to 60 and y 300 to 340 in solid green, and a global Lua counter
        // records each click it receives.
        ASSERT_EQ(scripttest::RunLua(R"(
            clicks = 0
            Screens.Attach("title", Panel{left = 20, top = 300, width = 40, height = 40,
                                          fillColor = {0, 200, 0},
                                          onClick = function() clicks = clicks + 1 end}))"),
                  "");
        // (40, 320) lies inside the panel: seeing its exact green while the notice is up shows the
        // interface is drawn over the notice. (300, 300) is outside the panel, so its being lit
        // shows the notice itself is drawn.
        sf::Image shown = Render(world);
        EXPECT_EQ(shown.getPixel(40, 320), sf::Color(0, 200, 0)) << "the notice hides the panel";
        EXPECT_NE(shown.getPixel(300, 300), sf::Color::Black) << "no notice";
        // An idle frame first: the notice must still be up, so only input makes it go.
        Frame(world, 0.05f);
        EXPECT_TRUE(world.GetTitleScreen().ShowsNotice());
        if (c.events.empty()) {
            // The mouse is moved in a frame of its own before press and release, and the following
            // frame delivers the click. A count of 1 shows the click that put the notice away also
            // reached the panel.
            uitest::MoveMouse(40, 320);
            Frame(world, 0.05f);
            uitest::PressLeft();
            uitest::ReleaseLeft();
            Frame(world, 0.05f);
            EXPECT_EQ(scripttest::Number("clicks"), 1);
        } else {
            // Press and release come in separate frames, as a player's key would.
            Frame(world, 0.05f, c.events);
            Frame(world, 0.05f, {game_test::KeyEvent(sf::Event::KeyReleased, sf::Keyboard::A)});
        }
        EXPECT_FALSE(world.GetTitleScreen().ShowsNotice());
        // The key puts the notice away without leaving the title screen.
        EXPECT_EQ(world.GetScreen(), Screen::Title);
        shown = Render(world);
        // With the notice gone, the point outside the panel is black again.
        EXPECT_EQ(shown.getPixel(300, 300), sf::Color::Black) << "the notice still shows";
        // One more frame checks that the notice stays away and does not come back.
        Frame(world, 0.05f);
        EXPECT_FALSE(world.GetTitleScreen().ShowsNotice());
        // Mouse state and the attached panel are cleared so the next case, and later tests, start
        // without them.
        uitest::ResetInput();
        ScreenRoots::GetInstance().Clear();
        DeclareScreens();
    }
}

// A window that is in full screen or not, as the test says.
class FixedDisplay : public OptionsHost {
public:
    bool IsFullScreen() const override { return fullScreen; }
    void SetFullScreen(bool value) override { fullScreen = value; }
    bool ForgetChoices() override { return false; }
    bool fullScreen = false;
};

// The Options and Scores screens as the game makes them, and what they are
// shown.
struct WordScreens {
    OptionsScreen options;
    ScoresScreen scores;
    FailScreen fail;
    FixedDisplay display;
    // Stays null until readIn points it at the fixture's target. Every Draw helper below
    // dereferences it.
    sf::RenderTexture* target = nullptr;

    // The Options screen drawn with the focus moved down to `row`, the row's
    // key awaited when `awaitKey`.
    void DrawOptionsAt(OptionsRow row, bool awaitKey = false) {
        // The loop treats the row's enum value as the number of Down presses from the focus Open
        // leaves. With row value 3, step runs three times, so the enum order must match the order
        // of rows on screen.
        options.Open();
        // One frame as the game loop runs it: feed the tap's events, let the screen update, then
        // end the frame so the next press is seen as new.
        const auto step = [this](sf::Keyboard::Key key) {
            for (const sf::Event& event : Tap(key)) {
                InputManager::GetInstance().OnEvent(event);
            }
            options.Update();
            InputManager::GetInstance().ResetFrame();
        };
        for (int i = 0; i < static_cast<int>(row); ++i) {
            step(sf::Keyboard::Down);
        }
        // Enter on a key row makes the screen wait for a key, which changes that row's value text.
        if (awaitKey) {
            step(sf::Keyboard::Enter);
        }
        target->clear(sf::Color::Black);
        options.Draw(*target);
    }
    // The screen is drawn before the text is read, so the returned copy has the string and font of
    // a frame actually shown.
    sf::Text Label(OptionsRow row) {
        DrawOptionsAt(row);
        return options.LabelText(row);
    }
    // `choose` changes a setting before drawing, so the value text reflects it. readIn undoes the
    // change afterwards.
    sf::Text Value(OptionsRow row, const std::function<void()>& choose = nullptr) {
        if (choose) {
            choose();
        }
        DrawOptionsAt(row);
        return options.ValueText(row);
    }
    // The Scores screen drawn over two rounds played, the best in the table,
    // or over none; `scored`, of a folder whose scripts keep scores.
    void DrawScores(bool rounds = true, bool scored = false) {
        // With rounds, the table has one best result. The expected texts "12.25 s" and "Rounds
        // played: 2      Most packets: 3" come from these numbers. `scored` adds the Score column
        // read as heading 5.
        Records records;
        records.scored = scored;
        if (rounds) {
            records.rounds = 2;
            records.mostPackets = 3;
            TopResult best;
            best.time = 12.25;
            best.packets = 3;
            best.maxBullets = 21;
            best.date = "2026-12-01 20:15";
            records.top.push_back(best);
        }
        // DrawButton is called as well, because the button's label is one of the words read.
        scores.Show(records);
        target->clear(sf::Color::Black);
        scores.Draw(*target);
        scores.DrawButton(*target);
    }
};

// Every word of the Options and Scores screens: its key, its shipped English
// (the words the screens always drew), and what the screen draws of it; then
// a resource script's text under each key, which the screens made after it
// draw in the script's characters, font and size.
TEST_F(GameTextsTest, TheOptionsAndScoresWordsAreGameWordsAScriptReplaces) {
    using Row = OptionsRow;
    using W = GameWord;
    using Read = std::function<sf::Text(WordScreens&)>;
    // label and value wrap a row into a Read, so each case can hold one uniform callable.
    const auto label = [](Row row) { return Read([row](WordScreens& s) { return s.Label(row); }); };
    const auto value = [](Row row, std::function<void()> choose = nullptr) {
        return Read([row, choose](WordScreens& s) { return s.Value(row, choose); });
    };
    // size and language give setters meant to be passed as `choose`, applied to the shared player
    // choices just before the draw.
    const auto size = [](WindowSize chosen) { return [chosen] { Choices().windowSize = chosen; }; };
    const auto language = [](LanguageChoice chosen) {
        return [chosen] { Choices().language = chosen; };
    };
    // Each read draws the table with two rounds first, then copies out the text the selector
    // points at.
    const auto scores = [](std::function<const sf::Text&(const ScoresScreen&)> text) {
        return Read([text](WordScreens& s) {
            s.DrawScores();
            return text(s.scores);
        });
    };
    // `drawn` is null where the screen draws the English unchanged. Otherwise it is the English
    // with its number filled in: "{} / 10" with music volume 70 becomes "7 / 10".
    const struct {
        GameWord word;
        const char* key;
        const char* english;
        const char* drawn;  // as the screen draws it, when not the English itself
        Read read;
    } cases[] = {
        {W::OptionsTitle, "zarvok.optionsTitle", "Options", nullptr,
         [](WordScreens& s) {
             s.DrawOptionsAt(Row::MusicVolume);
             return s.options.TitleText();
         }},
        {W::OptionsHint, "zarvok.optionsHint",
         "Up and Down choose, Left and Right change, Return switches or changes a key; "
         "Backspace or O goes back",
         nullptr,
         [](WordScreens& s) {
             s.DrawOptionsAt(Row::MusicVolume);
             return s.options.HintText();
         }},
        {W::OptionsMusicVolume, "zarvok.optionsMusicVolume", "Music volume", nullptr,
         label(Row::MusicVolume)},
        {W::OptionsEffectsVolume, "zarvok.optionsEffectsVolume", "Effects volume", nullptr,
         label(Row::EffectsVolume)},
        {W::OptionsMuteAll, "zarvok.optionsMuteAll", "Mute all sound", nullptr, label(Row::Mute)},
        {W::OptionsDisplay, "zarvok.optionsDisplay", "Display", nullptr, label(Row::Display)},
        {W::OptionsWindowSize, "zarvok.optionsWindowSize", "Window size", nullptr,
         label(Row::WindowSize)},
        {W::OptionsFrameCap, "zarvok.optionsFrameCap", "Frame cap", nullptr, label(Row::FrameCap)},
        {W::OptionsLanguage, "zarvok.optionsLanguage", "Language", nullptr, label(Row::Language)},
        {W::OptionsLargeText, "zarvok.optionsLargeText", "Large text", nullptr,
         label(Row::LargeText)},
        {W::OptionsReducedMotion, "zarvok.optionsReducedMotion", "Reduced motion", nullptr,
         label(Row::ReducedMotion)},
        {W::OptionsClearCounters, "zarvok.optionsClearCounters", "Clear counters", nullptr,
         label(Row::ClearCounters)},
        {W::OptionsStartWave, "zarvok.optionsStartWave", "Start at wave", nullptr,
         label(Row::StartWave)},
        {W::OptionsKeyUp, "zarvok.optionsKeyUp", "Move up", nullptr, label(Row::KeyUp)},
        {W::OptionsKeyDown, "zarvok.optionsKeyDown", "Move down", nullptr, label(Row::KeyDown)},
        {W::OptionsKeyLeft, "zarvok.optionsKeyLeft", "Move left", nullptr, label(Row::KeyLeft)},
        {W::OptionsKeyRight, "zarvok.optionsKeyRight", "Move right", nullptr, label(Row::KeyRight)},
        {W::OptionsKeyStart, "zarvok.optionsKeyStart", "Start a round", nullptr,
         label(Row::KeyStart)},
        {W::OptionsKeyPause, "zarvok.optionsKeyPause", "Pause", nullptr, label(Row::KeyPause)},
        {W::OptionsKeyMute, "zarvok.optionsKeyMute", "Mute", nullptr, label(Row::KeyMute)},
        {W::OptionsDefaults, "zarvok.optionsDefaults", "Reset to defaults", nullptr,
         label(Row::Defaults)},
        {W::OptionsBack, "zarvok.optionsBack", "Back", nullptr, label(Row::Back)},
        {W::OptionsOn, "zarvok.optionsOn", "on", nullptr,
         value(Row::Mute, [] { SetAllMuted(true); })},
        {W::OptionsOff, "zarvok.optionsOff", "off", nullptr, value(Row::LargeText)},
        {W::OptionsWindow, "zarvok.optionsWindow", "window", nullptr, value(Row::Display)},
        {W::OptionsFullScreen, "zarvok.optionsFullScreen", "full screen", nullptr,
         [](WordScreens& s) {
             // The screen asks the installed options host for the display mode, so the fake host's
             // flag selects "full screen".
             s.display.fullScreen = true;
             return s.Value(Row::Display);
         }},
        {W::OptionsTenths, "zarvok.optionsTenths", "{} / 10", "7 / 10",
         value(Row::MusicVolume, [] { MusicPlayer::GetInstance().SetVolume(70.0f); })},
        {W::OptionsPerSecond, "zarvok.optionsPerSecond", "{} a second", "120 a second",
         value(Row::FrameCap, [] { kFrameLimit = 120; })},
        {W::OptionsFrameCapOff, "zarvok.optionsFrameCapOff", "off", nullptr,
         value(Row::FrameCap, [] { kFrameLimit = 0; })},
        {W::OptionsSizeConfigured, "zarvok.optionsSizeConfigured", "as configured", nullptr,
         value(Row::WindowSize)},
        {W::OptionsSizeOneAndHalf, "zarvok.optionsSizeOneAndHalf", "1.5 times", nullptr,
         value(Row::WindowSize, size(WindowSize::OneAndAHalf))},
        {W::OptionsSizeTwice, "zarvok.optionsSizeTwice", "twice", nullptr,
         value(Row::WindowSize, size(WindowSize::Double))},
        {W::OptionsSizeLargest, "zarvok.optionsSizeLargest", "largest that fits", nullptr,
         value(Row::WindowSize, size(WindowSize::Largest))},
        {W::OptionsAsLocale, "zarvok.optionsAsLocale", "as the locale", nullptr,
         value(Row::Language)},
        {W::OptionsChinese, "zarvok.optionsChinese", "Chinese", nullptr,
         value(Row::Language, language(LanguageChoice::Chinese))},
        {W::OptionsEnglish, "zarvok.optionsEnglish", "English", nullptr,
         value(Row::Language, language(LanguageChoice::English))},
        {W::OptionsFirstWave, "zarvok.optionsFirstWave", "{} (a full round)", "1 (a full round)",
         value(Row::StartWave)},
        {W::OptionsPracticeWave, "zarvok.optionsPracticeWave", "{} (practice, not recorded)",
         "3 (practice, not recorded)", value(Row::StartWave, [] { Choices().startWave = 3; })},
        {W::OptionsDefaultsNote, "zarvok.optionsDefaultsNote", "every choice but the sound",
         nullptr, value(Row::Defaults)},
        {W::OptionsPressKey, "zarvok.optionsPressKey", "press a key; Backspace keeps these",
         nullptr,
         [](WordScreens& s) {
             // Focus on the pause-key row with Enter pressed: the row then awaits a key and shows
             // the prompt in place of the bound keys.
             s.DrawOptionsAt(Row::KeyPause, true);
             return s.options.ValueText(Row::KeyPause);
         }},
        {W::ScoresHeading, "zarvok.scoresHeading", "Scores", nullptr,
         scores([](const ScoresScreen& s) -> const sf::Text& { return s.HeadingText(); })},
        {W::ScoresPlace, "zarvok.scoresPlace", "#", nullptr,
         scores([](const ScoresScreen& s) -> const sf::Text& { return s.ColumnHeading(0); })},
        {W::ScoresTime, "zarvok.scoresTime", "Time", nullptr,
         scores([](const ScoresScreen& s) -> const sf::Text& { return s.ColumnHeading(1); })},
        {W::ScoresPackets, "zarvok.scoresPackets", "Packets", nullptr,
         scores([](const ScoresScreen& s) -> const sf::Text& { return s.ColumnHeading(2); })},
        {W::ScoresBullets, "zarvok.scoresBullets", "Most bullets", nullptr,
         scores([](const ScoresScreen& s) -> const sf::Text& { return s.ColumnHeading(3); })},
        {W::ScoresDate, "zarvok.scoresDate", "Date", nullptr,
         scores([](const ScoresScreen& s) -> const sf::Text& { return s.ColumnHeading(4); })},
        {W::ScoresSeconds, "zarvok.scoresSeconds", "{} s", "12.25 s",
         scores([](const ScoresScreen& s) -> const sf::Text& { return s.TimeText(0); })},
        {W::ScoresEmpty, "zarvok.scoresEmpty", "No rounds yet", nullptr,
         [](WordScreens& s) {
             // With no rounds, the screen shows its empty-table line in place of the rows.
             s.DrawScores(false);
             return s.scores.EmptyText();
         }},
        {W::ScoresSummary, "zarvok.scoresSummary", "Rounds played: {}      Most packets: {}",
         "Rounds played: 2      Most packets: 3",
         scores([](const ScoresScreen& s) -> const sf::Text& { return s.SummaryText(); })},
        {W::ScoresHint, "zarvok.scoresHint",
         "H or Backspace: back     Space or Return: play     Escape: quit", nullptr,
         scores([](const ScoresScreen& s) -> const sf::Text& { return s.HintText(); })},
        {W::ScoresButton, "zarvok.scoresButton", "Scores (H)", nullptr,
         scores([](const ScoresScreen& s) -> const sf::Text& { return s.ButtonText(); })},
        {W::Cleared, "zarvok.cleared", "Cleared!", nullptr,
         [](WordScreens& s) {
             s.fail.SetCleared(true);
             return s.fail.GetClearedText();
         }},
        {W::Score, "zarvok.score", "Score", nullptr,
         [](WordScreens& s) {
             // Only a scored record set has a sixth column, so heading index 5 exists only here.
             s.DrawScores(true, true);
             return s.scores.ColumnHeading(5);
         }},
    };
    // Installs the fake display host and the target, reads the word, then undoes everything any
    // case may have changed: host, full-screen flag, choices, mute, music volume and frame cap.
    // Without this, a "1.5 times" case would leave its window size for the next case's expected
    // text.
    const auto readIn = [this](WordScreens& screens, const auto& c) {
        OptionsHost* const previous = InstallOptionsHost(&screens.display);
        screens.target = &target_;
        const sf::Text text = c.read(screens);
        // Back to the defaults for the next word.
        InstallOptionsHost(previous);
        screens.display.fullScreen = false;
        Choices() = PlayerChoices();
        SetAllMuted(false);
        MusicPlayer::GetInstance().SetVolume(MusicPlayer::kDefaultVolume);
        // 60 is the frame cap every case starts from; the frame-cap cases set their own value
        // through `choose`.
        kFrameLimit = 60;
        return text;
    };
    kFrameLimit = 60;
    {
        // The block ends this set of screens before the script adds texts, so the replaced set
        // below is made only after the texts exist.
        WordScreens shipped;
        for (const auto& c : cases) {
            SCOPED_TRACE(c.key);
            EXPECT_EQ(GameTextKey(c.word), std::string(c.key));
            EXPECT_EQ(GameTextDefault(c.word), std::string(c.english));
            const sf::Text text = readIn(shipped, c);
            EXPECT_EQ(text.getString(), sf::String(c.drawn != nullptr ? c.drawn : c.english));
            EXPECT_EQ(text.getFont(), &GetDefaultFont());
        }
    }
    if (!FontManager::GetInstance().HasFont("texts_latin")) {
        FontManager::GetInstance().LoadFont(restest::kLatinFont, "texts_latin", 20, sf::String());
    }
    std::string script;
    // One AddString line per word, each text prefixed with "~ ". For the key zarvok.optionsTenths,
    // '~ {} / 10' is drawn as "~ 7 / 10", so filled numbers still follow the replaced text.
    for (const auto& c : cases) {
        script += std::string("StringManager.AddString('") + c.key + "', '~ " + c.english +
                  "', 'texts_latin', 20)\n";
    }
    ASSERT_EQ(scripttest::RunLua(script), "");
    // Made after the script ran, so these screens meet the replaced texts from their first draw.
    WordScreens replaced;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        const sf::Text text = readIn(replaced, c);
        EXPECT_EQ(text.getString(),
                  sf::String(std::string("~ ") + (c.drawn != nullptr ? c.drawn : c.english)));
        EXPECT_EQ(text.getFont(), &FontManager::GetInstance().GetFont("texts_latin"));
        EXPECT_EQ(text.getCharacterSize(), 20u);
    }
}

// The shipped resource script adds each word's Chinese under its key with
// ".zh": drawn once the player chose Chinese (on the Options screen or by
// the locale), never where Chinese is only the language of a game with none
// chosen, whose words stay as they always were. The screens follow a change
// at once.
TEST_F(GameTextsTest, ChineseWordsShowWhenThePlayerChoseChinese) {
    // A Chinese text under the word's key plus ".zh", given nil in place of a font and size 32.
    ASSERT_EQ(scripttest::RunLua("StringManager.AddString('zarvok.paused.zh', 'Zanting', nil, 32)"),
              "");
    // The configured language is saved so it can be restored at the end, because kLanguage is
    // shared by later tests.
    const std::string savedLanguage = kLanguage;
    // The configuration now names zh. NoteConfiguredLanguage records that, yet with no choice
    // made, Chinese words should show only when the environment's locale also says zh.
    kLanguage = "zh";
    NoteConfiguredLanguage();
    // The expected Configured case depends on the machine running the test, so it is computed
    // rather than fixed.
    const bool localeChinese = LanguageOfEnvironment() == "zh";
    const struct {
        LanguageChoice choice;
        const char* paused;
    } cases[] = {
        {LanguageChoice::Configured, localeChinese ? "Zanting" : "Paused"},
        {LanguageChoice::Chinese, "Zanting"},
        {LanguageChoice::English, "Paused"},
    };
    World world;
    Frame(world, 0.01f, Tap(sf::Keyboard::Space));
    Frame(world, 0.01f, Tap(sf::Keyboard::P));
    ASSERT_TRUE(world.IsPaused());
    // Each choice is applied to the same world without re-creating it. GameText and the already
    // open pause overlay must both follow at once.
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.choice));
        Choices().language = c.choice;
        UseLanguage(LanguageFor(c.choice));
        EXPECT_EQ(GameText(GameWord::Paused).getString(), sf::String(c.paused));
        target_.clear(sf::Color::Black);
        world.Draw(target_);
        EXPECT_EQ(world.GetPause().GetTitleText().getString(), sf::String(c.paused));
    }
    // Choices, the language in use and the noted configured language go back to how they were, so
    // later tests see English and the default choices.
    Choices() = PlayerChoices();
    SetLanguageInUse(savedLanguage);
    NoteConfiguredLanguage();
}

}  // namespace
