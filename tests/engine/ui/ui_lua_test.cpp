/*
 * Tests the seven script functions that build widgets from Lua tables by running real Lua on the
 * ScriptManager's single interpreter and then reading the resulting C++ widgets back through the
 * globals the script set. The fixture's Run executes a chunk and restores the stack. Global and
 * GlobalAs turn a global into a live widget pointer. Image and Text register the images and
 * display strings that tables name. A fresh MadeWidgets is created in SetUp and dropped in
 * TearDown, so the widgets each test leaves without a parent go with it. The cases cover the keys
 * each kind reads, adoption of children, alpha, the bounds on count and depth, and how bad input
 * is refused or skipped.
 */
#include "engine/ui/ui_lua.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/interpreter/script_mgr.h"
#include "engine/resources/default_font.h"
#include "engine/resources/string_mgr.h"
#include "engine/script_widget_test_support.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_label.h"
#include "engine/ui/ui_line.h"
#include "engine/ui/ui_panel.h"
#include "engine/ui/ui_progressbar.h"
#include "engine/ui/ui_tooltip.h"
#include "engine/ui/ui_window.h"
#include "engine/ui_test_support.h"
#include "support/assert_capture.h"
#include "support/temp_dir.h"

using namespace uitest;

namespace {

// The order must match kWidgetFunctions index by index, as SevenFunctionsAreRegisteredAsGlobals
// checks.
const char* const kFunctions[] = {"Button",      "Label",  "Line",  "Panel",
                                  "Progressbar", "Widget", "Window"};

// Builds widgets through the real script functions on the engine's one
// interpreter. Every widget the functions return during a test is noted (a
// wrapper around each function), and the trees that are left without a parent
// are deleted afterwards, since nothing else owns them.
class UILuaTest : public testing::Test {
protected:
    void SetUp() override {
        ResetInput();
        Events().clear();
        made_ = std::make_unique<scripttest::MadeWidgets>();
    }

    void TearDown() override {
        made_.reset();
        ResetInput();
    }

    // Every helper goes through this singleton's state, so globals set by one Run stay readable by
    // later calls and by scripttest's helpers.
    static lua_State* State() { return ScriptManager::GetInstance().GetState(); }

    // Runs `code`; returns the error text, or "" on success.
    static std::string Run(const std::string& code) {
        lua_State* L = State();
        // The stack top is saved so that an error message or leftover values never pile up.
        // BadArgumentsAreScriptErrors checks that the top is unchanged.
        const int top = lua_gettop(L);
        std::string error;
        if (luaL_dostring(L, code.c_str()) != 0) {
            const char* message = lua_tostring(L, -1);
            // lua_tostring gives null when the error value is not a string or a number, so a
            // placeholder text is used instead.
            error = message ? message : "(not a string)";
        }
        lua_settop(L, top);
        return error;
    }

    // The live widget held by the global `name`, or null.
    static UIWidget* Global(const char* name) {
        lua_State* L = State();
        lua_getglobal(L, name);
        // Yields null once the widget has been deleted, as DeletedWidgetIsNotAdopted shows, so the
        // result can be checked before use.
        UIWidget* widget = ToScriptWidget(L, -1);
        lua_pop(L, 1);
        return widget;
    }

    template <typename Kind>
    static Kind* GlobalAs(const char* name) {
        UIWidget* widget = Global(name);
        // dynamic_cast gives null for a widget of another kind. The failure names the global, and
        // the null is still returned for the caller's own check.
        Kind* kind = dynamic_cast<Kind*>(widget);
        EXPECT_NE(kind, nullptr) << name;
        return kind;
    }

    // Loads a solid image and returns its name.
    std::string Image(unsigned width, unsigned height, sf::Color color = sf::Color::Red) {
        return LoadTestImage(dir_, width, height, color);
    }

    // Adds a display text in the default font and returns its key.
    static std::string Text(const std::wstring& text, float size = 20) {
        // The static counter makes every key unique across calls and tests, so a later text never
        // replaces one a test still holds.
        static int counter = 0;
        const std::string key = "uitest_text_" + std::to_string(++counter);
        StringManager::GetInstance().AddString(key, text, GetDefaultFont(), size);
        return key;
    }

