#include "engine/ui/screen_roots.h"

#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/game_api/quit_request.h"
#include "engine/script_widget_test_support.h"
#include "engine/ui/ui_panel.h"
#include "engine/ui_test_support.h"
#include "support/assert_capture.h"
#include "support/temp_dir.h"

using namespace uitest;
using scripttest::Bool;
using scripttest::Messages;
using scripttest::Number;
using scripttest::RunLua;

namespace {

// The screens the game declares; the engine's roots know none of their own.
void DeclareTestScreens() {
    for (const char* name : {"title", "play", "fail"}) {
        ScreenRoots::GetInstance().Declare(name);
    }
}

// Counts how often each widget is destroyed, and keeps the names of those
// destroyed, then passes the widget on to the hook that was installed before
// (the widget functions' registry).
std::map<const UIWidget*, int>& Destroyed() {
    static std::map<const UIWidget*, int> destroyed;
    return destroyed;
}
std::vector<std::string>& DestroyedNames() {
    static std::vector<std::string> names;
    return names;
}
UIWidget::DestroyHook gPreviousHook = nullptr;
void CountDestroyed(UIWidget* widget) {
    ++Destroyed()[widget];
    DestroyedNames().push_back(widget->GetName());
    if (gPreviousHook != nullptr) {
        gPreviousHook(widget);
    }
}

// The number of trees attached to the title screen's root, for handlers to
// look at while the update that runs them is walking that root.
int TitleChildren(lua_State* L) {
    lua_pushnumber(
        L, static_cast<lua_Number>(ScreenRoots::GetInstance().Root("title")->GetChildren().size()));
    return 1;
}

class ScreenRootsTest : public testing::Test {
protected:
    void SetUp() override {
        scripttest::State();  // the interpreter, with its widget functions, first
        DeclareTestScreens();
        ScreenRoots::GetInstance().Clear();
        ClearQuitRequest();
        ResetInput();
        lua_register(scripttest::State(), "TitleChildren", TitleChildren);
    }
    void TearDown() override {
        ScreenRoots::GetInstance().Clear();
        ClearQuitRequest();
        ResetInput();
    }

    static const UIWidget& Root(const char* screen) {
        return *ScreenRoots::GetInstance().Root(screen);
    }

    // A press and release of the left button at (x, y) over three updates of
    // the screen's root: the pointer arrives, the button goes down, then up.
    static void Click(const char* screen, int x, int y) {
        ScreenRoots& roots = ScreenRoots::GetInstance();
        MoveMouse(x, y);
        roots.Update(screen, 0.01f);
        EndFrame();
        PressLeft();
        roots.Update(screen, 0.01f);
        EndFrame();
        ReleaseLeft();
        roots.Update(screen, 0.01f);
        EndFrame();
        MoveMouse(-10000, -10000);
        roots.Update(screen, 0.01f);
        EndFrame();
    }

    // Deletes the widgets listed in the global table `name`, which nothing
    // else owns.
    static void DeleteLoose(const char* name) {
        lua_State* L = scripttest::State();
        lua_getglobal(L, name);
        for (int i = 1; i <= static_cast<int>(lua_objlen(L, -1)); ++i) {
            lua_rawgeti(L, -1, i);
            UIWidget* widget = ToScriptWidget(L, -1);
            lua_pop(L, 1);
            if (widget != nullptr && widget->GetParent() == nullptr) {
                delete widget;
            }
        }
        lua_pop(L, 1);
    }

