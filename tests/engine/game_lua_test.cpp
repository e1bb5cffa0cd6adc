#include "engine/game_lua.h"

#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "engine/music_player.h"
#include "engine/quit_request.h"
#include "engine/save_store.h"
#include "engine/script_widget_test_support.h"
#include "support/temp_dir.h"

using scripttest::Messages;
using scripttest::Number;
using scripttest::RunLua;

namespace {

// Each test starts with no quit request and leaves the volume at its default, so the next test
// does not inherit either.
class GameLuaTest : public testing::Test {
protected:
    void SetUp() override { ClearQuitRequest(); }
    void TearDown() override {
        ClearQuitRequest();
        MusicPlayer::GetInstance().SetVolume(MusicPlayer::kDefaultVolume);
    }
};

// Quit only raises a flag. A second call, or a call with an extra argument, keeps the flag raised
// and raises no error.
TEST_F(GameLuaTest, QuitAsksTheLoopToEndOnceHoweverOftenCalled) {
    EXPECT_FALSE(IsQuitRequested());
    ASSERT_EQ(RunLua("Game.Quit()"), "");
    EXPECT_TRUE(IsQuitRequested());
    ASSERT_EQ(RunLua("Game.Quit(); Game.Quit('ignored')"), "");
    EXPECT_TRUE(IsQuitRequested());
}

// Volumes within 0 to 100 are taken as given; others are kept in range with
// a message naming the script's position; NaN leaves the volume as it was.
TEST_F(GameLuaTest, MusicVolumeIsKeptWithinRange) {
    // A non-empty message is matched as a substring with Has, so some entries give only part of
    // the text, such as "volume 1e+300 is outside".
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
    // Numbers each case so its chunk name differs. For example, the sixth case runs as
    // volume_6.lua, and its message must start with "volume_6.lua:2: ".
    int line = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argument);
        ++line;
        // Sets the volume to 77 before each case. This lets the NaN case show the volume is
        // untouched, because 77 is then both the expected result and the player's volume.
        MusicPlayer::GetInstance().SetVolume(77);
        Messages messages;
        const std::string chunk = "volume_" + std::to_string(line) + ".lua";
        // Both the return value and GetMusicVolume must give the clamped value. For example, 150
        // gives 100 for both.
        ASSERT_EQ(RunLua("\nresult = Game.SetMusicVolume(" + std::string(c.argument) +
                             ")\nnow = Game.GetMusicVolume()",
                         "@" + chunk),
                  "");
        EXPECT_DOUBLE_EQ(Number("result"), c.result);
        EXPECT_DOUBLE_EQ(Number("now"), c.result);
        EXPECT_FLOAT_EQ(MusicPlayer::GetInstance().GetVolume(), static_cast<float>(c.result));
        if (std::string(c.message).empty()) {
            EXPECT_TRUE(messages.Told().empty()) << messages.All();
        } else {
            ASSERT_EQ(messages.Told().size(), 1u) << messages.All();
            // rfind with start 0 returns 0 only when the message starts with the position prefix.
            EXPECT_EQ(messages.Told()[0].rfind(chunk + ":2: ", 0), 0u) << messages.Told()[0];
            EXPECT_TRUE(messages.Has(c.message)) << messages.All();
        }
    }
}

// These arguments raise a Lua error that RunLua returns, not a message. The string '40' in the
// test above is accepted, so only text that is not a number fails here.
TEST_F(GameLuaTest, VolumeThatIsNoNumberIsAScriptError) {
    for (const char* call :
         {"Game.SetMusicVolume()", "Game.SetMusicVolume('loud')", "Game.SetMusicVolume({})"}) {
        SCOPED_TRACE(call);
        const std::string error = RunLua(call);
        EXPECT_NE(error.find("Game.SetMusicVolume: argument 1 (volume) must be a number"),
                  std::string::npos)
            << error;
    }
    // All three calls fail, so the volume stays at the default restored by the previous TearDown.
    EXPECT_FLOAT_EQ(MusicPlayer::GetInstance().GetVolume(), MusicPlayer::kDefaultVolume);
}

// The volume set before the music starts holds when it starts.
TEST_F(GameLuaTest, VolumeSetBeforeTheMusicStartsHolds) {
    ASSERT_EQ(RunLua("Game.SetMusicVolume(20)"), "");
    // The stream's own volume is checked as well as the player's stored one, so the setting has
    // reached the stream before any music plays.
    EXPECT_FLOAT_EQ(MusicPlayer::GetInstance().Stream().getVolume(), 20.0f);
    EXPECT_FLOAT_EQ(MusicPlayer::GetInstance().GetVolume(), 20.0f);
}