    TempDir dir_;
    // Deletes the widgets a test made and left without a parent.
    std::unique_ptr<scripttest::MadeWidgets> made_;
};

std::string Quote(const std::string& text) {
    return "\"" + text + "\"";
}

// Widgets made by scripts that exist at once are bounded: the one past the
// bound is refused at the call (nil) with a message, and widgets can be made
// again once others are gone.
TEST_F(UILuaTest, TheNumberOfScriptWidgetsIsBounded) {
    // room counts how many more script widgets may exist, given those already alive before this
    // test.
    const std::size_t room = kMaxScriptWidgets - CountScriptWidgets();
    scripttest::Messages messages;
    ASSERT_EQ(scripttest::RunLua("\nfor i = 1, " + std::to_string(room) +
                                     " do assert(Widget{}) end\n"
                                     "refused = Label{}",
                                 "@widgets.lua"),
              "");
    // The loop made exactly room widgets, so this Label is the first one past the bound and
    // returns nil.
    EXPECT_EQ(scripttest::Widget("refused"), nullptr);
    // Told where the call was made: here in the test's wrapper round Label.
    EXPECT_TRUE(messages.Has(": Label: scripts may have at most " +
                             std::to_string(kMaxScriptWidgets) +
                             " widgets at once; no widget made"))
        << messages.All();
    // Renewing made_ releases the loop's widgets, none of which has a parent, which makes room for
    // the Label below.
    made_.reset();
    made_ = std::make_unique<scripttest::MadeWidgets>();
    ASSERT_EQ(scripttest::RunLua("again = Label{}"), "");
    EXPECT_NE(scripttest::Widget("again"), nullptr);
}

TEST_F(UILuaTest, SevenFunctionsAreRegisteredAsGlobals) {
    lua_State* L = State();
    // Seven is the number of names in kFunctions.
    for (int i = 0; i < 7; ++i) {
        EXPECT_STREQ(kWidgetFunctions[i].name, kFunctions[i]);
        // The globals are wrappers, so the C functions are read from the table of originals and
        // compared with the registered entries.
        lua_getglobal(L, "__originals");  // kept by MadeWidgets
        lua_getfield(L, -1, kFunctions[i]);
        EXPECT_EQ(lua_tocfunction(L, -1), kWidgetFunctions[i].func) << kFunctions[i];
        lua_pop(L, 2);
    }
}

TEST_F(UILuaTest, EachFunctionMakesItsKindAndReturnsAPlainPointer) {
    ASSERT_EQ(Run(R"(
        b, l, i, p = Button{}, Label{}, Line{}, Panel{}
        g, w, n = Progressbar{}, Widget{}, Window{}
        kind = type(b)
        meta = getmetatable(b))"),
              "");
    EXPECT_NE(GlobalAs<UIButton>("b"), nullptr);
    EXPECT_NE(GlobalAs<UILabel>("l"), nullptr);
    EXPECT_NE(GlobalAs<UILine>("i"), nullptr);
    EXPECT_NE(GlobalAs<UIPanel>("p"), nullptr);
    EXPECT_NE(GlobalAs<UIProgressbar>("g"), nullptr);
    EXPECT_NE(GlobalAs<UIWindow>("n"), nullptr);
    UIWidget* plain = Global("w");
    ASSERT_NE(plain, nullptr);
    // typeid compares the exact dynamic type, so a subclass returned by Widget would fail here.
    EXPECT_EQ(typeid(*plain), typeid(UIWidget));
    // A userdata with no metatable is a bare pointer the script can only pass back to the widget
    // functions.
    EXPECT_EQ(ScriptManager::GetInstance().GetGlobal<std::string>("kind"), "userdata");
    lua_getglobal(State(), "meta");
    EXPECT_TRUE(lua_isnil(State(), -1));
    lua_pop(State(), 1);
}

TEST_F(UILuaTest, RectangleNeedsBothCoordinatesAndAPlainWidgetReadsNone) {
    ASSERT_EQ(Run(R"(
        both = Button{left = 10, top = 20}
        leftOnly = Button{left = 10, width = 30}
        sized = Button{left = 1, top = 2, width = 30, height = 40}
        plain = Widget{left = 10, top = 20, width = 5, height = 5, tooltipStringKey = "x"})"),
              "");
    EXPECT_EQ(Global("both")->GetPosition(), sf::Vector2f(10, 20));
    EXPECT_EQ(Global("both")->GetSize(), sf::Vector2f(100, 100));
    EXPECT_TRUE(Global("both")->GetAnimations().empty());
    // Left without top sets no position, and width without height sets no size, so both stay at
    // the defaults (0, 0) and 100 x 100.
    EXPECT_EQ(Global("leftOnly")->GetPosition(), sf::Vector2f(0, 0));
    EXPECT_EQ(Global("leftOnly")->GetSize(), sf::Vector2f(100, 100));
    EXPECT_EQ(Global("sized")->GetPosition(), sf::Vector2f(1, 2));
    EXPECT_EQ(Global("sized")->GetSize(), sf::Vector2f(30, 40));
    // A plain Widget reads none of the rectangle or tooltip keys.
    EXPECT_EQ(Global("plain")->GetPosition(), sf::Vector2f(0, 0));
    EXPECT_EQ(Global("plain")->GetSize(), sf::Vector2f(100, 100));
    EXPECT_TRUE(IsEmptyText(Global("plain")->GetTooltip()));
}

TEST_F(UILuaTest, ButtonReadsEveryKeyWithLooksFittedToTheFinalRectangle) {
    const std::string normal = Image(50, 25), hovered = Image(10, 10, sf::Color::Green);
    const std::string pressed = Image(20, 20), disabled = Image(40, 40);
    const std::string tip = Text(L"Tip");
    ASSERT_EQ(Run("b = Button{ name = 'ok', left = 10, top = 20, width = 200, height = 100,"
                  " tooltipStringKey = " +
                  Quote(tip) +
                  ", tooltipTopleft = {5, 6}, useRelativeTooltipTopleft = true,"
                  " normalAnim = " +
                  Quote(normal) + ", hoveredAnim = " + Quote(hovered) +
                  ", pressedAnim = " + Quote(pressed) + ", disabledAnim = " + Quote(disabled) +
                  ", textUserData = 'data', pressedSoundKey = 'click', alpha = 128 }"),
              "");
    UIButton* b = GlobalAs<UIButton>("b");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->GetName(), "ok");
    EXPECT_EQ(b->GetPosition(), sf::Vector2f(10, 20));
    EXPECT_EQ(b->GetSize(), sf::Vector2f(200, 100));
    EXPECT_EQ(b->GetTooltip().getString(), sf::String("Tip"));
    EXPECT_EQ(b->GetTooltipTopleft(), sf::Vector2f(5, 6));
    EXPECT_TRUE(b->GetUseRelativeTooltipTopleft());
    EXPECT_TRUE(b->HasNormal() && b->HasHovered() && b->HasPressed() && b->HasDisabled());
    // The 50 x 25 normal image is scaled to 200 x 100 (4 and 4), and the 10 x 10 hovered image to
    // 20 and 10.
    EXPECT_EQ(b->GetAnimation("_normal").getScale(), sf::Vector2f(4, 4));
    EXPECT_EQ(b->GetAnimation("_hovered").getScale(), sf::Vector2f(20, 10));
    // The normal look sits at the rectangle's centre: 10 + 200 / 2 and 20 + 100 / 2.
    EXPECT_EQ(b->GetAnimation("_normal").getPosition(), sf::Vector2f(110, 70));
    EXPECT_EQ(b->GetTextUserData(), "data");
    EXPECT_EQ(b->GetPressedSoundKey(), "click");
    EXPECT_EQ(b->GetAlpha(), 128.0f);
    // An alpha of 128 reaches every look, so it is applied after the looks are made.
    for (const auto& look : b->GetAnimations()) {
        EXPECT_EQ(look.second.getColor().a, 128) << look.first;
    }
}

