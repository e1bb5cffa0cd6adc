/*
 * Runs PlayerSettings against a real SaveStore file to check that the player's sound, display, key
 * and Options choices are read back at start, written by later updates, refused with a message
 * when unreadable and dropped by ForgetChoices. Each run keeps the game's order: a PlayerSettings
 * built on an opened store, then RestoreSound and/or RestoreDisplay, then StartedFullScreen with
 * the starting mode, then one Frame per main-loop step. Much of the state is process-wide: the
 * music, sound and input singletons, the listener volume, mute, key bindings, Choices() and the
 * globals kFrameLimit, kFullscreen and kLanguage. The fixture and the tests put that state back
 * themselves.
 */
#include "game/settings/player_settings.h"

#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <SFML/Audio/Listener.hpp>

#include "engine/audio/music_player.h"
#include "engine/audio/mute.h"
#include "engine/audio/sound_mgr.h"
#include "engine/input/input_mgr.h"
#include "engine/script_widget_test_support.h"
#include "game/game_test_env.h"
#include "game/settings/config.h"
#include "game/settings/player_choices.h"
#include "support/temp_dir.h"

namespace {

using scripttest::Messages;

class PlayerSettingsTest : public testing::Test {
protected:
    // Input state is cleared first, so taps left by an earlier test cannot reach this test's first
    // Frame.
    void SetUp() override { InputManager::GetInstance().ResetAll(); }
    // TearDown runs even when an assertion ends a test early, so the volumes, mute, bindings and
    // Choices() are back at their defaults for the next test.
    void TearDown() override {
        MusicPlayer::GetInstance().SetVolume(MusicPlayer::kDefaultVolume);
        SoundManager::GetInstance().SetEffectsVolume(SoundManager::kMaxVolume);
        sf::Listener::setGlobalVolume(100.0f);
        SetAllMuted(false);
        ResetKeyBindings();
        Choices() = PlayerChoices();
        InputManager::GetInstance().ResetAll();
    }

    // One frame with `events`, as the main loop runs the settings.
    static void Frame(PlayerSettings& settings, bool fullScreen,
                      const std::vector<sf::Event>& events = {}) {
        // Events reach the input manager before Update, so the settings see this frame's keys,
        // such as the M that toggles mute; ResetFrame then closes the frame before the next call.
        for (const sf::Event& event : events) {
            InputManager::GetInstance().OnEvent(event);
        }
        // `fullScreen` is the window's current mode; a mode that differs from the one given to
        // StartedFullScreen is kept as the player's F11 choice, as false followed by true shows
        // below.
        settings.Update(fullScreen);
        InputManager::GetInstance().ResetFrame();
    }