    TempDir dir_;
};

// The roots know the screens declared, each once, in the order of declaring;
// a name never declared has no root, and updating or drawing it does nothing.
TEST(ScreenRootsNames, DeclaredNamesOnlyHaveRoots) {
    DeclareTestScreens();
    ScreenRoots& roots = ScreenRoots::GetInstance();
    DeclareTestScreens();
    EXPECT_EQ(roots.Names(), (std::vector<std::string>{"title", "play", "fail"}));
    for (const char* name : {"title", "play", "fail"}) {
        EXPECT_TRUE(roots.IsDeclared(name)) << name;
        EXPECT_NE(roots.Root(name), nullptr) << name;
    }
    for (const char* bad : {"", "Title", "menu", "title "}) {
        EXPECT_FALSE(roots.IsDeclared(bad)) << bad;
        EXPECT_EQ(roots.Root(bad), nullptr) << bad;
        auto* widget = new UIWidget();
        EXPECT_EQ(roots.Attach(bad, widget), ScreenRoots::AttachResult::UnknownScreen) << bad;
        EXPECT_EQ(widget->GetParent(), nullptr);
        delete widget;
        sf::RenderTexture target;
        ASSERT_TRUE(target.create(4, 4));
        roots.Update(bad, 0.01f);
        roots.Draw(bad, target);
    }
}

// Trees attached to each screen are drawn only there and deleted once each,
// by Clear; a second Clear deletes nothing more.
TEST_F(ScreenRootsTest, AttachedTreesAreOwnedDrawnOnTheirScreenAndFreedOnce) {
    const std::string green = LoadTestImage(dir_, 4, 4, sf::Color::Green);
    ASSERT_EQ(RunLua("green = '" + green + R"('
        panel = Panel{name = "panel", left = 10, top = 10, width = 30, height = 30,
                      normalAnim = green,
                      Label{name = "label"}, Button{name = "button", left = 12, top = 12}}
        bare = Widget{name = "bare", Line{name = "line"}}
        window = Window{name = "window", left = 100, top = 0}
        r1 = Screens.Attach("title", panel)
        r2 = Screens.Attach("fail", bare)
        r3 = Screens.Attach("play", window))"),
              "");
    EXPECT_TRUE(Bool("r1") && Bool("r2") && Bool("r3"));
    EXPECT_EQ(Root("title").GetChildren().size(), 1u);
    EXPECT_EQ(Root("fail").GetChildren().size(), 1u);
    EXPECT_EQ(Root("play").GetChildren().size(), 1u);

    sf::RenderTexture target;
    ASSERT_TRUE(target.create(60, 60));
    for (const auto& [screen, shows] :
         {std::pair{"title", true}, {"play", false}, {"fail", false}}) {
        target.clear(sf::Color::Black);
        ScreenRoots::GetInstance().Draw(screen, target);
        target.display();
        const sf::Color middle = target.getTexture().copyToImage().getPixel(25, 25);
        EXPECT_EQ(middle, shows ? sf::Color::Green : sf::Color::Black) << "screen " << screen;
    }

    // Every widget of the three trees: panel, label, button, bare, line,
    // window and its close button.
    std::vector<const UIWidget*> all;
    std::vector<const UIWidget*> open = {&Root("title"), &Root("play"), &Root("fail")};
    while (!open.empty()) {
        const UIWidget* at = open.back();
        open.pop_back();
        for (const auto& child : at->GetChildren()) {
            all.push_back(child.second);
            open.push_back(child.second);
        }
    }
    ASSERT_EQ(all.size(), 7u);

    // Addresses are only compared within one Clear: memory freed by the first
    // may hold the roots the second makes, so the second is checked by names.
    Destroyed().clear();
    gPreviousHook = UIWidget::SetDestroyHook(&CountDestroyed);
    ScreenRoots::GetInstance().Clear();
    const std::map<const UIWidget*, int> firstClear = Destroyed();
    DestroyedNames().clear();
    ScreenRoots::GetInstance().Clear();
    UIWidget::SetDestroyHook(gPreviousHook);
    for (const UIWidget* widget : all) {
        const auto found = firstClear.find(widget);
        EXPECT_EQ(found == firstClear.end() ? 0 : found->second, 1) << widget;
    }
    // The second Clear frees only the empty, unnamed roots the first made.
    EXPECT_FALSE(DestroyedNames().empty());
    for (const std::string& name : DestroyedNames()) {
        EXPECT_EQ(name, "");
    }
    EXPECT_TRUE(Root("title").GetChildren().empty());
    // The script's values no longer name widgets.
    EXPECT_EQ(scripttest::Widget("panel"), nullptr);
    EXPECT_EQ(scripttest::Widget("window"), nullptr);
}

// Each refusal returns false, names the script's file and line, and leaves
// the roots and the widget as they were.
TEST_F(ScreenRootsTest, AttachRefusesWhatItCannotOwn) {
    ASSERT_EQ(RunLua(R"(
        attached = Panel{name = "attached"}
        Screens.Attach("title", attached)
        child = Label{name = "child"}
        parent = Panel{name = "parent", child}
        Screens.Attach("title", parent)
        doomed = Button{name = "doomed"}
        spare = Widget{name = "spare"})"),
              "");
    delete scripttest::Widget("doomed");
    const struct {
        const char* call;
        const char* message;
    } cases[] = {
        {"Screens.Attach('title', nil)", "must be a widget made by the widget functions, got nil"},
        {"Screens.Attach('title')", "got no value"},
        {"Screens.Attach('title', 5)", "got number"},
        {"Screens.Attach('title', {})", "got table"},
        {"Screens.Attach('title', FontManager.GetFont('no such font'))", "no longer (or never"},
        {"Screens.Attach('title', SoundbufManager.GetSoundbuf('no such buffer'))",
         "no longer (or never"},
        {"Screens.Attach('title', doomed)", "no longer (or never"},
        {"Screens.Attach('title', attached)", "already has a parent"},
        {"Screens.Attach('fail', attached)", "already has a parent"},
        {"Screens.Attach('play', parent)", "already has a parent"},
        {"Screens.Attach('title', child)", "already has a parent"},
        {"Screens.Attach('menu', spare)",
         "unknown screen \"menu\"; use \"title\", \"play\" or \"fail\""},
        {"Screens.Attach(1, spare)", "unknown screen number"},
        {"Screens.Attach(nil, spare)", "unknown screen nil"},
    };
    int line = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        ++line;
        Messages messages;
        AssertCapture quiet;
        // Each case on its own line of its own chunk, so no message repeats.
        const std::string chunk = "attach_refusals_" + std::to_string(line) + ".lua";
        ASSERT_EQ(RunLua("\n\nresult = " + std::string(c.call), "@" + chunk), "");
        EXPECT_FALSE(Bool("result"));
        // The handle functions may tell of the missing font or buffer first.
        ASSERT_FALSE(messages.Told().empty());
        const std::string& told = messages.Told().back();
        EXPECT_EQ(told.rfind(chunk + ":3: Screens.Attach: ", 0), 0u) << messages.All();
        EXPECT_NE(told.find(c.message), std::string::npos) << told;
        EXPECT_EQ(Root("title").GetChildren().size(), 2u);
        EXPECT_TRUE(Root("play").GetChildren().empty());
        EXPECT_TRUE(Root("fail").GetChildren().empty());
    }
    EXPECT_EQ(scripttest::Widget("child")->GetParent(), scripttest::Widget("parent"));
    EXPECT_EQ(scripttest::Widget("spare")->GetParent(), nullptr);
    delete scripttest::Widget("spare");
}