TEST_F(UILuaTest, EmptyOrMissingNamesLeaveThePartOut) {
    AssertCapture asserts;
    ASSERT_EQ(Run("p = Panel{normalAnim = '', disabledAnim = 5, textUserData = ''}\n"
                  "b = Button{pressedSoundKey = 7, hoveredAnim = 'uitest no such image'}"),
              "");
    UIPanel* p = GlobalAs<UIPanel>("p");
    EXPECT_FALSE(p->HasNormal());
    EXPECT_TRUE(p->HasDisabled());  // the number 5 reads as the image name "5"
    EXPECT_EQ(p->GetTextUserData(), "");
    UIButton* b = GlobalAs<UIButton>("b");
    // The number 7 is read as the sound key string "7".
    EXPECT_EQ(b->GetPressedSoundKey(), "7");
    // An unknown image follows the image manager: told, 10 x 10 stand-in.
    EXPECT_TRUE(b->HasHovered());
    EXPECT_EQ(b->GetAnimation("_hovered").getTextureRect(), sf::IntRect(0, 0, 10, 10));
    // Checks that no assertion from the image manager was raised along the way.
    EXPECT_FALSE(asserts.Has("false", "engine/image_mgr"));
}

TEST_F(UILuaTest, LabelTakesItsTextSizeStyleAndColour) {
    const std::string key = Text(L"Hello there", 24);
    // The width and height in the table do not hold for a Label, whose size comes from the text's
    // bounds. The colour mixes three positional components with a named a.
    ASSERT_EQ(
        Run("l = Label{left = 5, top = 6, width = 300, height = 50, stringKey = " + Quote(key) +
            ", color = {255, 0, 0, a = 200}, hoveredStyle = 2.7 }\n"
            "m = Label{hoveredStyle = -1.5}\n"
            "n = Label{color = {g = 10}}"),
        "");
    UILabel* l = GlobalAs<UILabel>("l");
    const sf::FloatRect bounds = l->GetText().getLocalBounds();
    EXPECT_EQ(l->GetText().getString(), sf::String("Hello there"));
    EXPECT_EQ(l->GetText().getCharacterSize(), 24u);
    EXPECT_EQ(l->GetSize(), sf::Vector2f(bounds.width, bounds.height));
    EXPECT_EQ(l->GetPosition(), sf::Vector2f(5, 6));
    EXPECT_EQ(l->GetText().getFillColor(), sf::Color(255, 0, 0, 200));
    // 2.7 becomes 2 and, below, -1.5 becomes -1, so fractional styles are cut toward zero.
    EXPECT_EQ(l->GetHoveredStyle(), 2);
    EXPECT_EQ(GlobalAs<UILabel>("m")->GetHoveredStyle(), -1);
    // Only green is given, so the other components read as 255.
    EXPECT_EQ(GlobalAs<UILabel>("n")->GetText().getFillColor(), sf::Color(255, 10, 255, 255));
    EXPECT_EQ(GlobalAs<UILabel>("n")->GetHoveredStyle(), -1);
}

