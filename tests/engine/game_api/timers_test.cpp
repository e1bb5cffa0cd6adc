// Game.After, Game.Every and Game.Cancel on the engine's one interpreter,
// with the frames' time handed to the timers by hand.
#include <string>

#include <gtest/gtest.h>

#include "engine/game_api/timers.h"
#include "engine/script_widget_test_support.h"

namespace {

using scripttest::Messages;
using scripttest::Number;
using scripttest::RunLua;

class TimersTest : public testing::Test {
protected:
    void SetUp() override {
        ClearTimers();
        ASSERT_EQ(RunLua("log = ''\nfunction mark(s) log = log .. s end"), "");
    }
    void TearDown() override { ClearTimers(); }

    static std::string Log() {
        lua_State* L = scripttest::State();
        lua_getglobal(L, "log");
        const std::string log = lua_tostring(L, -1);
        lua_pop(L, 1);
        return log;
    }
};

// Timers run in the order they were made, once a frame at most; handles are
// distinct and Cancel stops a waiting timer, also one cancelled by another
// timer in the same frame before its turn.
TEST_F(TimersTest, OrderHandlesAndCancel) {
    ASSERT_EQ(RunLua(R"(
        a = Game.After(0.3, function() mark("a") end)
        b = Game.Every(0.1, function() mark("b") end)
        c = Game.After(0.3, function() mark("c"); Game.Cancel(d) end)
        d = Game.After(0.3, function() mark("d") end)
        distinct = a ~= b and b ~= c and c ~= d)"),
              "");
    EXPECT_TRUE(scripttest::Bool("distinct"));
    EXPECT_EQ(CountTimers(), 4);
    AdvanceTimers(0.1f);
    EXPECT_EQ(Log(), "b");
    AdvanceTimers(0.15f);
    EXPECT_EQ(Log(), "bb");
    AdvanceTimers(0.1f);
    EXPECT_EQ(Log(), "bbabc");
    EXPECT_EQ(CountTimers(), 1);
    // A period shorter than the frame: once in it.
    AdvanceTimers(1.0f);
    EXPECT_EQ(Log(), "bbabcb");
    ASSERT_EQ(RunLua("first = Game.Cancel(b); second = Game.Cancel(b); gone = Game.Cancel(a)"), "");
    EXPECT_TRUE(scripttest::Bool("first"));
    EXPECT_FALSE(scripttest::Bool("second"));
    EXPECT_FALSE(scripttest::Bool("gone"));
    AdvanceTimers(1.0f);
    EXPECT_EQ(Log(), "bbabcb");
    EXPECT_EQ(CountTimers(), 0);
}

// A timer made by a timer starts counting at the next frame; After(0) runs
// at the next frame.
TEST_F(TimersTest, TimersMadeWhileRunningWaitForTheNextFrame) {
    ASSERT_EQ(RunLua("Game.After(0, function() mark('1'); Game.After(0, function() mark('2') end) "
                     "end)"),
              "");
    AdvanceTimers(0.0f);
    EXPECT_EQ(Log(), "1");
    AdvanceTimers(0.0f);
    EXPECT_EQ(Log(), "12");
}

// A failing timer is told once per place with its file:line and keeps its
// turn; a timer that runs too long is stopped by the handler time limit.
TEST_F(TimersTest, FailingAndEndlessTimersAreToldAndTheGameGoesOn) {
    Messages messages;
    ASSERT_EQ(RunLua("\nGame.Every(0.1, function()\n  mark('x')\n  error('boom')\nend)\n"
                     "Game.After(0.1, function() while true do end end)\n",
                     "@mod.lua"),
              "");
    AdvanceTimers(0.1f);
    AdvanceTimers(0.1f);
    EXPECT_EQ(Log(), "xx");
    ASSERT_EQ(messages.Told().size(), 2u) << messages.All();
    EXPECT_EQ(messages.Told()[0], "mod.lua:4: timer handler failed: boom");
    EXPECT_EQ(messages.Told()[1].rfind("mod.lua:6: timer handler failed:", 0), 0u)
        << messages.Told()[1];
}

// Refused delays: a message with the line and nil; nothing is kept.
TEST_F(TimersTest, BadDelaysAreRefused) {
    const struct {
        const char* call;
        const char* message;
    } cases[] = {
        {"Game.After(-1, print)",
         "Game.After: seconds must be a finite number of 0 or more, got -1; no timer made"},
        {"Game.After(1/0, print)",
         "Game.After: seconds must be a finite number of 0 or more, got inf; no timer made"},
        {"Game.Every(0, print)",
         "Game.Every: seconds must be a finite number of at least 0.001, got 0; no timer made"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        Messages messages;
        ASSERT_EQ(RunLua(std::string("\nhandle = ") + c.call, "@mod.lua"), "");
        EXPECT_EQ(Number("handle"), 0);
        EXPECT_TRUE(messages.ToldOnceAt("mod.lua:2", c.message));
    }
    EXPECT_EQ(CountTimers(), 0);
}

}  // namespace
