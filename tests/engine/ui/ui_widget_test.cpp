/*
 * Tests for UIWidget's pointer handling, child tree, delegates, geometry, looks, alpha and sounds.
 * The uitest helpers drive a shared cursor and left button (MoveMouse, PressLeft, ReleaseLeft,
 * LeftButton), and Frame runs one update over a widget tree. Widgets built with Recorded append
 * "kind:name" strings to the shared Events() log. Each test builds its widgets, queues input, runs
 * Frame and then compares the log and the widget state. Input is reset around every test so a held
 * button or cursor position never carries over. File-scope globals record destructions and counted
 * delegate deletions for the ownership tests.
 */
#include "engine/ui/ui_widget.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/sound_mgr.h"
#include "engine/resources/soundbuf_mgr.h"
#include "engine/ui_test_support.h"
#include "support/assert_capture.h"
#include "support/temp_dir.h"

using namespace uitest;

namespace {

// Fixture for every test. SetUp resets input and clears the shared log, and TearDown resets input
// again, so no test inherits hover or press state. dir_ holds the temporary image and sound files
// that tests write.
class UIWidgetTest : public testing::Test {
protected:
    void SetUp() override {
        ResetInput();
        Events().clear();
    }
    void TearDown() override { ResetInput(); }

    // A named widget that records its events.
    static std::unique_ptr<UIWidget> Recorded(const std::string& name, sf::Vector2f position,
                                              sf::Vector2f size = {100.0f, 100.0f}) {
        // The default 100x100 size matches the constructor default checked below. The widget is
        // returned as a unique_ptr, so tests that give it to AddChild call release() first,
        // because the parent then owns and deletes it.
        auto widget = std::make_unique<UIWidget>();
        widget->SetName(name);
        widget->SetPosition(position);
        widget->SetSize(size);
        Record(*widget);
        return widget;
    }