TEST_F(UILuaTest, WindowCloseButtonFromItsTableHidesTheWindow) {
    const std::string look = Image(8, 8);
    ASSERT_EQ(Run("w = Window{left = 200, top = 100, width = 300, height = 200,"
                  " closeBtn = {name = 'x', left = 480, top = 100, width = 16, height = 16,"
                  " normalAnim = " +
                  Quote(look) + ", alpha = 3, pressedSoundKey = 'no', textUserData = 'no'}}"),
              "");
    UIWindow* w = GlobalAs<UIWindow>("w");
    UIButton* close = w->GetCloseButton();
    EXPECT_EQ(close->GetPosition(), sf::Vector2f(480, 100));
    EXPECT_EQ(close->GetSize(), sf::Vector2f(16, 16));
    EXPECT_TRUE(close->HasNormal());
    EXPECT_EQ(close->GetName(), "x");
    EXPECT_EQ(w->GetChild("_closeButton"), close);
    // alpha, pressedSoundKey and textUserData inside closeBtn are not applied to the close button;
    // it keeps 255 and empty strings.
    EXPECT_EQ(close->GetAlpha(), 255.0f);
    EXPECT_EQ(close->GetPressedSoundKey(), "");
    EXPECT_EQ(close->GetTextUserData(), "");

    MoveMouse(250, 150);  // inside the window only
    // Each click takes three frames: move, press, release.
    Frame(*w);
    PressLeft();
    Frame(*w);
    ReleaseLeft();
    Frame(*w);
    EXPECT_TRUE(w->IsVisible());
    // (488, 108) lies inside the close button's 480..496 by 100..116 rectangle.
    MoveMouse(488, 108);
    Frame(*w);
    PressLeft();
    Frame(*w);
    ReleaseLeft();
    Frame(*w);
    EXPECT_FALSE(w->IsVisible());
}

