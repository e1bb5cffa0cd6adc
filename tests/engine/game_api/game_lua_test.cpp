/*
 * Tests the Lua `Game` functions for quitting, music and effects volume, playing sounds and
 * switching music. Each case runs a chunk through RunLua, which returns an empty string when the
 * chunk raises no error. The test then reads Lua globals back with Number or Bool, and checks the
 * MusicPlayer and SoundManager singletons and the messages gathered by a Messages object created
 * before the run. Those singletons outlive each test, so both fixtures restore the quit flag, the
 * volumes and the music folder. GameSoundTest also registers a generated sound and hands its name
 * to Lua as the global `beep`.
 */
#include "engine/game_api/game_lua.h"

#include <cmath>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "engine/audio/music_player.h"
#include "engine/audio/sound_mgr.h"
#include "engine/game_api/quit_request.h"
#include "engine/resource_test_support.h"
#include "engine/resources/soundbuf_mgr.h"
#include "engine/script_widget_test_support.h"
#include "support/temp_dir.h"

using scripttest::Messages;
using scripttest::Number;
using scripttest::RunLua;

namespace {

class GameLuaTest : public testing::Test {
protected:
    // The quit flag is process-wide; clearing it here keeps a flag set by an earlier test from
    // passing the first check of QuitAsksTheLoopToEndOnceHoweverOftenCalled.
    void SetUp() override { ClearQuitRequest(); }
    void TearDown() override {
        ClearQuitRequest();
        // Restoring the default matters because VolumeThatIsNoNumberIsAScriptError expects
        // kDefaultVolume after its failed calls.
        MusicPlayer::GetInstance().SetVolume(MusicPlayer::kDefaultVolume);
    }
};

TEST_F(GameLuaTest, QuitAsksTheLoopToEndOnceHoweverOftenCalled) {
    EXPECT_FALSE(IsQuitRequested());
    ASSERT_EQ(RunLua("Game.Quit()"), "");
    EXPECT_TRUE(IsQuitRequested());
    // Calling Quit again, even with an extra argument, raises no error and leaves the flag set.
    ASSERT_EQ(RunLua("Game.Quit(); Game.Quit('ignored')"), "");
    EXPECT_TRUE(IsQuitRequested());
}

// Volumes within 0 to 100 are taken as given; others are kept in range with
// a message naming the script's position; NaN leaves the volume as it was.
TEST_F(GameLuaTest, MusicVolumeIsKeptWithinRange) {
    const struct {
        const char* argument;
        double result;
        const char* message;  // "" for none
    } cases[] = {
        {"30", 30, ""},
        {"0", 0, ""},
        {"100", 100, ""},
        {"'40'", 40, ""},
        {"62.5", 62.5, ""},
        {"-5", 0, "Game.SetMusicVolume: volume -5 is outside 0 to 100; 0 is used"},
        {"150", 100, "Game.SetMusicVolume: volume 150 is outside 0 to 100; 100 is used"},
        {"1e300", 100, "volume 1e+300 is outside 0 to 100; 100 is used"},
        {"-1/0", 0, "is outside 0 to 100; 0 is used"},
        {"0/0", 77, "Game.SetMusicVolume: volume is not a number (NaN); unchanged"},
    };
    // The counter gives each case its own chunk name, so a message can be matched to the case that
    // caused it.
    int line = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argument);
        ++line;
        // Each case starts from 77, a value no case sets, so the NaN case can show that the volume
        // was left alone.
        MusicPlayer::GetInstance().SetVolume(77);
        Messages messages;
        const std::string chunk = "volume_" + std::to_string(line) + ".lua";
        ASSERT_EQ(RunLua("\nresult = Game.SetMusicVolume(" + std::string(c.argument) +
                             ")\nnow = Game.GetMusicVolume()",
                         "@" + chunk),
                  "");
        EXPECT_DOUBLE_EQ(Number("result"), c.result);
        EXPECT_DOUBLE_EQ(Number("now"), c.result);
        // The player holds its volume as a float, so the check converts the expected double.
        EXPECT_FLOAT_EQ(MusicPlayer::GetInstance().GetVolume(), static_cast<float>(c.result));
        if (std::string(c.message).empty()) {
            EXPECT_TRUE(messages.Told().empty()) << messages.All();
        } else {
            // A clamped or NaN volume is not an error; it is reported as a message at the call's
            // position, and the match is checked with ToldOnceAt.
            EXPECT_TRUE(messages.ToldOnceAt(chunk + ":2", c.message));
        }
    }
}

