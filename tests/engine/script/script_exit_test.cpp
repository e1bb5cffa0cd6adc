#include "engine/script/script_exit.h"

#include <string>

#include <gtest/gtest.h>

#include "engine/script_widget_test_support.h"
#include "engine/ui/ui_widget.h"
#include "engine/ui_test_support.h"

using namespace uitest;
using scripttest::Messages;
using scripttest::RunLua;

namespace {

class ScriptExitTest : public testing::Test {
protected:
    void SetUp() override { ClearScriptExit(); }
    void TearDown() override { ClearScriptExit(); }
};

// os.exit records the status asked for and unwinds the script: the code
// after it does not run, and the error names the call.
TEST_F(ScriptExitTest, ExitRecordsTheStatusAndStopsTheScript) {
    const struct {
        const char* call;
        int status;
    } cases[] = {
        {"os.exit()", 0},      {"os.exit(3)", 3},   {"os.exit(2.5)", 2}, {"os.exit(true)", 0},
        {"os.exit(false)", 1}, {"os.exit(nil)", 0}, {"os.exit('7')", 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        ClearScriptExit();
        const std::string error =
            RunLua(std::string("after = false\n") + c.call + "\nafter = true", "@exit.lua");
        EXPECT_NE(error.find("exit.lua:2: os.exit(" + std::to_string(c.status) +
                             "): the game ends after this frame"),
                  std::string::npos)
            << error;
        EXPECT_TRUE(ScriptExitRequested());
        EXPECT_EQ(ScriptExitStatus(), c.status);
        EXPECT_FALSE(scripttest::Bool("after"));
    }
}

// A code of another kind is the usual argument error, and ends nothing.
TEST_F(ScriptExitTest, ACodeOfAnotherKindIsAnArgumentError) {
    for (const char* call : {"os.exit({})", "os.exit('soon')", "os.exit(print)"}) {
        SCOPED_TRACE(call);
        const std::string error = RunLua(call);
        EXPECT_NE(error.find("os.exit: argument 1 (code) must be a number or a boolean"),
                  std::string::npos)
            << error;
        EXPECT_FALSE(ScriptExitRequested());
    }
}

// A script catching the unwinding with pcall goes on, and the game still
// ends: the request stands.
TEST_F(ScriptExitTest, PcallCatchesTheUnwindingButNotTheRequest) {
    ASSERT_EQ(RunLua("ok = pcall(os.exit, 4)\nafter = true"), "");
    EXPECT_FALSE(scripttest::Bool("ok"));
    EXPECT_TRUE(scripttest::Bool("after"));
    EXPECT_TRUE(ScriptExitRequested());
    EXPECT_EQ(ScriptExitStatus(), 4);
}

// A click handler ending the game is no failing handler: nothing is told.
TEST_F(ScriptExitTest, AHandlerEndingTheGameIsNoFailure) {
    ResetInput();
    ASSERT_EQ(RunLua("exit_widget = Button{onClick = function() os.exit(6) end}"), "");
    UIWidget* widget = scripttest::Widget("exit_widget");
    ASSERT_NE(widget, nullptr);
    Messages messages;
    MoveMouse(5, 5);
    Frame(*widget);
    PressLeft();
    Frame(*widget);
    ReleaseLeft();
    Frame(*widget);
    MoveMouse(-10000, -10000);
    Frame(*widget);
    EXPECT_TRUE(ScriptExitRequested());
    EXPECT_EQ(ScriptExitStatus(), 6);
    EXPECT_TRUE(messages.Told().empty()) << messages.All();
    delete widget;
    ASSERT_EQ(RunLua("exit_widget = nil"), "");
    ResetInput();
}

}  // namespace