TEST_F(UILuaTest, WindowWithoutCloseTableHasItsCloseButtonMovedWithIt) {
    ASSERT_EQ(Run("w = Window{left = 200, top = 100}"), "");
    UIWindow* w = GlobalAs<UIWindow>("w");
    // Without a closeBtn table, the close button takes the window's position and has no look.
    EXPECT_EQ(w->GetCloseButton()->GetPosition(), sf::Vector2f(200, 100));
    EXPECT_FALSE(w->GetCloseButton()->HasNormal());
    MoveMouse(299, 199);
    Frame(*w);
    PressLeft();
    Frame(*w);
    ReleaseLeft();
    Frame(*w);
    // A click at (299, 199) near the window's far corner hit the close button and hid the window.
    EXPECT_FALSE(w->IsVisible());
}

TEST_F(UILuaTest, ChildrenAreAdoptedByNameAtTheirOwnPositions) {
    // Non-widget entries in the array part are skipped, while a widget under a string key such as
    // label = is adopted all the same.
    ASSERT_EQ(Run(R"(
        root = Panel{left = 100, top = 100,
            Button{name = "b", left = 150, top = 160},
            Button{name = "a", left = 110, top = 120},
            label = Label{name = "c"},
            "strings", 42, {}, true})"),
              "");
    UIWidget* root = Global("root");
    std::vector<std::string> names;
    for (const auto& child : root->GetChildren()) {
        names.push_back(child.first);
        EXPECT_EQ(child.second->GetParent(), root);
    }
    // Children are keyed by their own names and iterate in name order, so "a" comes before "b"
    // whatever their order in the table.
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(root->GetChild("b")->GetPosition(), sf::Vector2f(150, 160));
    root->SetPosition({0, 0});
    // Moving the root by (-100, -100) moves the child with it, from (150, 160) to (50, 60).
    EXPECT_EQ(root->GetChild("b")->GetPosition(), sf::Vector2f(50, 60));
}

TEST_F(UILuaTest, UnnamedChildrenAreBothAdoptedTheLaterFirst) {
    ASSERT_EQ(Run(R"(
        first = Widget{}
        second = Widget{}
        root = Widget{first, second})"),
              "");
    UIWidget* root = Global("root");
    ASSERT_EQ(root->GetChildren().size(), 2u);
    auto it = root->GetChildren().begin();
    // Both unnamed children are kept, and iteration yields the second before the first.
    EXPECT_EQ(it->second, Global("second"));
    EXPECT_EQ(std::next(it)->second, Global("first"));
}

TEST_F(UILuaTest, OnlyContainerKindsAdoptChildren) {
    for (const char* kind : {"Line", "Label"}) {
        SCOPED_TRACE(kind);
        ASSERT_EQ(Run(std::string("child = Widget{}\nholder = ") + kind + "{child}"), "");
        EXPECT_TRUE(Global("holder")->GetChildren().empty());
        // The child stays without a parent, so made_ still owns it.
        EXPECT_EQ(Global("child")->GetParent(), nullptr);
    }
    for (const char* kind : {"Widget", "Button", "Panel", "Progressbar", "Window"}) {
        SCOPED_TRACE(kind);
        ASSERT_EQ(Run(std::string("child = Widget{name = 'kid'}\nholder = ") + kind + "{child}"),
                  "");
        // Each container kind adopts the widget and becomes its parent.
        EXPECT_EQ(Global("child")->GetParent(), Global("holder"));
    }
}