TEST_F(GameLuaTest, VolumeThatIsNoNumberIsAScriptError) {
    // A missing argument, a string that is no number and a table are all refused. A numeric string
    // such as '40' is accepted by MusicVolumeIsKeptWithinRange.
    for (const char* call :
         {"Game.SetMusicVolume()", "Game.SetMusicVolume('loud')", "Game.SetMusicVolume({})"}) {
        SCOPED_TRACE(call);
        const std::string error = RunLua(call);
        EXPECT_NE(error.find("Game.SetMusicVolume: argument 1 (volume) must be a number"),
                  std::string::npos)
            << error;
    }
    // None of the refused calls changed the volume, which TearDown reset to the default.
    EXPECT_FLOAT_EQ(MusicPlayer::GetInstance().GetVolume(), MusicPlayer::kDefaultVolume);
}

// The volume set before the music starts holds when it starts.
TEST_F(GameLuaTest, VolumeSetBeforeTheMusicStartsHolds) {
    ASSERT_EQ(RunLua("Game.SetMusicVolume(20)"), "");
    // The volume reaches the underlying sf::Music stream even though nothing is playing yet.
    EXPECT_FLOAT_EQ(MusicPlayer::GetInstance().Stream().getVolume(), 20.0f);
    EXPECT_FLOAT_EQ(MusicPlayer::GetInstance().GetVolume(), 20.0f);
}

// The sound instances started since `before` instances were listed, newest
// last.
std::vector<const sf::Sound*> StartedSince(std::size_t before) {
    std::vector<const sf::Sound*> started;
    std::size_t index = 0;
    // This relies on Playing() listing sounds in the order they were started. For example, with
    // before = 3 and four entries listed, only the fourth is returned.
    for (const auto& entry : SoundManager::GetInstance().Playing()) {
        if (index++ >= before) {
            started.push_back(&entry.second);
        }
    }
    return started;
}

class GameSoundTest : public GameLuaTest {
protected:
    void SetUp() override {
        GameLuaTest::SetUp();
        // The sound file is generated in the test's temporary folder, so no asset is needed.
        const std::string path = restest::WriteSound(dir_.File("beep.wav"), 22050 * 20);
        buffer_ = restest::Unique("beep buffer");
        sound_ = restest::Unique("beep");
        ASSERT_TRUE(SoundbufManager::GetInstance().LoadSoundbuf(path, buffer_));
        ASSERT_TRUE(SoundManager::GetInstance().RegisterSound(sound_, buffer_));
        // The name is pushed with its length so that Lua gets exactly the registered name.
        lua_pushlstring(scripttest::State(), sound_.data(), sound_.size());
        lua_setglobal(scripttest::State(), "beep");
    }
    void TearDown() override {
        // SetUp registered the sound, and the Game calls below change the effects volume and the
        // music; these are reset so later tests start from defaults.
        SoundManager::GetInstance().SetEffectsVolume(SoundManager::kMaxVolume);
        MusicPlayer::GetInstance().Stop();
        MusicPlayer::GetInstance().SetFolder("");
        GameLuaTest::TearDown();
    }

    TempDir dir_;
    std::string buffer_;
    std::string sound_;
};

