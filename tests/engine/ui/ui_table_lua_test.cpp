/*
 * Exercises the UI table that Lua scripts use to show, hide, move, size, relabel and set progress
 * bars on widgets made by the widget functions. Each test runs a chunk through RunLua, which
 * returns an empty string on success or the error text otherwise. The test then reads the script's
 * globals back with Bool, Number and scripttest::Widget. Messages collects what the functions
 * report; a chunk name starting with "@" makes each report begin with that name and the script
 * line. The failure tests check both the value the call returned and the last report.
 */
#include "engine/ui/ui_table_lua.h"

#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "engine/resources/default_font.h"
#include "engine/resources/string_mgr.h"
#include "engine/script_widget_test_support.h"
#include "engine/ui/ui_label.h"
#include "engine/ui/ui_progressbar.h"
#include "engine/ui_test_support.h"
#include "support/assert_capture.h"
#include "support/temp_dir.h"

using scripttest::Bool;
using scripttest::Messages;
using scripttest::Number;
using scripttest::RunLua;

namespace {

class UITableTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // Registered once for the whole suite, both keys use the default font at size 20; the
        // second text is longer, so a label switched to it must grow wider.
        StringManager::GetInstance().AddString("uitable_short", L"Hi", GetDefaultFont(), 20);
        StringManager::GetInstance().AddString("uitable_long", L"A much longer text",
                                               GetDefaultFont(), 20);
    }
    scripttest::MadeWidgets made_;
};

TEST_F(UITableTest, ShowAndHideReachTheWholeSubtree) {
    // Hide and Show both return true here, and IsVisible of the child follows its panel both ways.
    ASSERT_EQ(RunLua(R"(
        child = Label{name = "child"}
        panel = Panel{name = "panel", child}
        hidden = UI.Hide(panel)
        childAfterHide = UI.IsVisible(child)
        shown = UI.Show(panel)
        childAfterShow = UI.IsVisible(child))"),
              "");
    EXPECT_TRUE(Bool("hidden"));
    EXPECT_FALSE(Bool("childAfterHide"));
    EXPECT_TRUE(Bool("shown"));
    EXPECT_TRUE(Bool("childAfterShow"));
}

// The label takes the text of the key, fits its size to it and keeps its
// colour; an unknown key or a widget that is no label leaves it unchanged.
TEST_F(UITableTest, SetTextShowsADisplayStringByKey) {
    Messages messages;
    ASSERT_EQ(RunLua(R"(
        label = Label{left = 5, top = 6, stringKey = "uitable_short", color = {255, 0, 0, 255}}
        shortWidth = UI.GetSize(label)
        changed = UI.SetText(label, "uitable_long")
        longWidth, longHeight = UI.GetSize(label)
        unknown = UI.SetText(label, "uitable_no_such_key")
        notLabel = UI.SetText(Button{}, "uitable_short"))",
                     "@set_text.lua"),
              "");
    EXPECT_TRUE(Bool("changed"));
    EXPECT_GT(Number("longWidth"), Number("shortWidth"));
    EXPECT_GT(Number("longHeight"), 0);
    auto* label = dynamic_cast<UILabel*>(scripttest::Widget("label"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetText().getString().toAnsiString(), "A much longer text");
    EXPECT_EQ(label->GetText().getFillColor(), sf::Color::Red);
    EXPECT_FALSE(Bool("unknown"));
    EXPECT_FALSE(Bool("notLabel"));
    EXPECT_TRUE(
        messages.Has("set_text.lua:6: UI.SetText: unknown string key "
                     "\"uitable_no_such_key\"; text unchanged"))
        << messages.All();
    EXPECT_TRUE(messages.Has("set_text.lua:7: UI.SetText: argument 1 (label) must be a Label"))
        << messages.All();
}

TEST_F(UITableTest, SetPositionMovesTheSubtreeAndGetSizeReadsTheRectangle) {
    ASSERT_EQ(RunLua(R"(
        child = Button{left = 20, top = 30, width = 5, height = 6}
        panel = Panel{left = 10, top = 10, width = 40, height = 50, child}
        moved = UI.SetPosition(panel, 110, 210)
        w, h = UI.GetSize(panel))"),
              "");
    EXPECT_TRUE(Bool("moved"));
    EXPECT_EQ(Number("w"), 40);
    EXPECT_EQ(Number("h"), 50);
    // The panel moves from (10, 10) to (110, 210), by (100, 200), so the child at (20, 30) moves
    // by the same amount to (120, 230); the panel's size stays 40 by 50.
    EXPECT_EQ(scripttest::Widget("child")->GetPosition(), sf::Vector2f(120, 230));
}