TEST_F(UILuaTest, AlphaComesLastAndReachesEveryLookAndChild) {
    const std::string look = Image(4, 4);
    const std::string key = Text(L"Text");
    ASSERT_EQ(Run("p = Panel{normalAnim = " + Quote(look) +
                  ", alpha = 128, Label{name = 'l', stringKey = " + Quote(key) +
                  "}, Button{name = 'b', normalAnim = " + Quote(look) + "}}"),
              "");
    UIPanel* p = GlobalAs<UIPanel>("p");
    EXPECT_EQ(p->GetAnimation("_normal").getColor().a, 128);
    UILabel* label = dynamic_cast<UILabel*>(p->GetChild("l"));
    ASSERT_NE(label, nullptr);
    // The label was added as a child before alpha was applied, yet its text alpha is 128, so alpha
    // is applied after children.
    EXPECT_EQ(label->GetText().getFillColor().a, 128);
    EXPECT_EQ(p->GetChild("b")->GetAnimation("_normal").getColor().a, 128);
}

TEST_F(UILuaTest, ProgressbarLooksFromItsTable) {
    const std::string bottom = Image(10, 10), mid = Image(10, 10, sf::Color::Green);
    ASSERT_EQ(Run("g = Progressbar{left = 0, top = 0, width = 200, height = 20, bottomAnim = " +
                  Quote(bottom) + ", midAnim = " + Quote(mid) + "}"),
              "");
    UIProgressbar* g = GlobalAs<UIProgressbar>("g");
    EXPECT_TRUE(g->HasMid());
    EXPECT_FALSE(g->HasAnimation("_top"));
    g->SetValue(50);
    // Value 50 of 100 on a 200-wide bar gives a 100-wide fill at the bar's corner.
    EXPECT_EQ(g->GetAnimation("_mid").getGlobalBounds(), sf::FloatRect(0, 0, 100, 20));
}

TEST_F(UILuaTest, TableMetatablesTakePartInTheLookup) {
    ASSERT_EQ(Run(R"(
        local style = {top = 7, width = 20, height = 30, tooltipTopleft = {1, 2}}
        b = Button(setmetatable({left = 5}, {__index = style})))"),
              "");
    // Keys missing from the table are found through its __index metatable, nested tables like
    // tooltipTopleft included.
    EXPECT_EQ(Global("b")->GetPosition(), sf::Vector2f(5, 7));
    EXPECT_EQ(Global("b")->GetSize(), sf::Vector2f(20, 30));
    EXPECT_EQ(Global("b")->GetTooltipTopleft(), sf::Vector2f(1, 2));
}