// A click handler that attaches new trees, tries to attach one twice, hides
// its own parent and asks to quit twice: the root it runs under keeps its
// children until the update ends, then the new tree joins it once.
TEST_F(ScreenRootsTest, HandlerChangesTheTreeAfterTheWalk) {
    ASSERT_EQ(RunLua(R"(
        clicks = 0
        loose = {}
        button = Button{name = "button", left = 10, top = 10, width = 20, height = 20,
            onClick = function(clicked)
                clicks = clicks + 1
                gotSelf = clicked == button
                extra = Panel{name = "extra"}
                first = Screens.Attach("title", extra)
                again = Screens.Attach("title", extra)
                elsewhere = Screens.Attach("fail", extra)
                adopted = Panel{extra}
                loose[#loose + 1] = adopted
                duringWalk = TitleChildren()
                hid = UI.Hide(panel)
                Game.Quit()
                Game.Quit()
            end}
        panel = Panel{name = "panel", left = 0, top = 0, width = 50, height = 50, button}
        Screens.Attach("title", panel))"),
              "");
    Messages messages;
    AssertCapture quiet;
    Click("title", 15, 15);
    EXPECT_EQ(Number("clicks"), 1);
    EXPECT_TRUE(Bool("gotSelf"));
    EXPECT_TRUE(Bool("first"));
    EXPECT_FALSE(Bool("again"));
    EXPECT_FALSE(Bool("elsewhere"));
    EXPECT_EQ(Number("duringWalk"), 1);
    EXPECT_TRUE(Bool("hid"));
    EXPECT_TRUE(IsQuitRequested());
    // The held tree was not adopted by the panel made in the handler.
    EXPECT_TRUE(scripttest::Widget("adopted")->GetChildren().empty());
    ASSERT_EQ(Root("title").GetChildren().size(), 2u);
    EXPECT_EQ(scripttest::Widget("extra")->GetParent(), &Root("title"));
    EXPECT_TRUE(Root("fail").GetChildren().empty());
    EXPECT_FALSE(scripttest::Widget("panel")->IsVisible());

    // Hidden, the button takes no clicks; shown again, it does.
    Click("title", 15, 15);
    EXPECT_EQ(Number("clicks"), 1);
    ASSERT_EQ(RunLua("UI.Show(panel)"), "");
    Click("title", 15, 15);
    EXPECT_EQ(Number("clicks"), 2);
    EXPECT_EQ(Root("title").GetChildren().size(), 3u);
    DeleteLoose("loose");
}

// A handler that fails on every click is reported with the file and line of
// the failure, and the next click runs it again.
TEST_F(ScreenRootsTest, FailingHandlersAreReportedWithTheirPosition) {
    ASSERT_EQ(RunLua(R"(calls = 0
        Screens.Attach("title", Widget{
            Button{left = 0, top = 0, width = 10, height = 10,
                   onClick = function() calls = calls + 1; error("deliberate") end},
            Button{left = 20, top = 0, width = 10, height = 10,
                   onClick = function() calls = calls + 1; local t = nil; t.x = 1 end},
            Button{left = 40, top = 0, width = 10, height = 10,
                   onClick = function() calls = calls + 1; error({}) end},
            Label{left = 60, top = 0, onClick = function(w) calls = calls + 1; labelled = w end},
        }))",
                     "@failing_handlers.lua"),
              "");
    Messages messages;
    const struct {
        int x;
        const char* message;
    } cases[] = {
        {5, "failing_handlers.lua:4: onClick handler failed: deliberate"},
        {25, "failing_handlers.lua:6: onClick handler failed: attempt to index local 't'"},
        {45, "failing_handlers.lua:8: onClick handler failed: (error object is a table value)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        Click("title", c.x, 5);
        Click("title", c.x, 5);
        EXPECT_TRUE(messages.Has(c.message)) << messages.All();
    }
    EXPECT_EQ(Number("calls"), 6);
    // A label gets the widget as its argument too.
    Click("title", 60, 0);
    EXPECT_EQ(Number("calls"), 7);
    EXPECT_NE(scripttest::Widget("labelled"), nullptr);
    EXPECT_EQ(messages.Told().size(), 3u) << messages.All();
}

TEST_F(ScreenRootsTest, OnClickOfTheWrongKindIsReportedAndIgnored) {
    Messages messages;
    ASSERT_EQ(RunLua(R"(
        local button = Button{onClick = 5}
        local panel = Panel{onClick = "no"}
        local line = Line{onClick = function() end}
        Screens.Attach("play", Widget{button, panel, line}))",
                     "@wrong_onclick.lua"),
              "");
    EXPECT_TRUE(
        messages.Has("wrong_onclick.lua:2: Button: \"onClick\" must be a function, got "
                     "number; ignored"))
        << messages.All();
    EXPECT_TRUE(
        messages.Has("wrong_onclick.lua:3: Panel: \"onClick\" must be a function, got "
                     "string \"no\"; ignored"))
        << messages.All();
    EXPECT_TRUE(messages.Has("wrong_onclick.lua:4: Line: a line receives no clicks"))
        << messages.All();
}

// Trees attached before the update are updated; the roots of other screens
// are not.
TEST_F(ScreenRootsTest, OnlyTheScreenGivenIsUpdated) {
    ASSERT_EQ(RunLua(R"(hits = {}
        for _, screen in ipairs{"title", "play", "fail"} do
            Screens.Attach(screen, Button{left = 0, top = 0, width = 10, height = 10,
                onClick = function() hits[#hits + 1] = screen end})
        end)"),
              "");
    Click("fail", 5, 5);
    ASSERT_EQ(RunLua("result = table.concat(hits, ',')"), "");
    lua_getglobal(scripttest::State(), "result");
    EXPECT_STREQ(lua_tostring(scripttest::State(), -1), "fail");
    lua_pop(scripttest::State(), 1);
}

}  // namespace