    // Each test's save files live in this temporary folder, so no test reads another test's file.
    TempDir dir_;
};

// Changed in one run, by M, by the volumes and by F11; back in the next.
TEST_F(PlayerSettingsTest, ChoicesAreKeptBetweenRuns) {
    const std::string file = dir_.File("settings.save");
    {
        SaveStore store;
        ASSERT_TRUE(store.Open(file));
        PlayerSettings settings(store);
        settings.RestoreSound();
        EXPECT_FALSE(settings.IsMuted());
        EXPECT_FALSE(settings.KeptFullScreen().has_value());
        // The start is recorded as windowed, so the later Frame with `true` reads as a switch made
        // by F11 and is kept.
        settings.StartedFullScreen(false);
        // Muting works through the listener, whose global volume drops to 0.
        Frame(settings, false, game_test::Tap(sf::Keyboard::M));
        EXPECT_TRUE(settings.IsMuted());
        EXPECT_FLOAT_EQ(sf::Listener::getGlobalVolume(), 0.0f);
        // Volumes set straight on the singletons are noticed by the next Update and stored, as the
        // second run reads them back.
        MusicPlayer::GetInstance().SetVolume(30.0f);
        SoundManager::GetInstance().SetEffectsVolume(60.0f);
        Frame(settings, true);
        MusicPlayer::GetInstance().SetVolume(0.0f);  // the music switched off
        // This Update stores the volume 0, while zarvok.musicLevel keeps 30, the level the music
        // had before it was switched off.
        Frame(settings, true);
    }
    // The singletons go back to their defaults before the second run, so the values checked below
    // can only come from the file.
    MusicPlayer::GetInstance().SetVolume(MusicPlayer::kDefaultVolume);
    SoundManager::GetInstance().SetEffectsVolume(SoundManager::kMaxVolume);
    sf::Listener::setGlobalVolume(100.0f);

    // A new store opens the same file; the first store was closed at the end of the block above.
    SaveStore store;
    ASSERT_TRUE(store.Open(file));
    EXPECT_EQ(std::get<double>(*store.Get("zarvok.musicLevel")), 30.0);
    PlayerSettings settings(store);
    settings.RestoreSound();
    EXPECT_TRUE(settings.IsMuted());
    EXPECT_FLOAT_EQ(sf::Listener::getGlobalVolume(), 0.0f);
    // KeptFullScreen gives the F11 choice of the last run, and it is there before
    // StartedFullScreen is told the mode.
    EXPECT_EQ(settings.KeptFullScreen(), std::optional<bool>(true));
    settings.StartedFullScreen(true);
    EXPECT_FLOAT_EQ(MusicPlayer::GetInstance().GetVolume(), 0.0f);
    EXPECT_FLOAT_EQ(SoundManager::GetInstance().GetEffectsVolume(), 60.0f);
    // M again unmutes, and that is kept too.
    Frame(settings, true, game_test::Tap(sf::Keyboard::M));
    EXPECT_FALSE(settings.IsMuted());
    EXPECT_FLOAT_EQ(sf::Listener::getGlobalVolume(), 100.0f);
    // Unmuting is written as false rather than removed from the store.
    EXPECT_EQ(std::get<bool>(*store.Get("zarvok.muted")), false);
}

TEST_F(PlayerSettingsTest, UnreadableSettingsAreToldAndLeftOut) {
    const std::string file = dir_.File("odd.save");
    SaveStore store;
    ASSERT_TRUE(store.Open(file));
    std::string problem;
    // Each value is wrong in its own way: text for a number, a number for a flag, an effects
    // volume above the maximum, and a level too large for any float.
    ASSERT_TRUE(store.Set("zarvok.musicVolume", std::string("loud"), problem));
    ASSERT_TRUE(store.Set("zarvok.muted", 1.0, problem));
    ASSERT_TRUE(store.Set("zarvok.soundVolume", 250.0, problem));
    ASSERT_TRUE(store.Set("zarvok.musicLevel", 1e300, problem));  // beyond any float
    // Messages gathers the reports made from here on, so it has to exist before the settings are
    // built and restored.
    Messages messages;
    PlayerSettings settings(store);
    settings.RestoreSound();
    // The unreadable volume leaves the music at its default, and a number stored for muted does
    // not mute.
    EXPECT_FLOAT_EQ(MusicPlayer::GetInstance().GetVolume(), MusicPlayer::kDefaultVolume);
    EXPECT_FALSE(settings.IsMuted());
    EXPECT_FLOAT_EQ(SoundManager::GetInstance().GetEffectsVolume(), 100.0f);  // kept within
    EXPECT_TRUE(messages.Has("the setting \"zarvok.musicVolume\" in " + file +
                             " cannot be read (not a number)"))
        << messages.All();
    EXPECT_TRUE(messages.Has("the setting \"zarvok.muted\" in " + file +
                             " cannot be read (not true or false)"))
        << messages.All();
}

// Without a saved-data file nothing is read or written, and M still mutes.
TEST_F(PlayerSettingsTest, WithoutAFileMuteStillWorks) {
    SaveStore store;
    // Opened with an empty path, the store has no file behind it.
    store.Open("", "no store in tests");
    PlayerSettings settings(store);
    settings.RestoreSound();
    Frame(settings, false, game_test::Tap(sf::Keyboard::M));
    EXPECT_TRUE(settings.IsMuted());
    Frame(settings, false, game_test::Tap(sf::Keyboard::M));
    EXPECT_FALSE(settings.IsMuted());
    // Both toggles took effect, yet nothing was put in the store.
    EXPECT_EQ(store.Size(), 0u);
}

// The keys and the frame cap the player chose come back in the next run;
// a value the player's own configuration set and a kept choice overrides is
// named; forgetting the choices goes back to the configuration's.
TEST_F(PlayerSettingsTest, KeysAndFrameCapAreKeptAndForgotten) {
    const std::string file = dir_.File("choices.save");
    // The configuration globals change below and are put back by hand at the end of the test.
    const int savedLimit = kFrameLimit;
    const bool savedFullScreen = kFullscreen;
    {
        SaveStore store;
        ASSERT_TRUE(store.Open(file));
        // 60 is the configured cap at start; a different cap set after RestoreDisplay, 144 below,
        // is kept by the next Update.
        kFrameLimit = 60;
        PlayerSettings settings(store);
        settings.RestoreSound();
        // The first argument is the configuration's path, which the messages name; the last says
        // whether the player's own configuration set the values.
        settings.RestoreDisplay("my/cfg.lua", false, false);
        settings.StartedFullScreen(false);
        // BindKeys changes the global bindings; the next Update writes them by key name, "K" for
        // pause.
        ASSERT_TRUE(BindKeys(Action::Pause, {sf::Keyboard::K}));
        kFrameLimit = 144;
        Frame(settings, true);
        EXPECT_EQ(std::get<std::string>(*store.Get("zarvok.keys.pause")), "K");
        EXPECT_EQ(std::get<double>(*store.Get("zarvok.frameLimit")), 144.0);
        // The new pause key mutes nothing; M still does.
        Frame(settings, true, game_test::Tap(sf::Keyboard::K));
        EXPECT_FALSE(settings.IsMuted());
    }
    // The bindings go back to their defaults, so in each run below K for pause can only come from
    // the file.
    ResetKeyBindings();
    struct Case {
        const char* what;
        bool byPlayer;
        int configured;
        bool told;
    };
    // The kept 144 wins in every case; only a player's configuration with a different value, 30,
    // is told of the override, and one already at 144 draws no message.
    for (const Case c : {Case{"set by the shipped cfg.lua", false, 30, false},
                         Case{"set by the player's cfg.lua", true, 30, true},
                         Case{"set by the player's cfg.lua as kept", true, 144, false}}) {
        SCOPED_TRACE(c.what);
        ResetKeyBindings();
        kFrameLimit = c.configured;
        // kFullscreen starts false in each case, and the kept full screen is applied without a
        // message about it.
        kFullscreen = false;
        SaveStore store;
        ASSERT_TRUE(store.Open(file));
        Messages messages;
        PlayerSettings settings(store);
        settings.RestoreDisplay("my/cfg.lua", false, c.byPlayer);
        EXPECT_EQ(kFrameLimit, 144);
        EXPECT_EQ(KeysOf(Action::Pause), (std::vector<int>{sf::Keyboard::K}));
        EXPECT_EQ(messages.Has("kFrameLimit in your configuration my/cfg.lua is overridden by "
                               "the choice made in the game (144 a second); Options, Reset to "
                               "defaults goes back to it"),
                  c.told)
            << messages.All();
        EXPECT_FALSE(messages.Has("kFullscreen")) << messages.All();
    }
    {
        SaveStore store;
        ASSERT_TRUE(store.Open(file));
        // A new run, configured at 30 and windowed, before the choices are forgotten.
        kFrameLimit = 30;
        kFullscreen = false;
        PlayerSettings settings(store);
        settings.RestoreDisplay("my/cfg.lua", false, false);
        EXPECT_TRUE(kFullscreen);  // kept from the first run
        settings.StartedFullScreen(true);
        // The cap goes back to the configured 30 and the keys to their defaults at once; the
        // stored entries leave only at the next Update.
        EXPECT_FALSE(settings.ForgetChoices());
        EXPECT_EQ(kFrameLimit, 30);
        EXPECT_TRUE(KeyBindingsAreDefault());
        Frame(settings, false);
        EXPECT_FALSE(store.Get("zarvok.frameLimit").has_value());
        EXPECT_FALSE(store.Get("zarvok.keys.pause").has_value());
        EXPECT_FALSE(store.Get("zarvok.fullScreen").has_value());
    }
    kFrameLimit = savedLimit;
    kFullscreen = savedFullScreen;
}

TEST_F(PlayerSettingsTest, UnreadableKeysAndFrameCapAreToldAndLeftOut) {
    const std::string file = dir_.File("odd-keys.save");
    const int savedLimit = kFrameLimit;
    SaveStore store;
    ASSERT_TRUE(store.Open(file));
    std::string problem;
    // One unknown name spoils the whole value, a number is no key names, and "Escape" is refused
    // with the same message, so none of the three bindings changes.
    ASSERT_TRUE(store.Set("zarvok.keys.up", std::string("Z Nokey"), problem));
    ASSERT_TRUE(store.Set("zarvok.keys.down", 3.0, problem));
    ASSERT_TRUE(store.Set("zarvok.keys.left", std::string("Escape"), problem));
    // -5 lies outside the accepted 0 to 10000, so the configured 60 stays.
    ASSERT_TRUE(store.Set("zarvok.frameLimit", -5.0, problem));
    kFrameLimit = 60;
    Messages messages;
    PlayerSettings settings(store);
    settings.RestoreDisplay("", false, false);
    EXPECT_TRUE(KeyBindingsAreDefault());
    EXPECT_EQ(kFrameLimit, 60);
    for (const char* key : {"zarvok.keys.up", "zarvok.keys.down", "zarvok.keys.left"}) {
        EXPECT_TRUE(messages.Has("the setting \"" + std::string(key) + "\" in " + file +
                                 " cannot be read (not key names)"))
            << key << messages.All();
    }
    EXPECT_TRUE(messages.Has("the setting \"zarvok.frameLimit\" in " + file +
                             " cannot be read (not a whole frame cap of 0 to 10000)"))
        << messages.All();
    kFrameLimit = savedLimit;
}

// The Options screen's other choices come back in the next run; one at its
// default is not kept, and Reset to defaults forgets them all. A kept
// language wins over the configured one.
TEST_F(PlayerSettingsTest, LanguageSizeWaveAndLooksAreKeptAndForgotten) {
    const std::string file = dir_.File("looks.save");
    // The kept language overrides kLanguage, so the global is saved here and put back at the end.
    const std::string savedLanguage = kLanguage;
    PlayerChoices chosen;
    chosen.language = LanguageChoice::English;
    chosen.windowSize = WindowSize::Double;
    chosen.startWave = 20;
    chosen.reducedMotion = true;
    chosen.clearCounters = true;
    chosen.largeText = true;
    {
        SaveStore store;
        ASSERT_TRUE(store.Open(file));
        // The configured language is zh, so only a kept choice can make it en.
        kLanguage = "zh";
        PlayerSettings settings(store);
        settings.RestoreDisplay("", false, false);
        // A new file holds no choices, and the next Update writes none of the defaults.
        EXPECT_EQ(Choices(), PlayerChoices());
        Frame(settings, false);
        EXPECT_FALSE(store.Get("zarvok.startWave").has_value());
        // Every Options choice moves off its default, and the next Update writes them all.
        Choices() = chosen;
        Frame(settings, false);
        // Each value as text: a string as it is, a number in full, a flag.
        const auto shown = [&store](const char* key) -> std::string {
            const std::optional<SaveStore::Value> value = store.Get(key);
            if (!value) {
                return "(none)";
            }
            if (const auto* text = std::get_if<std::string>(&*value)) {
                return *text;
            }
            if (const auto* number = std::get_if<double>(&*value)) {
                // std::to_string prints six decimals, hence "20.000000" for the wave below.
                return std::to_string(*number);
            }
            if (const auto* flag = std::get_if<bool>(&*value)) {
                return *flag ? "true" : "false";
            }
            return "(table)";
        };
        // The stored forms: English as "en", Double as "2x", the wave as a number and the three
        // looks as flags.
        const struct {
            const char* key;
            std::string value;
        } kept[] = {{"zarvok.language", "en"},         {"zarvok.windowSize", "2x"},
                    {"zarvok.startWave", "20.000000"}, {"zarvok.reducedMotion", "true"},
                    {"zarvok.clearCounters", "true"},  {"zarvok.largeText", "true"}};
        for (const auto& k : kept) {
            EXPECT_EQ(shown(k.key), k.value) << k.key;
        }
    }
    // The choices go back to their defaults, so whatever RestoreDisplay brings must come from the
    // file.
    Choices() = PlayerChoices();
    SaveStore store;
    ASSERT_TRUE(store.Open(file));
    kLanguage = "zh";
    PlayerSettings settings(store);
    settings.RestoreDisplay("", false, false);
    EXPECT_EQ(Choices(), chosen);
    // The kept language replaces kLanguage, while ConfiguredLanguage still reports the zh that the
    // configuration set.
    EXPECT_EQ(kLanguage, "en");
    EXPECT_EQ(ConfiguredLanguage(), "zh");
    // A choice back at its default is forgotten.
    Choices().startWave = 1;
    Frame(settings, false);
    EXPECT_FALSE(store.Get("zarvok.startWave").has_value());
    // ForgetChoices resets Choices() at once; the entries leave the store at the next Update.
    settings.ForgetChoices();
    EXPECT_EQ(Choices(), PlayerChoices());
    Frame(settings, false);
    for (const char* key : {"zarvok.language", "zarvok.windowSize", "zarvok.reducedMotion",
                            "zarvok.clearCounters", "zarvok.largeText"}) {
        EXPECT_FALSE(store.Get(key).has_value()) << key;
    }
    kLanguage = savedLanguage;
}

TEST_F(PlayerSettingsTest, UnreadableChoicesAreToldAndLeftOut) {
    const std::string file = dir_.File("odd-choices.save");
    SaveStore store;
    ASSERT_TRUE(store.Open(file));
    std::string problem;
    // Each row pairs a value of the wrong kind or range with the accepted values its message
    // names; 36 is one past the last wave, 35.
    const struct {
        const char* key;
        SaveStore::Value value;
        const char* expected;
    } cases[] = {
        {"zarvok.language", std::string("fr"), "\"zh\" or \"en\""},
        {"zarvok.windowSize", std::string("3x"), "\"1.5x\", \"2x\" or \"largest\""},
        {"zarvok.startWave", 36.0, "a whole wave of 1 to 35"},
        {"zarvok.largeText", std::string("yes"), "true or false"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(store.Set(c.key, c.value, problem)) << problem;
    }
    Messages messages;
    PlayerSettings settings(store);
    settings.RestoreDisplay("", false, false);
    // None of the four is applied, so every choice stays at its default.
    EXPECT_EQ(Choices(), PlayerChoices());
    for (const auto& c : cases) {
        EXPECT_TRUE(messages.Has("the setting \"" + std::string(c.key) + "\" in " + file +
                                 " cannot be read (not " + c.expected + ")"))
            << c.key << messages.All();
    }
}

// The saved data deleted while the game runs: the next write, made for one
// changed choice, puts every kept choice back, not only the changed one; a
// choice forgotten (Reset to defaults) stays forgotten.
TEST_F(PlayerSettingsTest, AWriteAfterTheSavedDataWasDeletedKeepsEveryChoice) {
    // The file sits in a folder of its own, so deleting that folder removes everything the store
    // wrote.
    const std::string file = dir_.File("saves/settings.save");
    std::string problem;
    {
        SaveStore seed;
        ASSERT_TRUE(seed.Open(file));
        // A separate store seeds the file and closes at the end of the block: two sound settings,
        // a frame cap and an entry saved by other code.
        ASSERT_TRUE(seed.Set("zarvok.muted", true, problem));
        ASSERT_TRUE(seed.Set("zarvok.musicVolume", 30.0, problem));
        ASSERT_TRUE(seed.Set("zarvok.frameLimit", 144.0, problem));
        ASSERT_TRUE(seed.Set("script key", 1.0, problem));
    }
    const int savedLimit = kFrameLimit;
    const bool savedFullScreen = kFullscreen;
    SaveStore store;
    ASSERT_TRUE(store.Open(file));
    PlayerSettings settings(store);
    settings.RestoreSound();
    settings.RestoreDisplay("", false, false);
    settings.StartedFullScreen(false);
    Frame(settings, true);  // F11: full screen, kept
    // Flush writes everything so far, so the deletion below removes data that really was on disk.
    ASSERT_TRUE(store.Flush(problem)) << problem;
    // The folder goes as well, so the next Flush has to create it again.
    std::filesystem::remove_all(dir_.File("saves"));
    // Only the effects volume changes, yet the Update that writes it puts back every kept choice.
    SoundManager::GetInstance().SetEffectsVolume(60.0f);
    Frame(settings, true);
    ASSERT_TRUE(store.Flush(problem)) << problem;
    SaveStore after;
    ASSERT_TRUE(after.Open(file));
    EXPECT_EQ(after.Get("zarvok.soundVolume"), SaveValue(60.0));
    EXPECT_EQ(after.Get("zarvok.muted"), SaveValue(true));
    EXPECT_EQ(after.Get("zarvok.musicVolume"), SaveValue(30.0));
    EXPECT_EQ(after.Get("zarvok.frameLimit"), SaveValue(144.0));
    EXPECT_EQ(after.Get("zarvok.fullScreen"), SaveValue(true));
    // What scripts saved was deleted with the file and stays so.
    EXPECT_FALSE(after.Get("script key").has_value());

    // Forgotten choices are not put back.
    settings.ForgetChoices();
    ASSERT_TRUE(store.Flush(problem)) << problem;
    std::filesystem::remove_all(dir_.File("saves"));
    // Again only the effects volume changes; the sound settings come back, but the forgotten frame
    // cap and full screen stay out.
    SoundManager::GetInstance().SetEffectsVolume(50.0f);
    Frame(settings, false);
    ASSERT_TRUE(store.Flush(problem)) << problem;
    // The same store object reopens the file and reads what is there now.
    ASSERT_TRUE(after.Open(file));
    EXPECT_EQ(after.Get("zarvok.soundVolume"), SaveValue(50.0));
    EXPECT_EQ(after.Get("zarvok.muted"), SaveValue(true));
    EXPECT_FALSE(after.Get("zarvok.frameLimit").has_value());
    EXPECT_FALSE(after.Get("zarvok.fullScreen").has_value());
    kFrameLimit = savedLimit;
    kFullscreen = savedFullScreen;
}

}  // namespace