// Bad tables: each gives a script error naming the problem, or a widget with a
// defined fallback; none may crash.
TEST_F(UILuaTest, BadArgumentsAreScriptErrors) {
    struct Case {
        const char* code;
        const char* error;
    };
    const Case cases[] = {
        {"Button(5)", "Button: argument 1 (table) must be a widget table, got number"},
        {"Label()", "Label: argument 1 (table) must be a widget table, got no value"},
        {"Panel(nil)", "Panel: argument 1 (table) must be a widget table, got nil"},
        {"Window('x')", "Window: argument 1 (table) must be a widget table, got string"},
        {"Line(Widget{})", "Line: argument 1 (table) must be a widget table, got userdata"},
        {"Progressbar(print)",
         "Progressbar: argument 1 (table) must be a widget table, got function"},
        {"Widget({}, 3)", "Widget: argument 2 (table) must be a widget table, got number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        lua_State* L = State();
        const int top = lua_gettop(L);
        const std::string error = Run(c.code);
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        // A refused call must leave the stack as it found it.
        EXPECT_EQ(lua_gettop(L), top);
    }
}

TEST_F(UILuaTest, NestedValuesOfTheWrongKindAreSkipped) {
    // Mistakes in nested values are reported on stderr, not raised as errors, so the whole chunk
    // must run and stderr is captured to check the reports.
    testing::internal::CaptureStderr();
    ASSERT_EQ(Run(R"(
        b = Button{tooltipTopleft = 5, useRelativeTooltipTopleft = "yes"}
        l = Label{color = "red", hoveredStyle = "wide"}
        w = Window{closeBtn = 7}
        m = Button{tooltipTopleft = {"a", nil, 3}}
        e = Button(setmetatable({}, {__index = function() error("boom") end})))"),
              "");
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("\"tooltipTopleft\" must be a table, got number"), std::string::npos) << err;
    EXPECT_NE(err.find("\"color\" must be a table, got string"), std::string::npos);
    EXPECT_NE(err.find("\"closeBtn\" must be a table, got number"), std::string::npos);
    EXPECT_NE(err.find("boom"), std::string::npos);
    EXPECT_EQ(Global("b")->GetTooltipTopleft(), sf::Vector2f(0, 0));
    // The label m earlier kept a hoveredStyle of -1 when the key was absent, but a non-number here
    // gives 0.
    EXPECT_FALSE(Global("b")->GetUseRelativeTooltipTopleft());  // not numeric: false
    EXPECT_EQ(GlobalAs<UILabel>("l")->GetText().getFillColor(), sf::Color::White);
    EXPECT_EQ(GlobalAs<UILabel>("l")->GetHoveredStyle(), 0);  // not a number: 0
    EXPECT_EQ(GlobalAs<UIWindow>("w")->GetCloseButton()->GetPosition(), sf::Vector2f(0, 0));
    EXPECT_EQ(Global("m")->GetTooltipTopleft(), sf::Vector2f(0, 0));
    // An __index function that raises is reported ("boom"), and the widget is still made with its
    // default 100 x 100 size.
    EXPECT_EQ(Global("e")->GetSize(), sf::Vector2f(100, 100));
}