// Game.PlaySound starts a registered sound at its volume (100 when left
// out) times the effects volume; an unknown name is false with a message.
TEST_F(GameSoundTest, PlaySoundPlaysRegisteredSoundsAtTheEffectsVolume) {
    const struct {
        const char* code;
        bool played;
        float volume;         // of the sound started
        const char* message;  // "" for none
    } cases[] = {
        {"Game.PlaySound(beep)", true, 100, ""},
        {"Game.PlaySound(beep, 40)", true, 40, ""},
        {"Game.PlaySound(beep, nil)", true, 100, ""},
        {"Game.SetSoundVolume(50); return Game.PlaySound(beep, 40)", true, 20, ""},
        {"Game.SetSoundVolume(0); return Game.PlaySound(beep)", true, 0, ""},
        {"Game.PlaySound(beep, 150)", true, 100,
         "Game.PlaySound: volume 150 is outside 0 to 100; 100 is used"},
        {"Game.PlaySound(beep, -1)", true, 0,
         "Game.PlaySound: volume -1 is outside 0 to 100; 0 is used"},
        {"Game.PlaySound(beep, 0/0)", true, 100,
         "Game.PlaySound: volume is not a number (NaN); 100 is used"},
        {"Game.PlaySound('no such sound')", false, 0,
         "Game.PlaySound: no sound named \"no such sound\" was registered "
         "(SoundManager.RegisterSound)"},
    };
    int line = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // Some cases lower the effects volume, so each case starts again from the maximum.
        SoundManager::GetInstance().SetEffectsVolume(SoundManager::kMaxVolume);
        const std::size_t before = SoundManager::GetInstance().Playing().size();
        Messages messages;
        const std::string chunk = "sound_" + std::to_string(++line) + ".lua";
        std::string code = c.code;
        // Codes without a return get one, so the call's value, played or not, becomes the result;
        // codes that already return are kept as they are.
        if (code.find("return") == std::string::npos) {
            code = "return " + code;
        }
        ASSERT_EQ(RunLua("\nresult = (function() " + code + " end)()", "@" + chunk), "");
        EXPECT_EQ(scripttest::Bool("result"), c.played);
        const auto started = StartedSince(before);
        if (c.played) {
            ASSERT_EQ(started.size(), 1u);
            EXPECT_FLOAT_EQ(started[0]->getVolume(), c.volume);
            EXPECT_EQ(started[0]->getStatus(), sf::Sound::Playing);
        } else {
            EXPECT_TRUE(started.empty());
        }
        if (std::string(c.message).empty()) {
            EXPECT_TRUE(messages.Told().empty()) << messages.All();
        } else {
            ASSERT_EQ(messages.Told().size(), 1u) << messages.All();
            // The message is compared whole, with its position prefix, for example "sound_9.lua:2:
            // ".
            EXPECT_EQ(messages.Told()[0], chunk + ":2: " + c.message);
        }
    }
    // A name or volume of the wrong type is a script error rather than a message.
    EXPECT_NE(RunLua("Game.PlaySound({})")
                  .find("Game.PlaySound: argument 1 (name) must be a string, got table"),
              std::string::npos);
    EXPECT_NE(RunLua("Game.PlaySound(beep, 'loud')")
                  .find("Game.PlaySound: argument 2 (volume) must be a number"),
              std::string::npos);
}