// Game.Save keeps strings, numbers and booleans under string keys in the
// game's store; Game.Load gives them back, also after the store is read
// again as in the next run.
TEST_F(GameLuaTest, SaveAndLoadKeepValuesInTheStore) {
    TempDir dir;
    const std::string file = dir.File("saves/mod.save");
    ASSERT_TRUE(GameSaveStore().Open(file));
    // The first value holds an embedded zero byte, and "name" is saved twice. Each Save must
    // return true, and Load must give the second value, "Grace".
    ASSERT_EQ(RunLua(R"(
        results = {
            Game.Save("name", "Ada\0Lovelace"),
            Game.Save("best", 41.25),
            Game.Save("muted", false),
            Game.Save("name", "Grace"),
        }
        assert(results[1] and results[2] and results[3] and results[4])
        assert(Game.Load("name") == "Grace")
        assert(Game.Load("best") == 41.25)
        assert(Game.Load("muted") == false)
        assert(Game.Load("absent") == nil)
    )"),
              "");
    // Opens the same file again so the values are read back from disk, as they would be in the
    // next run.
    ASSERT_TRUE(GameSaveStore().Open(file));
    ASSERT_EQ(RunLua(R"(
        assert(Game.Load("name") == "Grace")
        assert(Game.Load("best") == 41.25)
        assert(Game.Load("muted") == false)
    )"),
              "");
    // An empty path with a reason leaves the store without a file for later tests. The reason is
    // what Save reports, as the last test shows.
    GameSaveStore().Open("", "no store in tests");
}

// Other keys and values are refused with false and a message naming the
// script's position; nothing changes.
TEST_F(GameLuaTest, SaveRefusesOtherValuesWithAMessage) {
    TempDir dir;
    ASSERT_TRUE(GameSaveStore().Open(dir.File("mod.save")));
    const struct {
        const char* call;
        const char* message;
    } cases[] = {
        {"Game.Save(1, 'x')", "Game.Save: argument 1 (key) must be a string, got number"},
        {"Game.Save(nil, 'x')", "Game.Save: argument 1 (key) must be a string, got nil"},
        {"Game.Save('k', {})",
         "Game.Save: argument 2 (value) must be a string, number or "
         "boolean, got table"},
        {"Game.Save('k')",
         "Game.Save: argument 2 (value) must be a string, number or boolean, "
         "got no value"},
        {"Game.Save('k', print)", "must be a string, number or boolean, got function"},
        {"Game.Save('k', 0/0)", "Game.Save: a number must not be NaN; not saved"},
        {"Game.Save('', 1)", "Game.Save: a key must be 1 to 256 bytes long, got 0; not saved"},
        {"Game.Save('k', string.rep('x', 65537))",
         "Game.Save: a string must be at most 65536 bytes long, got 65537; not saved"},
        {"Game.Load(7)", "Game.Load: argument 1 (key) must be a string, got number"},
    };
    int line = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        Messages messages;
        const std::string chunk = "save_" + std::to_string(++line) + ".lua";
        // Game.Save returns false and Game.Load returns nil, so either result is accepted as a
        // refusal.
        ASSERT_EQ(RunLua(std::string("\nresult = ") + c.call, "@" + chunk), "");
        lua_getglobal(scripttest::State(), "result");
        const bool isNil = lua_isnil(scripttest::State(), -1);
        const bool isFalse =
            lua_isboolean(scripttest::State(), -1) && !lua_toboolean(scripttest::State(), -1);
        lua_pop(scripttest::State(), 1);
        EXPECT_TRUE(isNil || isFalse);
        ASSERT_EQ(messages.Told().size(), 1u) << messages.All();
        EXPECT_EQ(messages.Told()[0].rfind(chunk + ":2: ", 0), 0u) << messages.Told()[0];
        EXPECT_TRUE(messages.Has(c.message)) << messages.All();
    }
    // A size of 0 shows that none of the refused calls stored anything.
    EXPECT_EQ(GameSaveStore().Size(), 0u);
    GameSaveStore().Open("", "no store in tests");
}

// Without a data folder every save says why and returns false.
TEST_F(GameLuaTest, SaveWithoutADataFolderIsRefused) {
    // The reason given to Open comes back in Save's message with "; not saved" added.
    GameSaveStore().Open("", "saved data has no folder (neither XDG_DATA_HOME nor HOME is set)");
    Messages messages;
    ASSERT_EQ(RunLua("\nok = Game.Save('best', 1)", "@nofolder.lua"), "");
    EXPECT_FALSE(scripttest::Bool("ok"));
    EXPECT_TRUE(
        messages.Has("nofolder.lua:2: Game.Save: saved data has no folder (neither "
                     "XDG_DATA_HOME nor HOME is set); not saved"))
        << messages.All();
}

}  // namespace
