// The screens' script functions that need no round: the game's own numbers
// shown or hidden, and the Options screen asked for.
#include "game/screens/world_lua.h"

#include <string>

#include <gtest/gtest.h>

#include "engine/script_widget_test_support.h"
#include "game/screens/hud.h"
#include "game/screens/options_request.h"

namespace {

using scripttest::RunLua;

// Game.ShowCounters takes a boolean; anything else is a script error in the
// form every wrong argument type has, and the counters stay as they were.
TEST(WorldLuaTest, ShowCountersTakesOnlyBooleans) {
    const struct {
        const char* call;
        const char* error;
    } cases[] = {
        {"Game.ShowCounters('yes')",
         "Game.ShowCounters: argument 1 (flag) must be a boolean, got string"},
        {"Game.ShowCounters(0)",
         "Game.ShowCounters: argument 1 (flag) must be a boolean, got number"},
        {"Game.ShowCounters()",
         "Game.ShowCounters: argument 1 (flag) must be a boolean, got no value"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        EXPECT_NE(RunLua(c.call).find(c.error), std::string::npos) << RunLua(c.call);
        EXPECT_TRUE(GameNumbersShown());
    }
    EXPECT_EQ(RunLua("Game.ShowCounters(false)"), "");
    EXPECT_FALSE(GameNumbersShown());
    EXPECT_EQ(RunLua("Game.ShowCounters(true)"), "");
    EXPECT_TRUE(GameNumbersShown());
}

TEST(WorldLuaTest, OpenOptionsAsksOnceForTheOptionsScreen) {
    TakeOptionsRequest();
    EXPECT_FALSE(TakeOptionsRequest());
    ASSERT_EQ(RunLua("assert(Game.OpenOptions() == true); Game.OpenOptions()"), "");
    EXPECT_TRUE(TakeOptionsRequest());
    EXPECT_FALSE(TakeOptionsRequest());
}

}  // namespace