// The effects volume is kept within 0 to 100; the game's own sounds at the
// default of 100 keep their own volumes.
TEST_F(GameSoundTest, EffectsVolumeIsKeptWithinRangeAndAppliesToTheGamesSounds) {
    const struct {
        const char* argument;
        double result;
    } cases[] = {
        {"30", 30}, {"0", 0}, {"100", 100}, {"'40'", 40}, {"-5", 0}, {"150", 100}, {"0/0", 77},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argument);
        SoundManager::GetInstance().SetEffectsVolume(77);
        Messages messages;
        ASSERT_EQ(RunLua("result = Game.SetSoundVolume(" + std::string(c.argument) +
                         ")\nnow = Game.GetSoundVolume()"),
                  "");
        EXPECT_DOUBLE_EQ(Number("result"), c.result);
        EXPECT_DOUBLE_EQ(Number("now"), c.result);
    }
    // At effects volume 100, a sound started by the engine keeps its own volume of 50.
    ASSERT_EQ(RunLua("assert(Game.SetSoundVolume(100) == 100)"), "");
    std::size_t before = SoundManager::GetInstance().Playing().size();
    SoundManager::GetInstance().Play(sound_, false, 1.0f, 50.0f, sf::Vector3f(0, 0, 0));
    ASSERT_EQ(StartedSince(before).size(), 1u);
    EXPECT_FLOAT_EQ(StartedSince(before)[0]->getVolume(), 50.0f);
    // At effects volume 10, the same call yields 50 × 10 / 100 = 5.
    ASSERT_EQ(RunLua("Game.SetSoundVolume(10)"), "");
    before = SoundManager::GetInstance().Playing().size();
    SoundManager::GetInstance().Play(sound_, false, 1.0f, 50.0f, sf::Vector3f(0, 0, 0));
    ASSERT_EQ(StartedSince(before).size(), 1u);
    EXPECT_FLOAT_EQ(StartedSince(before)[0]->getVolume(), 5.0f);
}