TEST_F(UILuaTest, ForeignLightUserdataIsNeverAdopted) {
    struct Case {
        const char* title;
        const char* code;
    };
    // Light userdata from other managers, a font and a sound buffer, must be told apart from
    // widgets, including inside a closeBtn table.
    const Case cases[] = {
        {"font", "root = Widget{FontManager.GetFont('uitest no font')}"},
        {"sound buffer", "root = Panel{SoundbufManager.GetSoundbuf('uitest no buffer')}"},
        {"inside a close button", "root = Window{closeBtn = {FontManager.GetFont('x')}}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        AssertCapture asserts;
        testing::internal::CaptureStderr();
        ASSERT_EQ(Run(c.code), "");
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(asserts.Empty());  // a script's mistake: told, never asserted
        EXPECT_NE(err.find("not a widget made by the widget functions"), std::string::npos);
        UIWidget* root = Global("root");
        ASSERT_NE(root, nullptr);
        // The only child allowed is the window's own close button, and it must stay empty.
        for (const auto& child : root->GetChildren()) {
            EXPECT_EQ(child.first, "_closeButton");
            EXPECT_TRUE(child.second->GetChildren().empty());
        }
    }
}

TEST_F(UILuaTest, DeletedWidgetIsNotAdopted) {
    ASSERT_EQ(Run("gone = Widget{}"), "");
    delete Global("gone");
    // Once deleted, the global's pointer no longer resolves to a live widget.
    EXPECT_EQ(Global("gone"), nullptr);
    AssertCapture asserts;
    testing::internal::CaptureStderr();
    ASSERT_EQ(Run("root = Widget{gone}"), "");
    // stderr is captured only to keep the report out of the test output; its text is discarded.
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(asserts.Empty());
    EXPECT_TRUE(Global("root")->GetChildren().empty());
}

TEST_F(UILuaTest, AWidgetIsAdoptedOnceWhateverTheTables) {
    struct Case {
        const char* title;
        const char* code;
        const char* owner;  // the global that must end up the child's parent
        const char* other;  // a global that must not hold the child
    };
    // The first table to hold a widget adopts it, and every later attempt is refused. In the third
    // case, p2 adopts p1 while a stays with p1. In the last case, the close button adopts a before
    // Window{a} tries.
    const Case cases[] = {
        {"in two tables", "a = Widget{} p1 = Widget{a} p2 = Panel{a}", "p1", "p2"},
        {"twice in one table", "a = Widget{} p1 = Widget{a, a} p2 = Widget{}", "p1", "p2"},
        {"again beside its own parent", "a = Widget{} p1 = Widget{a} p2 = Widget{p1, a}", "p1",
         "none"},
        {"into a close button and a window",
         "a = Widget{} p1 = Window{closeBtn = {a}} p2 = Window{a}", "none", "p2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        AssertCapture asserts;
        ASSERT_EQ(Run(c.code), "");
        // A script mistake: told as a message, never asserted.
        EXPECT_TRUE(asserts.Empty());
        UIWidget* a = Global("a");
        ASSERT_NE(a, nullptr);
        if (std::string(c.owner) != "none") {
            EXPECT_EQ(a->GetParent(), Global(c.owner));
            // The owner holds exactly one child, so an entry repeated in one table is not added
            // twice.
            EXPECT_EQ(Global(c.owner)->GetChildren().size(), 1u);
        } else {
            // Here the close button inside p1 is the parent.
            EXPECT_EQ(a->GetParent(), GlobalAs<UIWindow>("p1")->GetCloseButton());
        }
        if (std::string(c.other) != "none") {
            for (const auto& child : Global(c.other)->GetChildren()) {
                EXPECT_NE(child.second, a);
            }
        }
        // Clears the globals so the next case starts with fresh widgets.
        Run("a, p1, p2 = nil, nil, nil");
    }
}

TEST_F(UILuaTest, NestingTooDeepForTheParserIsAScriptError) {
    std::string code = "deep = ";
    // 300 nested constructors exceed the Lua parser's nesting limit, so the chunk fails to compile
    // and no widget is built.
    for (int i = 0; i < 300; ++i) {
        code += "Widget{";
    }
    for (int i = 0; i < 300; ++i) {
        code += "}";
    }
    const std::string error = Run(code);
    EXPECT_NE(error, "");
}

TEST_F(UILuaTest, TreesBuiltInALoopStopAtTheDepthLimit) {
    AssertCapture asserts;
    testing::internal::CaptureStderr();
    ASSERT_EQ(Run(R"(
        local w = Widget{}
        for i = 2, 300 do w = Widget{name = tostring(i), w} end
        deep = w
        w = Widget{}
        for i = 2, 256 do w = Widget{w} end
        limit = w
        w = Window{}
        for i = 2, 256 do w = Window{w} end
        windows = w)"),
              "");
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("deeper than 256 levels"), std::string::npos) << err;
    // Counts levels by always following the first child down to a widget with none.
    auto height = [](UIWidget* widget) {
        int levels = 0;
        while (widget != nullptr) {
            ++levels;
            widget =
                widget->GetChildren().empty() ? nullptr : widget->GetChildren().begin()->second;
        }
        return levels;
    };
    // The 257th level was refused: the chain above it starts again at 1.
    EXPECT_EQ(height(Global("deep")), 300 - 256);
    // Exactly 256 levels are accepted.
    EXPECT_EQ(height(Global("limit")), 256);
    // One refusal in the first chain and one in the chain of windows, whose
    // close buttons are not a level of their own above the child: script
    // mistakes, told as messages and never asserted.
    EXPECT_TRUE(asserts.Empty());
    // The deepest trees update, draw, take alpha and go without trouble.
    UIWidget* limit = Global("limit");
    limit->SetAlpha(10);
    limit->Update(0.01f);
    Render(*limit, 10, 10);
}

}  // namespace