    TempDir dir_;
};

// Records the names of destroyed widgets, passing them on to the hook that was
// installed before.
std::vector<std::string>& Destroyed() {
    // The list is a function-local static, so it exists on the first hook call and lives across
    // tests. Each DestroyRecorder clears it, so a test sees only its own destructions.
    static std::vector<std::string> names;
    return names;
}
// Holds the hook that was installed before the recorder, so RecordDestroyed can chain to it and
// the recorder's destructor can put it back.
UIWidget::DestroyHook gPreviousHook = nullptr;
// The name is read before forwarding to the older hook, while the widget is still whole.
void RecordDestroyed(UIWidget* widget) {
    Destroyed().push_back(widget->GetName());
    if (gPreviousHook != nullptr) {
        gPreviousHook(widget);
    }
}
// Declare this before the widgets whose destruction is checked. Those widgets then die inside its
// lifetime and are all recorded, and the previous hook is restored when the test ends.
class DestroyRecorder {
public:
    DestroyRecorder() {
        Destroyed().clear();
        gPreviousHook = UIWidget::SetDestroyHook(&RecordDestroyed);
    }
    ~DestroyRecorder() { UIWidget::SetDestroyHook(gPreviousHook); }
};

// A delegate whose destruction is counted.
int gDeletedDelegates = 0;
// Call does nothing. The destructor only counts, so a test can tell how many delegates a widget
// deleted. Equals compares identity, so two instances never match.
class CountedDelegate : public util::IDelegate1<UIWidget*> {
public:
    ~CountedDelegate() override { ++gDeletedDelegates; }
    bool MatchesType(const std::type_info& type) const override {
        return type == typeid(CountedDelegate);
    }
    void Call(UIWidget*) override {}
    bool Equals(const util::IDelegate1<UIWidget*>* other) const override { return other == this; }
};
// Builds a new list holding one counted delegate. The setter it is passed to takes the list, as
// the deletion test shows.
WidgetDelegateList* CountedList() {
    WidgetDelegateList* list = new WidgetDelegateList();
    list->Add(new CountedDelegate());
    return list;
}

UIWidget* Named(const std::string& name) {
    UIWidget* widget = new UIWidget();  // handed to AddChild, which takes ownership
    widget->SetName(name);
    return widget;
}

// Returns child names in GetChildren iteration order, which is the order the sorting tests compare
// against. Children are keyed entries, hence child.second.
std::vector<std::string> ChildNames(const UIWidget& widget) {
    std::vector<std::string> names;
    for (const auto& child : widget.GetChildren()) {
        names.push_back(child.second->GetName());
    }
    return names;
}

TEST_F(UIWidgetTest, StartsWithTheDocumentedDefaults) {
    UIWidget widget;
    EXPECT_EQ(widget.GetName(), "");
    EXPECT_EQ(widget.GetPosition(), sf::Vector2f(0, 0));
    EXPECT_EQ(widget.GetSize(), sf::Vector2f(100, 100));
    EXPECT_EQ(widget.GetParent(), nullptr);
    EXPECT_TRUE(widget.IsEnabled());
    EXPECT_TRUE(widget.IsVisible());
    EXPECT_FALSE(widget.IsHovered());
    EXPECT_FALSE(widget.IsPressed());
    EXPECT_EQ(widget.GetAlpha(), 255.0f);
    EXPECT_TRUE(widget.GetAnimations().empty());
    EXPECT_TRUE(widget.GetChildren().empty());
    EXPECT_FALSE(widget.GetUseRelativeTooltipTopleft());
}

// A widget at 0,0 of size 100 covers 0 to 100 inclusive on both axes. So 100,100 is inside and 101
// or -1 on either axis is outside: both ends of the rectangle are closed.
TEST_F(UIWidgetTest, CursorInsideIncludesTheEdges) {
    struct Case {
        int x, y;
        bool inside;
    };
    const Case cases[] = {
        {0, 0, true},    {100, 100, true}, {100, 0, true},  {50, 50, true},
        {101, 0, false}, {0, 101, false},  {-1, 50, false}, {50, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        // Each case gets a fresh widget and a cleared log, so hover left from the previous case
        // cannot suppress this case's enter.
        auto widget = Recorded("w", {0, 0});
        Events().clear();
        MoveMouse(c.x, c.y);
        Frame(*widget);
        EXPECT_EQ(widget->IsHovered(), c.inside);
        EXPECT_EQ(Events(),
                  c.inside ? std::vector<std::string>{"enter:w"} : std::vector<std::string>{});
    }
}

// The frame the pointer arrives in counts: a press there is a press, and a
// tap (arrive, press and release in one frame, as a touch screen sends it) is
// a click. Each edge counts where the event put it.
TEST_F(UIWidgetTest, EdgesInTheFrameThePointerArrivesCount) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> path;  // moves, a press after the first
        bool release;                           // a release at the end
        std::vector<std::string> events;
        bool pressedAfter;
    };
    const Case cases[] = {
        {"arrive and press", {{10, 10}}, false, {"enter:w", "press:w"}, true},
        {"a tap", {{10, 10}}, true, {"enter:w", "press:w", "click:w"}, false},
        {"press outside, then arrive", {{150, 150}, {10, 10}}, true, {"enter:w"}, false},
        // The pointer ends outside, so the widget never sees it enter; the
        // press still counts, and the release elsewhere ends it, no click.
        {"press inside, release outside", {{10, 10}, {150, 150}}, true, {"press:w"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A case may end with the button held, so input is reset before the next case builds its
        // widget.
        ResetInput();
        auto widget = Recorded("w", {0, 0});
        Events().clear();
        // The press is queued at the first point and the later moves come after it. All of it
        // reaches the widget in the one Frame below. With a press at 150,150 the press starts
        // outside, so a later release inside gives only enter.
        MoveMouse(c.path.front().first, c.path.front().second);
        PressLeft();
        for (std::size_t i = 1; i < c.path.size(); ++i) {
            MoveMouse(c.path[i].first, c.path[i].second);
        }
        if (c.release) {
            ReleaseLeft();
        }
        Frame(*widget);
        EXPECT_EQ(Events(), c.events);
        EXPECT_EQ(widget->IsPressed(), c.pressedAfter);
    }
    ResetInput();
}

// A slow click: enter in the first frame, press in the second, nothing while held, click on the
// release frame. The widget stays hovered afterwards.
TEST_F(UIWidgetTest, PressAndReleaseInsideClick) {
    auto widget = Recorded("w", {10, 10});
    MoveMouse(20, 20);
    Frame(*widget);
    PressLeft();
    Frame(*widget);
    EXPECT_TRUE(widget->IsPressed());
    Frame(*widget);  // held: nothing new
    ReleaseLeft();
    Frame(*widget);
    EXPECT_EQ(Events(), (std::vector<std::string>{"enter:w", "press:w", "click:w"}));
    EXPECT_TRUE(widget->IsHovered());
    EXPECT_FALSE(widget->IsPressed());
}

// Both edges in one frame give press then click in that order. The two extra frames prove no edge
// is kept and replayed.
TEST_F(UIWidgetTest, PressAndReleaseInTheSameFrameClickOnce) {
    auto widget = Recorded("w", {0, 0});
    MoveMouse(20, 20);
    Frame(*widget);
    PressLeft();
    ReleaseLeft();
    Frame(*widget);
    EXPECT_EQ(Events(), (std::vector<std::string>{"enter:w", "press:w", "click:w"}));
    EXPECT_FALSE(widget->IsPressed());
    // Nothing is left over for the next frames.
    Frame(*widget);
    Frame(*widget);
    EXPECT_EQ(Events(), (std::vector<std::string>{"enter:w", "press:w", "click:w"}));
}

// LeftButton queues one button event of the given type. Every queued edge of a frame is handled in
// order, so two full clicks in one frame log twice.
TEST_F(UIWidgetTest, EveryEdgeOfAFrameCountsInOrder) {
    struct Case {
        const char* name;
        bool heldBefore;  // the button went down in an earlier frame
        std::vector<sf::Event::EventType> edges;
        std::vector<std::string> events;
        bool pressedAfter;
    };
    // Short aliases keep the edge lists in the cases readable.
    const auto P = sf::Event::MouseButtonPressed;
    const auto R = sf::Event::MouseButtonReleased;
    const Case cases[] = {
        {"two quick clicks",
         false,
         {P, R, P, R},
         {"press:w", "click:w", "press:w", "click:w"},
         false},
        {"release then a new press", true, {R, P}, {"click:w", "press:w"}, true},
        {"a repeated press is no edge", true, {P, R}, {"click:w"}, false},
        {"a release never pressed", false, {R}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetInput();
        auto widget = Recorded("w", {0, 0});
        MoveMouse(20, 20);
        Frame(*widget);
        // When the button is already down, the press is handled in its own frame before the log is
        // cleared. The log then shows only the edges of the next frame. A second P while held is
        // no new edge, and R gives the click.
        if (c.heldBefore) {
            PressLeft();
            Frame(*widget);
        }
        Events().clear();
        for (sf::Event::EventType type : c.edges) {
            LeftButton(type);
        }
        Frame(*widget);
        EXPECT_EQ(Events(), c.events);
        EXPECT_EQ(widget->IsPressed(), c.pressedAfter);
    }
}

void HideWidget(UIWidget* widget) {
    widget->SetVisible(false);
}

// The click runs HideWidget instead of the logging delegate, which is why no click:w appears. The
// press queued after it in the same frame then produces nothing, because the widget is already
// hidden.
TEST_F(UIWidgetTest, AClickThatHidesTheWidgetEndsItsFrame) {
    auto widget = Recorded("w", {0, 0});
    widget->SetClickDelegates(ListOf(&HideWidget));
    MoveMouse(20, 20);
    Frame(*widget);
    PressLeft();
    ReleaseLeft();
    PressLeft();
    Frame(*widget);
    EXPECT_EQ(Events(), (std::vector<std::string>{"enter:w", "press:w"}));
    EXPECT_FALSE(widget->IsVisible());
}

// Leaving while held logs leave. The release outside ends the press without a click, and both
// hovered and pressed end false.
TEST_F(UIWidgetTest, PressInsideReleaseOutsideGivesNoClick) {
    auto widget = Recorded("w", {0, 0});
    MoveMouse(20, 20);
    Frame(*widget);
    PressLeft();
    Frame(*widget);
    MoveMouse(300, 300);
    Frame(*widget);
    ReleaseLeft();
    Frame(*widget);
    EXPECT_EQ(Events(), (std::vector<std::string>{"enter:w", "press:w", "leave:w"}));
    EXPECT_FALSE(widget->IsPressed());
    EXPECT_FALSE(widget->IsHovered());
}

// A press that began outside never makes the widget pressed, so the release inside gives no click,
// only the enter.
TEST_F(UIWidgetTest, PressOutsideReleaseInsideGivesNoClick) {
    auto widget = Recorded("w", {0, 0});
    MoveMouse(300, 300);
    PressLeft();
    Frame(*widget);
    MoveMouse(20, 20);
    Frame(*widget);
    ReleaseLeft();
    Frame(*widget);
    EXPECT_EQ(Events(), (std::vector<std::string>{"enter:w"}));
}

// Leaving while held drops the press. On coming back the widget logs a new enter but no click when
// released.
TEST_F(UIWidgetTest, LeavingAndComingBackWhileHeldGivesNoClick) {
    auto widget = Recorded("w", {0, 0});
    MoveMouse(20, 20);
    Frame(*widget);
    PressLeft();
    Frame(*widget);
    MoveMouse(300, 300);
    Frame(*widget);
    MoveMouse(20, 20);
    Frame(*widget);
    ReleaseLeft();
    Frame(*widget);
    EXPECT_EQ(Events(), (std::vector<std::string>{"enter:w", "press:w", "leave:w", "enter:w"}));
}

// SetEnabled(false) clears hovered and pressed at once without logging leave. While disabled, the
// release and the move outside log nothing. Because hover was cleared, re-enabling with the cursor
// inside yields a fresh enter.
TEST_F(UIWidgetTest, DisabledWidgetIgnoresTheMouseAndDisablingResetsItsStateSilently) {
    auto widget = Recorded("w", {0, 0});
    MoveMouse(20, 20);
    Frame(*widget);
    PressLeft();
    Frame(*widget);
    ASSERT_TRUE(widget->IsPressed());
    widget->SetEnabled(false);
    EXPECT_FALSE(widget->IsHovered());
    EXPECT_FALSE(widget->IsPressed());
    ReleaseLeft();
    Frame(*widget);
    MoveMouse(300, 300);
    Frame(*widget);
    EXPECT_EQ(Events(), (std::vector<std::string>{"enter:w", "press:w"}));
    // Enabled again, the cursor inside counts as a fresh enter.
    widget->SetEnabled(true);
    MoveMouse(30, 30);
    Frame(*widget);
    EXPECT_EQ(Events().back(), "enter:w");
}

// While hidden, frames leave the state untouched: hovered stays true although the cursor left, and
// the press is not logged. The first frame after showing sees the cursor outside and logs leave.
TEST_F(UIWidgetTest, HiddenWidgetKeepsItsStateAndLeavesWhenShownAgain) {
    auto widget = Recorded("w", {0, 0});
    MoveMouse(20, 20);
    Frame(*widget);
    widget->SetVisible(false);
    MoveMouse(300, 300);
    PressLeft();
    Frame(*widget);
    EXPECT_TRUE(widget->IsHovered());
    EXPECT_EQ(Events(), (std::vector<std::string>{"enter:w"}));
    widget->SetVisible(true);
    Frame(*widget);
    EXPECT_EQ(Events(), (std::vector<std::string>{"enter:w", "leave:w"}));
}

// Two looks of one switch in one place: a click on the shown one hides it and
// shows the other. The children are updated in name order, so the look shown
// by the click may be updated after it in the same frame.
UIWidget* gSwitchLooks[2] = {nullptr, nullptr};
// Shared click delegate for both looks: it hides the clicked look and shows the other. It reads
// the global array, so both entries must be set before any click.
void SwitchLooks(UIWidget* clicked) {
    for (UIWidget* look : gSwitchLooks) {
        look->SetVisible(look != clicked);
    }
}

TEST_F(UIWidgetTest, ALookShownByAClickDoesNotTakeThatClickToo) {
    struct Case {
        const char* what;
        bool quick;  // the press and the release within one frame
    };
    const Case cases[] = {{"quick clicks", true}, {"slow clicks", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetInput();
        // The 200x200 root holds both 32x32 looks at 0,0, so the cursor at 10,10 is over both.
        UIWidget root;
        root.SetSize({200.0f, 200.0f});
        // "a_off" is updated before "b_on": the switch from off to on is the
        // order in which a shown look could see the click again.
        UIWidget* off = Recorded("a_off", {0, 0}, {32, 32}).release();
        UIWidget* on = Recorded("b_on", {0, 0}, {32, 32}).release();
        root.AddChild(off, "a_off");
        root.AddChild(on, "b_on");
        gSwitchLooks[0] = off;
        gSwitchLooks[1] = on;
        for (UIWidget* look : gSwitchLooks) {
            look->SetClickDelegates(ListOf(&SwitchLooks));
        }
        // "b_on" starts as the only shown look.
        off->SetVisible(false);
        MoveMouse(10, 10);
        // Two frames settle hover before any click, so the first press lands on a hovered look.
        Frame(root);
        Frame(root);
        // Each click is press, an optional frame between the edges, release, then two frames. The
        // extra frames let the newly shown look update with the button up. The checks require
        // exactly one switch per click: after click 1, "b_on" is hidden and "a_off" is shown.
        for (int click = 1; click <= 4; ++click) {
            SCOPED_TRACE(click);
            PressLeft();
            if (!c.quick) {
                Frame(root);
            }
            ReleaseLeft();
            Frame(root);
            Frame(root);
            // Every click switches: on, off, on, off.
            EXPECT_EQ(on->IsVisible(), click % 2 == 0);
            EXPECT_EQ(off->IsVisible(), click % 2 == 1);
        }
    }
}

// Visibility and enabling set on the root reach the grandchild. Setting a child visible again does
// not change its parent.
TEST_F(UIWidgetTest, VisibilityAndEnablingReachTheWholeSubtree) {
    UIWidget root;
    UIWidget* child = Named("child");
    UIWidget* grandchild = Named("grandchild");
    child->AddChild(grandchild, "g");
    root.AddChild(child, "c");
    root.SetVisible(false);
    root.SetEnabled(false);
    EXPECT_FALSE(child->IsVisible());
    EXPECT_FALSE(grandchild->IsVisible());
    EXPECT_FALSE(grandchild->IsEnabled());
    grandchild->SetVisible(true);  // downwards only
    EXPECT_FALSE(root.IsVisible());
}

// Cursor 60,60 lies in child (10 to 110), sibling (50 to 150) and parent (0 to 200). Children
// update first in key order, then the parent. Every one logs enter, so a child taking the pointer
// does not stop siblings or the parent.
TEST_F(UIWidgetTest, ChildrenReactBeforeTheirParentAndNothingIsConsumed) {
    auto parent = Recorded("parent", {0, 0}, {200, 200});
    UIWidget* child = Recorded("child", {10, 10}).release();
    parent->AddChild(child, "child");
    UIWidget* sibling = Recorded("sibling", {50, 50}).release();
    parent->AddChild(sibling, "sibling");
    MoveMouse(60, 60);
    Frame(*parent);
    EXPECT_EQ(Events(), (std::vector<std::string>{"enter:child", "enter:sibling", "enter:parent"}));
}

// Assumes the widget has a parent.
void HideParent(UIWidget* widget) {
    widget->GetParent()->SetVisible(false);
}

// The child updates first and its enter delegate hides the parent, and through it the child. The
// parent then gets no update that frame: no log entry and no hover. The child is not recorded, so
// its own enter does not appear.
TEST_F(UIWidgetTest, ParentHiddenByAChildsDelegateGetsNoEventThatFrame) {
    auto parent = Recorded("parent", {0, 0});
    UIWidget* child = Named("child");
    child->SetEnterDelegates(ListOf(&HideParent));
    parent->AddChild(child, "child");
    MoveMouse(20, 20);
    Frame(*parent);
    EXPECT_TRUE(Events().empty());
    EXPECT_FALSE(parent->IsHovered());
}

// The cases show the rule: children sort by key, not widget name. A repeated key that is the
// smallest present puts the newcomer first. A repeated key above the smallest puts it last. That
// is why three empty keys come out newest first.
TEST_F(UIWidgetTest, ChildOrderFollowsNamesAndTheRuleForEqualNames) {
    struct Case {
        const char* title;
        std::vector<std::pair<std::string, std::string>> adds;  // (key, widget name)
        std::vector<std::string> order;
    };
    const Case cases[] = {
        {"names sort", {{"b", "b"}, {"a", "a"}}, {"a", "b"}},
        {"empty names: latest first", {{"", "x"}, {"", "y"}, {"", "z"}}, {"z", "y", "x"}},
        {"repeated name above the smallest goes last",
         {{"a", "a"}, {"b", "b1"}, {"b", "b2"}},
         {"a", "b1", "b2"}},
        {"repeated smallest name goes first",
         {{"a", "a1"}, {"b", "b"}, {"a", "a2"}},
         {"a2", "a1", "b"}},
        {"key, not the widget's name, orders",
         {{"2", "first"}, {"1", "second"}},
         {"second", "first"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // The 500x500 parent and the cursor at 10,10 put every child at 0,0 under the pointer, so
        // the enter order shows the update order.
        auto parent = Recorded("parent", {0, 0}, {500, 500});
        for (const auto& add : c.adds) {
            UIWidget* child = Recorded(add.second, {0, 0}).release();
            parent->AddChild(child, add.first);
        }
        EXPECT_EQ(ChildNames(*parent), c.order);
        // Updates and draws follow the same order.
        Events().clear();
        MoveMouse(10, 10);
        Frame(*parent);
        std::vector<std::string> expected;
        for (const std::string& name : c.order) {
            expected.push_back("enter:" + name);
        }
        expected.push_back("enter:parent");
        EXPECT_EQ(Events(), expected);
        ResetInput();
    }
}

// Both children use key "a", and "a" is the smallest key, so the later child "a2" sorts first and
// GetChild returns it. A missing key returns null and raises a report from util/container, which
// AssertCapture catches.
TEST_F(UIWidgetTest, GetChildGivesTheFirstOfItsNameOrNullWithAReport) {
    UIWidget parent;
    UIWidget* a = Named("a1");
    UIWidget* b = Named("a2");
    parent.AddChild(a, "a");
    parent.AddChild(b, "a");
    EXPECT_EQ(parent.GetChild("a"), b);
    AssertCapture asserts;
    EXPECT_EQ(parent.GetChild("missing"), nullptr);
    EXPECT_TRUE(asserts.Only("false", "util/container"));
}

// Each refused AddChild raises a report naming the failed check and leaves the tree as it was.
// SetParent on a widget that already has a parent is refused the same way.
TEST_F(UIWidgetTest, RefusedAdoptionsAreReportedAndChangeNothing) {
    // Created before the inner block, so every widget destroyed inside it is recorded.
    DestroyRecorder destroyed;
    {
        UIWidget first;
        first.SetName("first");
        UIWidget second;
        second.SetName("second");
        UIWidget* child = Named("child");
        first.AddChild(child, "c");
        UIWidget* grandchild = Named("grandchild");
        child->AddChild(grandchild, "g");

        struct Case {
            const char* title;
            UIWidget* parent;
            UIWidget* widget;
            const char* report;
        };
        const Case cases[] = {
            {"null", &second, nullptr, "widget != NULL"},
            {"already has a parent", &second, child, "parent_ == NULL"},
            {"twice to the same parent", &first, child, "parent_ == NULL"},
            {"itself", &second, &second, "!IsSelfOrAncestor(widget)"},
            {"its own ancestor", grandchild, &first, "!IsSelfOrAncestor(widget)"},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.title);
            AssertCapture asserts;
            // Each case uses the key "x", so any accepted adoption would show up as an extra child
            // in the checks below.
            c.parent->AddChild(c.widget, "x");
            EXPECT_TRUE(asserts.Only(c.report, "engine/ui_widget"));
        }
        EXPECT_EQ(child->GetParent(), &first);
        EXPECT_EQ(first.GetParent(), nullptr);
        EXPECT_EQ(first.GetChildren().size(), 1u);
        EXPECT_TRUE(second.GetChildren().empty());
        EXPECT_EQ(grandchild->GetChildren().size(), 0u);
        AssertCapture asserts;
        child->SetParent(&second);
        EXPECT_TRUE(asserts.Only("parent_ == NULL", "engine/ui_widget"));
        EXPECT_EQ(child->GetParent(), &first);
    }
    // Each widget went exactly once; a parent is reported before its children.
    EXPECT_EQ(Destroyed(), (std::vector<std::string>{"second", "first", "child", "grandchild"}));
}

// The parent is reported first, then its children in key order a, m, z, not in the order they were
// added.
TEST_F(UIWidgetTest, ParentDeletesItsChildrenInNameOrder) {
    DestroyRecorder destroyed;
    {
        UIWidget parent;
        parent.SetName("parent");
        parent.AddChild(Named("z"), "z");
        parent.AddChild(Named("a"), "a");
        parent.AddChild(Named("m"), "m");
    }
    EXPECT_EQ(Destroyed(), (std::vector<std::string>{"parent", "a", "m", "z"}));
}

// Four lists of one delegate each are set. Replacing the click list deletes the old list and its
// delegate at once (count 1). Destroying the widget deletes the remaining four (total 5).
TEST_F(UIWidgetTest, WidgetDeletesItsDelegateListsAndReplacedOnes) {
    gDeletedDelegates = 0;
    {
        UIWidget widget;
        widget.SetEnterDelegates(CountedList());
        widget.SetLeaveDelegates(CountedList());
        widget.SetPressDelegates(CountedList());
        widget.SetClickDelegates(CountedList());
        widget.SetClickDelegates(CountedList());
        EXPECT_EQ(gDeletedDelegates, 1);
    }
    EXPECT_EQ(gDeletedDelegates, 5);
}

// Positions are absolute, so attaching keeps 50,50. Moving the parent shifts the subtree by the
// same delta: 0,0 to 10,10 takes the child to 60,60. Move(-5,5) gives 5,15 and moves the child to
// 55,65. SetLeft(0) and SetTop(0) shift by -5 and -15, back to 50,50. Size changes never reach
// children.
TEST_F(UIWidgetTest, MovingAParentMovesItsSubtree) {
    UIWidget parent;
    UIWidget* child = Named("child");
    child->SetPosition({50, 50});
    UIWidget* grandchild = Named("grandchild");
    grandchild->SetPosition({70, 80});
    child->AddChild(grandchild, "g");
    parent.AddChild(child, "c");
    EXPECT_EQ(child->GetPosition(), sf::Vector2f(50, 50));  // attaching moves nothing
    parent.SetPosition({10, 10});
    EXPECT_EQ(child->GetPosition(), sf::Vector2f(60, 60));
    EXPECT_EQ(grandchild->GetPosition(), sf::Vector2f(80, 90));
    parent.Move({-5, 5});
    EXPECT_EQ(parent.GetPosition(), sf::Vector2f(5, 15));
    EXPECT_EQ(grandchild->GetPosition(), sf::Vector2f(75, 95));
    parent.SetLeft(0);
    parent.SetTop(0);
    EXPECT_EQ(child->GetPosition(), sf::Vector2f(50, 50));
    parent.SetWidth(30);
    parent.SetHeight(40);
    EXPECT_EQ(parent.GetSize(), sf::Vector2f(30, 40));
    EXPECT_EQ(child->GetSize(), sf::Vector2f(100, 100));
}

// The origin is the image centre (25, 12.5). Scale is widget size over image size: 200/50 and
// 100/25 give 4,4. Position is the widget centre: 10+100, 20+50 gives 110,70. After resizing to
// 100x50 the scale is 2,2 but the position stays until SetPosition recentres it to 60,45. The
// 10x10 replacement is then scaled 10,5.
TEST_F(UIWidgetTest, AnimationsCoverTheRectangle) {
    UIWidget widget;
    widget.SetPosition({10, 20});
    widget.SetSize({200, 100});
    widget.AddAnimation("look", AnimationOf(LoadTestImage(dir_, 50, 25, sf::Color::Red)));
    const Animation& look = widget.GetAnimation("look");
    EXPECT_EQ(look.getOrigin(), sf::Vector2f(25, 12.5f));
    EXPECT_EQ(look.getScale(), sf::Vector2f(4, 4));
    EXPECT_EQ(look.getPosition(), sf::Vector2f(110, 70));
    const sf::FloatRect bounds = look.getGlobalBounds();
    EXPECT_EQ(bounds, sf::FloatRect(10, 20, 200, 100));

    // Resizing keeps the old centre until the next move.
    widget.SetSize({100, 50});
    EXPECT_EQ(look.getScale(), sf::Vector2f(2, 2));
    EXPECT_EQ(look.getPosition(), sf::Vector2f(110, 70));
    widget.SetPosition({10, 20});
    EXPECT_EQ(look.getPosition(), sf::Vector2f(60, 45));

    // Adding under the same name replaces the look.
    widget.AddAnimation("look", AnimationOf(LoadTestImage(dir_, 10, 10, sf::Color::Blue)));
    EXPECT_EQ(widget.GetAnimations().size(), 1u);
    EXPECT_EQ(widget.GetAnimation("look").getScale(), sf::Vector2f(10, 5));
}

// An animation without an image keeps scale 1,1 when added and after a resize, instead of dividing
// by a zero image size.
TEST_F(UIWidgetTest, AnimationWithoutImageIsStoredWithoutDividingByZero) {
    UIWidget widget;
    widget.AddAnimation("empty", Animation());
    EXPECT_EQ(widget.GetAnimation("empty").getScale(), sf::Vector2f(1, 1));
    widget.SetSize({30, 30});
    EXPECT_EQ(widget.GetAnimation("empty").getScale(), sf::Vector2f(1, 1));
}

// 128.7 is stored as is on the parent and its children, while the colour's alpha drops the
// fraction to 128. Only looks and children present at the call are changed: "later" and "late"
// keep 255.
TEST_F(UIWidgetTest, AlphaReachesLooksAndChildrenPresentAtTheTime) {
    const std::string image = LoadTestImage(dir_, 4, 4, sf::Color::Red);
    UIWidget parent;
    parent.AddAnimation("look", AnimationOf(image));
    UIWidget* child = Named("child");
    child->AddAnimation("look", AnimationOf(image));
    parent.AddChild(child, "child");
    parent.SetAlpha(128.7f);
    EXPECT_EQ(parent.GetAlpha(), 128.7f);
    EXPECT_EQ(parent.GetAnimation("look").getColor(), sf::Color(255, 255, 255, 128));
    EXPECT_EQ(child->GetAlpha(), 128.7f);
    EXPECT_EQ(child->GetAnimation("look").getColor().a, 128);

    parent.AddAnimation("later", AnimationOf(image));
    EXPECT_EQ(parent.GetAnimation("later").getColor().a, 255);
    UIWidget* late = Named("late");
    parent.AddChild(late, "late");
    EXPECT_EQ(late->GetAlpha(), 255.0f);

    // Out-of-range values are clamped into the colour, not wrapped.
    parent.SetAlpha(300);
    EXPECT_EQ(parent.GetAnimation("look").getColor().a, 255);
    parent.SetAlpha(-20);
    EXPECT_EQ(parent.GetAnimation("look").getColor().a, 0);
}

// A red look covering the whole plain widget leaves the centre pixel white, so a plain UIWidget
// does not draw its own looks.
TEST_F(UIWidgetTest, PlainWidgetDrawsOnlyItsChildren) {
    const std::string red = LoadTestImage(dir_, 2, 2, sf::Color::Red);
    UIWidget parent;
    parent.SetSize({40, 40});
    parent.AddAnimation("look", AnimationOf(red));
    const sf::Image nothing = Render(parent, 40, 40);
    EXPECT_EQ(nothing.getPixel(20, 20), sf::Color::White);
}

// Writes 441 mono samples at 44100 Hz as a wav file. It loads the file under a buffer key and
// registers a sound key for it, which the widget then uses.
TEST_F(UIWidgetTest, PressPlaysTheNamedSoundOnce) {
    sf::SoundBuffer buffer;
    const std::vector<sf::Int16> samples(441, 1000);
    ASSERT_TRUE(buffer.loadFromSamples(samples.data(), samples.size(), 1, 44100));
    const std::string wav = dir_.File("click.wav");
    ASSERT_TRUE(buffer.saveToFile(wav));
    SoundbufManager::GetInstance().LoadSoundbuf(wav, "uitest_click_buffer");
    SoundManager::GetInstance().RegisterSound("uitest_click", "uitest_click_buffer");

    auto widget = Recorded("w", {0, 0});
    widget->SetPressedSoundKey("uitest_click");
    UIWidget silent;
    silent.SetPosition({200, 0});
    // Captures reports for the rest of the test, so the final check also proves that an empty
    // sound key raises none.
    AssertCapture asserts;
    MoveMouse(20, 20);
    Frame(*widget);
    PressLeft();
    Frame(*widget);
    ASSERT_FALSE(SoundManager::GetInstance().Playing().empty());
    EXPECT_EQ(SoundManager::GetInstance().Playing().back().first, "uitest_click");
    ReleaseLeft();
    Frame(*widget);

    // An empty key plays nothing.
    MoveMouse(220, 20);
    Frame(silent);
    const std::size_t beforeSilent = SoundManager::GetInstance().Playing().size();
    PressLeft();
    Frame(silent);
    EXPECT_TRUE(silent.IsPressed());
    EXPECT_EQ(SoundManager::GetInstance().Playing().size(), beforeSilent);
    EXPECT_TRUE(asserts.Empty());
}

// A look that plays a sheet of more than one cell moves the picture while
// its widget and every ancestor show; a single cell, or no rate, does not.
TEST_F(UIWidgetTest, MovingLooksAreThoseOfShownWidgetsPlayingSeveralCells) {
    sf::Image pixels;
    pixels.create(8, 4);
    Picture sheet;
    sheet.Fill(pixels);
    // Builds a look from the 8x4 sheet with the given cell count and rate. Only a look with more
    // than one cell and a non-zero rate counts as moving.
    const auto look = [&sheet](int cells, float fps) {
        Animation animation(sheet, {0, 0}, {1, 1}, 0.0f, sf::Color::White);
        animation.SetColumn(2);
        animation.SetFrameCount(cells);
        animation.SetFps(fps);
        return animation;
    };
    UIWidget parent;
    // Owned by the parent after AddChild, so it is not deleted here.
    auto* child = new UIWidget;
    parent.AddChild(child, "child");
    child->AddAnimation("_normal", look(1, 10.0f));
    EXPECT_FALSE(parent.HasMovingLooks());
    child->AddAnimation("_hovered", look(2, 0.0f));
    EXPECT_FALSE(parent.HasMovingLooks());
    child->AddAnimation("_pressed", look(2, 10.0f));
    EXPECT_TRUE(parent.HasMovingLooks());
    // Hiding either the child or its parent makes the moving look stop counting.
    child->SetVisible(false);
    EXPECT_FALSE(parent.HasMovingLooks());
    child->SetVisible(true);
    parent.SetVisible(false);
    EXPECT_FALSE(parent.HasMovingLooks());
}

}  // namespace