// Game.PlayMusic switches to a music file of the resource folder; whatever
// it refuses leaves the music playing as it was.
TEST_F(GameSoundTest, PlayMusicSwitchesOnlyToReadableFilesInTheResourceFolder) {
    namespace fs = std::filesystem;
    const fs::path folder = dir_.Path() / "mod";
    // A folder named like a music file, which must be refused as not a file.
    fs::create_directories(folder / "musics/folder.ogg");
    restest::WriteSound((folder / "musics/first.wav").string(), 22050 * 30);
    restest::WriteSound((folder / "musics/second.ogg").string(), 22050 * 20);
    restest::WriteSound((dir_.Path() / "outside.wav").string(), 22050 * 10);
    dir_.Write("mod/musics/notes.txt", "not music at all");
    // The first 30 bytes of a valid file give a truncated cut.wav that cannot be decoded.
    const std::string cut = ReadFile((folder / "musics/first.wav").string()).substr(0, 30);
    dir_.Write("mod/musics/cut.wav", cut);
    // Links inside the folder that lead out of it, to a file and to a folder.
    fs::create_symlink(dir_.Path() / "outside.wav", folder / "musics/link.wav");
    // This link leads to the folder above the resource folder, so a path through it escapes.
    fs::create_directory_symlink(dir_.Path(), folder / "musics/up");
    // A link that stays inside is followed.
    fs::create_symlink(folder / "musics/second.ogg", folder / "musics/inside.ogg");
    dir_.Write("mod/musics/other_notes.txt", "not music either");
    MusicPlayer& music = MusicPlayer::GetInstance();
    // The trailing slash matters: the expected messages below use `full`, built the same way.
    music.SetFolder(folder.string() + "/");
    ASSERT_EQ(RunLua("assert(Game.PlayMusic('musics/first.wav') == true)"), "");
    EXPECT_EQ(music.Stream().getStatus(), sf::Music::Playing);
    // The 30-second length marks first.wav; the refused cases check it to prove the music was not
    // switched.
    EXPECT_NEAR(music.Stream().getDuration().asSeconds(), 30.0f, 0.01f);
    EXPECT_TRUE(music.Stream().getLoop());
    const std::string full = folder.string() + "/";
    const struct {
        const char* path;
        std::string message;
    } refused[] = {
        {"musics/missing.ogg",
         "music file " + full + "musics/missing.ogg is missing or not a file"},
        {"musics/folder.ogg", "music file " + full + "musics/folder.ogg is missing or not a file"},
        {"musics/notes.txt", "music file " + full + "musics/notes.txt could not be read"},
        {"musics/cut.wav", "music file " + full + "musics/cut.wav"},
        {"../outside.wav", "\"../outside.wav\" leads out of the resource folder"},
        {"musics/../../outside.wav",
         "\"musics/../../outside.wav\" leads out of the resource folder"},
        {"/etc/passwd", "\"/etc/passwd\" is absolute; give a path inside the resource folder"},
        {"", "the path is empty"},
        {"musics/first.wav\\0.txt", "the path holds a NUL byte"},
        {"musics/link.wav",
         "\"musics/link.wav\" leads out of the resource folder (through a link)"},
        {"musics/up/outside.wav",
         "\"musics/up/outside.wav\" leads out of the resource folder (through a link)"},
    };
    int line = 0;
    for (const auto& c : refused) {
        SCOPED_TRACE(c.path);
        Messages messages;
        const std::string chunk = "music_" + std::to_string(++line) + ".lua";
        ASSERT_EQ(RunLua("\nok = Game.PlayMusic('" + std::string(c.path) + "')", "@" + chunk), "");
        EXPECT_FALSE(scripttest::Bool("ok"));
        ASSERT_EQ(messages.Told().size(), 1u) << messages.All();
        // rfind with a start position of 0 tests that the message begins with the expected text.
        EXPECT_EQ(messages.Told()[0].rfind(chunk + ":2: Game.PlayMusic: " + c.message, 0), 0u)
            << messages.Told()[0];
        EXPECT_NE(messages.Told()[0].find("; the music playing goes on"), std::string::npos);
        EXPECT_EQ(music.Stream().getStatus(), sf::Music::Playing);
        EXPECT_NEAR(music.Stream().getDuration().asSeconds(), 30.0f, 0.01f);
    }
    // The audio library's own line about a file it cannot read stays off
    // standard error: the message of the game says it.
    testing::internal::CaptureStderr();
    ASSERT_EQ(RunLua("ok = Game.PlayMusic('musics/other_notes.txt')"), "");
    const std::string written = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(scripttest::Bool("ok"));
    EXPECT_EQ(written.find("Failed to open"), std::string::npos) << written;
    EXPECT_NE(written.find("other_notes.txt could not be read (not a WAV, Ogg Vorbis or FLAC"),
              std::string::npos)
        << written;
    ASSERT_EQ(RunLua("assert(Game.PlayMusic('musics/inside.ogg'))"), "");
    // A 20-second length shows that the link inside the folder led to second.ogg.
    EXPECT_NEAR(music.Stream().getDuration().asSeconds(), 20.0f, 0.01f);
    ASSERT_EQ(RunLua("assert(Game.PlayMusic('musics/first.wav'))"), "");
    // A switch keeps the volume; the game's own music does not replace a
    // script's choice while it plays.
    ASSERT_EQ(RunLua("Game.SetMusicVolume(30); assert(Game.PlayMusic('musics/second.ogg'))"), "");
    EXPECT_NEAR(music.Stream().getDuration().asSeconds(), 20.0f, 0.01f);
    EXPECT_FLOAT_EQ(music.Stream().getVolume(), 30.0f);
    // While script music plays, the engine's own Play leaves it running, so the length stays at
    // 20.
    music.Play((folder / "musics/first.wav").string());
    EXPECT_NEAR(music.Stream().getDuration().asSeconds(), 20.0f, 0.01f);
    EXPECT_EQ(music.Stream().getStatus(), sf::Music::Playing);
    music.Stop();
    // Once the music has stopped, the engine's Play takes effect again.
    music.Play((folder / "musics/first.wav").string());
    EXPECT_NEAR(music.Stream().getDuration().asSeconds(), 30.0f, 0.01f);
    EXPECT_NE(RunLua("Game.PlayMusic()").find("Game.PlayMusic: argument 1 (path) must be a string"),
              std::string::npos);
}

}  // namespace
