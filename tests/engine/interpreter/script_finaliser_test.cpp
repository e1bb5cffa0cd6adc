// Script finalisers that raise errors wherever the interpreter runs them: at
// any allocation, also one made by C++ code between script calls. Each case
// must end in a clean message with the game going on: no process abort, no
// jump over C++ frames that own something (the sanitizer build checks the
// memory), and messages told afterwards still work.
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "engine/interpreter/script_mgr.h"
#include "engine/script_widget_test_support.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_lua.h"
#include "engine/ui_test_support.h"
#include "util/report.h"

using namespace uitest;
using scripttest::RunLua;

namespace {

// Arms a finaliser that raises "finaliser boom" each time it runs and arms
// the next one first, so one is always pending; with the collector's pause
// at 0 the collector works at every allocation. `bomb_on = false` disarms it.
const char kArmBomb[] = R"(
    bomb_on = true
    bomb_runs = 0
    local function arm()
        local proxy = newproxy(true)
        getmetatable(proxy).__gc = function()
            if bomb_on then
                bomb_runs = bomb_runs + 1
                arm()
                error("finaliser boom")
            end
        end
    end
    arm()
    collectgarbage("setpause", 0)
)";

const char kDisarm[] = R"(
    bomb_on = false
    collectgarbage("setpause", 200)
    collectgarbage("collect")
)";

// Clicks a 100 x 100 widget at (0, 0) as the frames of the game would.
void ClickAtOrigin(UIWidget& widget) {
    MoveMouse(5, 5);
    Frame(widget);
    PressLeft();
    Frame(widget);
    ReleaseLeft();
    Frame(widget);
    MoveMouse(-10000, -10000);
    Frame(widget);
}

TEST(ScriptFinaliserTest, ErrorsInsideWidgetCallsLeaveNoDanglingScope) {
    const scripttest::MadeWidgets made;
    const scripttest::Messages messages;
    ASSERT_EQ(RunLua(kArmBomb), "");
    const std::string error = RunLua(R"(
        built, failed = 0, 0
        local function build(i)
            return Button{name = "b" .. i, left = 1, top = 2, width = 3, height = 4,
                          textUserData = "t" .. i, Label{name = "c" .. i}}
        end
        for i = 1, 300 do
            if pcall(build, i) then built = built + 1 else failed = failed + 1 end
        end)");
    const double runs = scripttest::Number("bomb_runs");
    const double failed = scripttest::Number("failed");
    ASSERT_EQ(RunLua(kDisarm), "");
    std::printf("%g finaliser runs, %g calls failed\n", runs, failed);
    EXPECT_GT(runs, 0);
    // The loop itself may be hit between calls; the calls never crash. An
    // error inside a call is told as a failed field read (the widget is
    // built) or passed on to the script's pcall (the widget is freed).
    EXPECT_EQ(error, "");
    EXPECT_TRUE(messages.Has("finaliser boom") || failed > 0) << messages.All();
    EXPECT_EQ(scripttest::Number("built") + failed, 300);
    // A message told now names no script call: the scopes of the interrupted
    // calls are gone with them.
    util::ReportOnce("after the widget calls");
    EXPECT_EQ(messages.Told().back(), "after the widget calls");
}

TEST(ScriptFinaliserTest, ErrorsAroundClickHandlersAreToldAndClicksGoOn) {
    ResetInput();
    const scripttest::MadeWidgets made;
    const scripttest::Messages messages;
    ASSERT_EQ(RunLua(R"(
        clicks = 0
        button = Button{onClick = function()
            clicks = clicks + 1
            local garbage = {}
            for i = 1, 200 do garbage[i] = {i} end
        end})"),
              "");
    UIWidget* button = scripttest::Widget("button");
    ASSERT_NE(button, nullptr);
    ClickAtOrigin(*button);
    ASSERT_EQ(RunLua(kArmBomb), "");
    for (int i = 0; i < 50; ++i) {
        ClickAtOrigin(*button);
    }
    const double runs = scripttest::Number("bomb_runs");
    ASSERT_EQ(RunLua(kDisarm), "");
    ClickAtOrigin(*button);
    EXPECT_GT(runs, 0);
    EXPECT_TRUE(messages.Has("onClick handler failed: ")) << messages.All();
    EXPECT_GE(scripttest::Number("clicks"), 2);
    util::ReportOnce("after the clicks");
    EXPECT_EQ(messages.Told().back(), "after the clicks");
}

// What the configuration readers and the resource folder resolver do after
// cfg.lua has run, with a finaliser armed at its end.
TEST(ScriptFinaliserTest, ReadersAfterAScriptCallNeverAbort) {
    const scripttest::Messages messages;
    ScriptManager& scripts = ScriptManager::GetInstance();
    ASSERT_EQ(RunLua("kWidth = 760; kTitle = 'Zarvok'; kVerticalSync = true"), "");
    ASSERT_EQ(RunLua(kArmBomb), "");
    int readable = 0;
    for (int i = 0; i < 200; ++i) {
        const std::string suffix = std::to_string(i);
        readable += scripts.IsGlobalNil("kVerticalSync" + suffix) ? 0 : 1;
        if (scripts.PushRawGlobal("kVerticalSync")) {
            lua_pop(scripts.GetState(), 1);
        }
        readable += scripts.IsGlobalNumber("kWidth") ? 1 : 0;
        scripts.IsGlobalString("kTitle");
        scripts.GetGlobal<std::string>("kTitle");
        scripts.SetGlobalString("kResDir" + suffix, "res_zarvok/" + suffix);
        scripts.RegisterFunction("probe" + suffix, [](lua_State*) { return 0; });
    }
    const double runs = scripttest::Number("bomb_runs");
    ASSERT_EQ(RunLua(kDisarm), "");
    EXPECT_GT(runs, 0);
    EXPECT_GT(readable, 0);
    EXPECT_TRUE(messages.Has("finaliser boom")) << messages.All();
    EXPECT_EQ(scripts.GetGlobal<int>("kWidth"), 760);
}

// The last line: an error with no protected call around it is told and ends
// the process with status 1, not with the interpreter's own abort.
TEST(ScriptFinaliserDeathTest, AnUnprotectedErrorIsToldAndEndsTheProcess) {
    EXPECT_EXIT(
        {
            lua_State* L = ScriptManager::GetInstance().GetState();
            lua_pushstring(L, "raised outside any protected call");
            lua_error(L);
        },
        testing::ExitedWithCode(1),
        "zarvok: stopped: an error escaped the script interpreter: raised outside any "
        "protected call");
}

}  // namespace
