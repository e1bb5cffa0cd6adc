#include "engine/game_lua.h"

#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "engine/music_player.h"
#include "engine/quit_request.h"
#include "engine/script_widget_test_support.h"

using scripttest::Messages;
using scripttest::Number;
using scripttest::RunLua;

namespace {

class GameLuaTest : public testing::Test {
protected:
    void SetUp() override { ClearQuitRequest(); }
    void TearDown() override {
        ClearQuitRequest();
        MusicPlayer::GetInstance().SetVolume(MusicPlayer::kDefaultVolume);
    }
};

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
    int line = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argument);
        ++line;
        MusicPlayer::GetInstance().SetVolume(77);
        Messages messages;
        const std::string chunk = "volume_" + std::to_string(line) + ".lua";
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
            EXPECT_EQ(messages.Told()[0].rfind(chunk + ":2: ", 0), 0u) << messages.Told()[0];
            EXPECT_TRUE(messages.Has(c.message)) << messages.All();
        }
    }
}

TEST_F(GameLuaTest, VolumeThatIsNoNumberIsAScriptError) {
    for (const char* call :
         {"Game.SetMusicVolume()", "Game.SetMusicVolume('loud')", "Game.SetMusicVolume({})"}) {
        SCOPED_TRACE(call);
        const std::string error = RunLua(call);
        EXPECT_NE(error.find("Game.SetMusicVolume: argument 1 (volume) must be a number"),
                  std::string::npos)
            << error;
    }
    EXPECT_FLOAT_EQ(MusicPlayer::GetInstance().GetVolume(), MusicPlayer::kDefaultVolume);
}

// The volume set before the music starts holds when it starts.
TEST_F(GameLuaTest, VolumeSetBeforeTheMusicStartsHolds) {
    ASSERT_EQ(RunLua("Game.SetMusicVolume(20)"), "");
    EXPECT_FLOAT_EQ(MusicPlayer::GetInstance().Stream().getVolume(), 20.0f);
    EXPECT_FLOAT_EQ(MusicPlayer::GetInstance().GetVolume(), 20.0f);
}

}  // namespace
