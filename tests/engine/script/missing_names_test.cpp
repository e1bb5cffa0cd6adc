// A call of a name that Game, UI or Screens lack is told as a slip, with
// the nearest name; reading such a name still gives nil.
#include "engine/script/missing_names.h"

#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "engine/script/script_callback.h"
#include "engine/script_widget_test_support.h"
#include "support/temp_dir.h"

using scripttest::Messages;
using scripttest::RunLua;

namespace {

// Runs `body` as a frame handler written in the chunk `chunk`, its body on
// line 2; returns the messages told.
std::string RunHandler(const std::string& chunk, const std::string& body) {
    lua_State* L = scripttest::State();
    const std::string error = RunLua("slipHandler = function()\n" + body + "\nend", "@" + chunk);
    EXPECT_EQ(error, "");
    lua_getglobal(L, "slipHandler");
    ScriptCallback* callback = ScriptCallback::Make(L, -1, "frame");
    lua_pop(L, 1);
    Messages messages;
    callback->CallWith(nullptr, 0);
    delete callback;
    return messages.All();
}

// Each case is a handler's body (its line 2) and the message it gives.
TEST(MissingNamesTest, CallsOfMissingNamesAreToldWithTheNearestName) {
    const struct {
        const char* body;
        const char* message;
    } cases[] = {
        {"Game.PlayMusik('theme.ogg')",
         "frame handler failed: Game.PlayMusik does not exist; did you mean Game.PlayMusic?"},
        {"UI.SetColour(nil, {})",
         "frame handler failed: UI.SetColour does not exist; did you mean UI.SetColor?"},
        {"Screens.Atach('title', nil)",
         "frame handler failed: Screens.Atach does not exist; did you mean Screens.Attach?"},
        {"UI.Show2Things()", "frame handler failed: UI.Show2Things does not exist\n"},
        {"Game:Sav('x', 1)",
         "frame handler failed: Game.Sav does not exist; did you mean Game.Save?"},
        // An argument that reads another missing name does not confuse them.
        {"UI.Hyde(Game.NoSuchThing)",
         "frame handler failed: UI.Hyde does not exist; did you mean UI.Hide?"},
        // A table of the script's own keeps the interpreter's words.
        {"local mine = {} mine.SetColour()",
         "frame handler failed: attempt to call field 'SetColour' (a nil value)"},
        {"local mine = {} mine.Atach()",
         "frame handler failed: attempt to call field 'Atach' (a nil value)"},
    };
    int line = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        ++line;
        const std::string chunk = "slip_" + std::to_string(line) + ".lua";
        const std::string told = RunHandler(chunk, c.body);
        EXPECT_NE(told.find(chunk + ":2: " + c.message), std::string::npos) << told;
    }
}

// Reading a missing name, as a script testing for a function does, gives
// nil and tells nothing.
TEST(MissingNamesTest, FeatureTestsStillReadNil) {
    Messages messages;
    ASSERT_EQ(RunLua(R"(
        hasIt = Game.SpawnPatern ~= nil
        if UI.NoSuchThing then hasIt = true end
        if Screens.Detach then hasIt = true end
        pcallOk = pcall(function() return Game.Nothing end))"),
              "");
    EXPECT_FALSE(scripttest::Bool("hasIt"));
    EXPECT_TRUE(scripttest::Bool("pcallOk"));
    EXPECT_TRUE(messages.Told().empty()) << messages.All();
}

// A start-up script's failure is told the same way.
TEST(MissingNamesTest, AStartUpScriptsSlipIsTold) {
    TempDir dir;
    const std::string file = dir.File("startup_slip.lua");
    {
        std::FILE* out = std::fopen(file.c_str(), "w");
        ASSERT_NE(out, nullptr);
        std::fputs("local x = 1\nUI.Hid(nil)\n", out);
        std::fclose(out);
    }
    Messages messages;
    ScriptManager::GetInstance().RunFile(file);
    EXPECT_NE(messages.All().find(":2: UI.Hid does not exist; did you mean UI.Hide?"),
              std::string::npos)
        << messages.All();
}

// The rewrite leaves every other message as it is.
TEST(MissingNamesTest, OtherMessagesAreKept) {
    for (const char* message : {"x.lua:1: attempt to call global 'Foo' (a nil value)", "deliberate",
                                "x.lua:3: attempt to call field 'NeverRead' (a nil value)",
                                "x.lua:3: attempt to index field 'Foo' (a nil value)"}) {
        EXPECT_EQ(ExplainMissingCall(message), message);
    }
}

}  // namespace
