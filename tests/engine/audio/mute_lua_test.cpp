/*
 * Checks Game.IsMuted and Game.SetMuted against the engine's shared mute. Muting sets the
 * listener's global volume to 0 and unmuting sets it back to 100. A flag that is not a boolean is
 * a script error and leaves the sound unmuted.
 */
#include "engine/audio/mute_lua.h"

#include <string>

#include <gtest/gtest.h>
#include <SFML/Audio/Listener.hpp>

#include "engine/audio/mute.h"
#include "engine/script_widget_test_support.h"

namespace {

using scripttest::RunLua;

class MuteLuaTest : public testing::Test {
protected:
    // Every test starts and ends unmuted, so a failed assertion cannot leave the shared mute on
    // for later tests.
    void SetUp() override { SetAllMuted(false); }
    void TearDown() override { SetAllMuted(false); }
};

TEST_F(MuteLuaTest, ScriptsReadAndSetTheMuteOfAllSound) {
    ASSERT_EQ(RunLua("assert(Game.IsMuted() == false)"), "");
    ASSERT_EQ(RunLua("assert(Game.SetMuted(true) == true)"), "");
    EXPECT_TRUE(IsAllMuted());
    EXPECT_FLOAT_EQ(sf::Listener::getGlobalVolume(), 0.0f);
    ASSERT_EQ(RunLua("assert(Game.IsMuted() == true)"), "");
    // The M key and the Options screen mute through the same place.
    SetAllMuted(false);
    ASSERT_EQ(RunLua("assert(Game.IsMuted() == false)"), "");
    EXPECT_FLOAT_EQ(sf::Listener::getGlobalVolume(), 100.0f);
}

TEST_F(MuteLuaTest, AFlagThatIsNoBooleanIsAScriptError) {
    for (const char* call : {"Game.SetMuted()", "Game.SetMuted(1)", "Game.SetMuted('yes')"}) {
        SCOPED_TRACE(call);
        const std::string error = RunLua(call);
        EXPECT_NE(error.find("Game.SetMuted: argument 1 (flag) must be a boolean"),
                  std::string::npos)
            << error;
        EXPECT_FALSE(IsAllMuted());
    }
}

}  // namespace