// A progress bar's value starts at 0 (the fill one pixel wide) and follows
// UI.SetValue within 0 to 100; values outside are kept within with a message,
// NaN changes nothing.
TEST_F(UITableTest, SetValueAndGetValueReadAndCutTheFill) {
    TempDir dir;
    // A 10 by 10 green image written into the temporary directory; its path goes into the script
    // between single quotes as the bar's fill.
    const std::string fill = uitest::LoadTestImage(dir, 10, 10, sf::Color::Green);
    ASSERT_EQ(RunLua("bar = Progressbar{width = 200, height = 10, midAnim = '" + fill +
                     "'}\nstart = UI.GetValue(bar)"),
              "");
    auto* bar = dynamic_cast<UIProgressbar*>(scripttest::Widget("bar"));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(Number("start"), 0);
    // The fill's drawn width: the bar is 200 pixels wide, so a value v gives 2 v pixels but never
    // under 1, e.g. 50 gives 100 and 0 gives 1.
    const auto fillWidth = [bar] { return bar->GetAnimation("_mid").getGlobalBounds().width; };
    EXPECT_FLOAT_EQ(fillWidth(), 1.0f);
    // The cases run in order against one bar; the NaN case expects 0 only because the case before
    // it left the value there, and "'25'" shows that a numeric string is taken as its number.
    const struct {
        const char* value;
        double used;
        const char* message;  // "" for none
    } cases[] = {
        {"50", 50, ""},
        {"100", 100, ""},
        {"'25'", 25, ""},
        {"0", 0, ""},
        {"130", 100, "UI.SetValue: value 130 is outside 0 to 100; 100 is used"},
        {"-4", 0, "UI.SetValue: value -4 is outside 0 to 100; 0 is used"},
        {"0/0", 0, "UI.SetValue: value is not a number (NaN); unchanged"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        Messages messages;
        ASSERT_EQ(RunLua(std::string("\nresult = UI.SetValue(bar, ") + c.value +
                             ")\nnow = UI.GetValue(bar)",
                         "@bar.lua"),
                  "");
        EXPECT_EQ(Number("result"), c.used);
        EXPECT_EQ(Number("now"), c.used);
        EXPECT_FLOAT_EQ(fillWidth(), std::max(static_cast<float>(c.used) * 2.0f, 1.0f));
        if (*c.message == '\0') {
            EXPECT_TRUE(messages.Told().empty()) << messages.All();
        } else {
            // The whole output must be exactly that one line.
            EXPECT_EQ(messages.All(), std::string("bar.lua:2: ") + c.message + "\n");
        }
    }
}

// Every function refuses values that are no live widget with a message and
// false (GetSize with nothing); keys and coordinates of the wrong type are
// script errors.
TEST_F(UITableTest, BadArgumentsAreReported) {
    const struct {
        const char* call;
        const char* message;
    } cases[] = {
        {"result = UI.Show(nil)",
         "UI.Show: argument 1 (widget) must be a widget made by the "
         "widget functions, got nil"},
        {"result = UI.Hide(3)",
         "UI.Hide: argument 1 (widget) must be a widget made by the "
         "widget functions, got number"},
        {"result = UI.IsVisible(FontManager.GetFont('none'))", "UI.IsVisible: argument 1"},
        {"result = UI.SetText('label', 'uitable_short')", "UI.SetText: argument 1"},
        {"result = UI.GetSize({})", "UI.GetSize: argument 1 (widget)"},
        {"result = UI.SetPosition(true, 1, 2)", "UI.SetPosition: argument 1 (widget)"},
        {"result = UI.SetValue(Button{}, 5)",
         "UI.SetValue: argument 1 (bar) must be a Progressbar"},
        {"result = UI.GetValue(Label{})", "UI.GetValue: argument 1 (bar) must be a Progressbar"},
        {"result = UI.GetValue(nil)", "UI.GetValue: argument 1 (widget)"},
    };
    // Numbering the cases gives each its own chunk name, so a report left from an earlier case
    // cannot match the prefix.
    int line = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        ++line;
        Messages messages;
        AssertCapture quiet;
        const std::string chunk = "ui_bad_" + std::to_string(line) + ".lua";
        // result starts as a string, so the check below passes only if the failing call itself
        // assigned nil or false.
        ASSERT_EQ(RunLua(std::string("result = 'unchanged'\n") + c.call, "@" + chunk), "");
        lua_getglobal(scripttest::State(), "result");
        EXPECT_TRUE(
            lua_isnil(scripttest::State(), -1) ||
            (lua_isboolean(scripttest::State(), -1) && !lua_toboolean(scripttest::State(), -1)));
        lua_pop(scripttest::State(), 1);
        // A handle function may tell of its unknown name first.
        ASSERT_FALSE(messages.Told().empty());
        const std::string& told = messages.Told().back();
        // rfind from position 0 can only match at the start, making this a prefix test.
        EXPECT_EQ(told.rfind(chunk + ":2: ", 0), 0u) << messages.All();
        EXPECT_NE(told.find(c.message), std::string::npos) << messages.All();
    }
    // Each call passes a key or coordinate of the wrong type, or leaves one out; that raises a Lua
    // error, so RunLua returns its text instead of an empty string.
    for (const char* call : {"UI.SetText(Label{}, nil)", "UI.SetPosition(Button{}, 'x', 1)",
                             "UI.SetPosition(Button{}, 1)", "UI.SetValue(Progressbar{}, {})"}) {
        SCOPED_TRACE(call);
        const std::string error = RunLua(call);
        EXPECT_NE(error.find("must be a"), std::string::npos) << error;
    }
}

}  // namespace
