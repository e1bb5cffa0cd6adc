/*
 * Tests the one tooltip that widgets share: showing and hiding it, its delay and fade-in, where it
 * is placed, and how hovering widgets drives it. A fake clock replaces the tooltip's own through
 * SetTooltipClock, so each test chooses the milliseconds that pass by changing gNow. Widgets are
 * fed MoveMouse and Frame, then drawn with Render or DrawAlone to check pixels, while
 * GetTooltipBackground and GetTooltipText expose the state directly. SetUp and TearDown hide the
 * tooltip and reset input so no test sees another's tooltip.
 */
#include "engine/ui/ui_tooltip.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/resources/default_font.h"
#include "engine/ui/ui_label.h"
#include "engine/ui_test_support.h"
#include "support/temp_dir.h"

using namespace uitest;

namespace {

// Milliseconds on the fake clock; SetUp starts it at 100000 and the tests only move it forward.
long long gNow = 0;
long long FakeNow() {
    return gNow;
}

// The box colour at full opacity, as seen where nothing else is drawn over it.
const sf::Color kBackground(97, 104, 255);

// Runs the tooltip on a clock the test steps by hand.
class UITooltipTest : public testing::Test {
protected:
    void SetUp() override {
        gNow = 100000;
        // The previous clock is kept so TearDown can put it back.
        previous_ = SetTooltipClock(&FakeNow);
        ResetInput();
        HideTooltip();
    }
    void TearDown() override {
        HideTooltip();
        SetTooltipClock(previous_);
        ResetInput();
    }

    static sf::Text Tip(const std::string& text) { return sf::Text(text, GetDefaultFont(), 20); }

    // The tooltip alone, drawn on black.
    static sf::Image DrawAlone() {
        sf::RenderTexture target;
        // The tooltip is drawn into a 300 by 200 area; the edge test relies on this size.
        target.create(300, 200);
        target.clear(sf::Color::Black);
        DrawTooltip(target);
        target.display();
        return target.getTexture().copyToImage();
    }

    TooltipClock previous_ = nullptr;
};

TEST_F(UITooltipTest, ShowPlacesTheTextInsideItsBox) {
    const sf::Text tip = Tip("Tip");
    ShowTooltip(tip, 30, 40);
    EXPECT_FALSE(IsTooltipHidden());
    EXPECT_EQ(GetTooltipText().getString(), tip.getString());
    // Text sits 10 pixels right of and 8 below the box corner, and the box is the text's bounds
    // plus 20 by 16, so the padding is equal on both sides.
    EXPECT_EQ(GetTooltipText().getPosition(), sf::Vector2f(40, 48));
    const sf::FloatRect bounds = tip.getLocalBounds();
    const sf::RectangleShape& box = GetTooltipBackground();
    EXPECT_EQ(box.getPosition(), sf::Vector2f(30, 40));
    EXPECT_EQ(box.getSize(), sf::Vector2f(bounds.width + 20, bounds.height + 16));
    EXPECT_EQ(box.getFillColor(), sf::Color(97, 104, 255, 240));

    // An empty text hides the tooltip instead of showing an empty box.
    ShowTooltip(sf::Text(), 5, 5);
    EXPECT_TRUE(IsTooltipHidden());
    ShowTooltip(tip, 0, 0);
    HideTooltip();
    EXPECT_TRUE(IsTooltipHidden());
    EXPECT_TRUE(IsEmptyText(GetTooltipText()));
}

TEST_F(UITooltipTest, AppearsAfterTheDelayAndFadesIn) {
    struct Case {
        long long elapsedMs;
        int alpha;  // -1: nothing drawn
    };
    // Nothing appears up to 800 ms; alpha then rises linearly to 255 at 950 ms, e.g. 875 ms is 75
    // of 150 ms, and 255 * 75 / 150 = 127.5 is kept as 127.
    const Case cases[] = {{0, -1},    {500, -1},  {800, -1},  {801, 1},
                          {875, 127}, {949, 253}, {950, 255}, {60000, 255}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.elapsedMs);
        // gNow accumulates across cases, so each ShowTooltip must restart the delay for elapsedMs
        // to count from this call.
        ShowTooltip(Tip("Hello"), 10, 10);
        gNow += c.elapsedMs;
        const sf::Image shot = DrawAlone();
        const sf::Color corner = shot.getPixel(12, 12);  // box, no glyph there
        if (c.alpha < 0) {
            EXPECT_EQ(corner, sf::Color::Black);
        } else {
            EXPECT_EQ(GetTooltipBackground().getFillColor().a, c.alpha);
            EXPECT_EQ(GetTooltipText().getFillColor().a, c.alpha);
            // Drawn over black, each channel is the background channel scaled by alpha; the
            // tolerance of 2 absorbs rounding.
            EXPECT_NEAR(corner.b, 255 * c.alpha / 255, 2);
            EXPECT_NEAR(corner.r, 97 * c.alpha / 255, 2);
        }
    }
    EXPECT_EQ(DrawAlone().getPixel(250, 150), sf::Color::Black);  // outside the box
}

TEST_F(UITooltipTest, HiddenTooltipDrawsNothing) {
    HideTooltip();
    gNow += 5000;
    EXPECT_EQ(DrawAlone().getPixel(5, 5), sf::Color::Black);
}

TEST_F(UITooltipTest, HoveredWidgetShowsItsTooltipAtItsPoint) {
    struct Case {
        bool relative;
        sf::Vector2f expectedBox;
    };
    // The widget covers (50, 60) to (75, 85); neither place is over it.
    for (const Case c : {Case{false, {30, 6}}, Case{true, {80, 66}}}) {
        SCOPED_TRACE(c.relative);
        ResetInput();
        HideTooltip();
        UIWidget widget;
        widget.SetPosition({50, 60});
        widget.SetSize({25, 25});
        widget.SetTooltip(Tip("Help"));
        widget.SetTooltipTopleft({30, 6});
        widget.SetUseRelativeTooltipTopleft(c.relative);
        MoveMouse(70, 70);
        Frame(widget);
        ASSERT_FALSE(IsTooltipHidden());
        EXPECT_EQ(GetTooltipBackground().getPosition(), c.expectedBox);

        // Drawn by the widget once the delay has passed, only while hovered.
        const sf::Vector2i probe(static_cast<int>(c.expectedBox.x) + 2,
                                 static_cast<int>(c.expectedBox.y) + 2);
        // Right after Frame no time has passed, so the shown tooltip is not drawn yet.
        EXPECT_EQ(Render(widget, 300, 300, sf::Color::Black).getPixel(probe.x, probe.y),
                  sf::Color::Black);
        gNow += 1000;
        EXPECT_EQ(Render(widget, 300, 300, sf::Color::Black).getPixel(probe.x, probe.y),
                  kBackground);
        MoveMouse(290, 290);
        Frame(widget);
        EXPECT_TRUE(IsTooltipHidden());
        EXPECT_EQ(Render(widget, 300, 300, sf::Color::Black).getPixel(probe.x, probe.y),
                  sf::Color::Black);
    }
}

TEST_F(UITooltipTest, PlaceKeepsTheBoxInsideTheAreaAndOffItsWidget) {
    const sf::FloatRect area(0, 0, 760, 520);
    const sf::Vector2f size(170, 32);
    struct Case {
        const char* what;
        sf::Vector2f wanted;
        sf::FloatRect owner;
        sf::Vector2f expected;
    };
    // For a 170 by 32 box in a 760 by 520 area: past the bottom, y = 520 - 32 = 488; past the
    // right, x = 760 - 170 = 590. Over its widget, the box moves to a side with a 4 pixel gap:
    // right of (16, 90, 32, 32) gives 16 + 32 + 4 = 52; left of 712 gives 712 - 4 - 170 = 538;
    // above y 480 gives 480 - 4 - 32 = 444; below an owner ending at 40 gives 44.
    const Case cases[] = {
        {"free and inside: as wanted", {56, 100}, {16, 60, 32, 32}, {56, 100}},
        {"past the bottom edge: moved up", {56, 500}, {0, 0, 0, 0}, {56, 488}},
        {"past the right edge: moved left", {700, 10}, {0, 0, 0, 0}, {590, 10}},
        {"above and left of the area: moved in", {-20, -5}, {0, 0, 0, 0}, {0, 0}},
        {"over its widget: to its right", {20, 100}, {16, 90, 32, 32}, {52, 100}},
        {"over its widget at the right edge: to its left",
         {700, 100},
         {712, 90, 32, 32},
         {538, 100}},
        {"a widget as wide as the area, at the bottom: above it",
         {10, 490},
         {0, 480, 760, 40},
         {10, 444}},
        {"a widget as wide as the area, at the top: below it", {10, 5}, {0, 0, 760, 40}, {10, 44}},
        {"a widget covering the area: the wanted place, inside",
         {700, 500},
         {0, 0, 760, 520},
         {590, 488}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PlaceTooltip(c.wanted, size, area, c.owner), c.expected);
    }
    // A box larger than the area keeps its corner at the area's.
    EXPECT_EQ(PlaceTooltip({50, 50}, {900, 600}, area, sf::FloatRect()), sf::Vector2f(0, 0));
}

TEST_F(UITooltipTest, ATooltipAskedForPastTheEdgeIsDrawnInside) {
    ShowTooltip(Tip("Hello"), 280, 190);
    gNow += 1000;
    const sf::Image shot = DrawAlone();  // 300 x 200
    const sf::Vector2f box = GetTooltipBackground().getSize();
    // Asked for at (280, 190), the box is pushed back until its far corner meets the corner of the
    // 300 by 200 target.
    EXPECT_EQ(GetTooltipBackground().getPosition(), sf::Vector2f(300 - box.x, 200 - box.y));
    EXPECT_EQ(shot.getPixel(298, 198), kBackground);
}

TEST_F(UITooltipTest, EnteringAnotherWidgetReplacesTheTextAndRestartsTheDelay) {
    UIWidget root;
    root.SetSize({1000, 1000});
    UIWidget* first = new UIWidget();  // owned by `root`
    first->SetTooltip(Tip("First"));
    UIWidget* second = new UIWidget();  // owned by `root`
    second->SetPosition({50, 0});
    second->SetTooltip(Tip("Second"));
    UIWidget* plain = new UIWidget();  // owned by `root`, no tooltip
    plain->SetPosition({0, 80});       // overlaps the lower edge of the others
    root.AddChild(first, "first");
    root.AddChild(second, "second");
    root.AddChild(plain, "plain");

    MoveMouse(10, 10);
    Frame(root);
    // 900 ms over the first widget is past the 800 ms delay, so the still black pixel 100 ms later
    // shows that the second widget started its own delay.
    gNow += 900;
    MoveMouse(60, 10);  // inside both: only the second is entered now
    Frame(root);
    EXPECT_EQ(GetTooltipText().getString(), sf::String("Second"));
    gNow += 100;
    EXPECT_EQ(Render(root, 300, 300, sf::Color::Black).getPixel(62, 12), sf::Color::Black);

    // Entering and leaving a widget without tooltip text hides nothing.
    MoveMouse(60, 250);
    Frame(root);  // leaves first and second: the tooltip is hidden
    EXPECT_TRUE(IsTooltipHidden());
    MoveMouse(60, 50);
    Frame(root);  // enters first, then second
    ASSERT_FALSE(IsTooltipHidden());
    MoveMouse(60, 90);
    Frame(root);  // still in both, now also in plain
    MoveMouse(60, 50);
    Frame(root);  // leaves plain only
    EXPECT_FALSE(IsTooltipHidden());
    EXPECT_EQ(GetTooltipText().getString(), sf::String("Second"));
}

// A tooltip asked for under its own label is drawn beside it: the label's
// text stays in sight.
TEST_F(UITooltipTest, ATooltipAskedForUnderItsLabelIsDrawnBesideIt) {
    UILabel label;
    // A full block glyph in green at size 40 fills the label's middle, so a tooltip drawn over it
    // would change that pixel.
    sf::Text block(sf::String(L"\u2588"), GetDefaultFont(), 40);
    block.setFillColor(sf::Color::Green);
    label.SetText(block);
    label.SetPosition({20, 20});
    label.SetTooltip(Tip("Under"));
    label.SetUseRelativeTooltipTopleft(true);
    // Relative to the label at (20, 20), this asks for (10, 10), which is over the label.
    label.SetTooltipTopleft({-10, -10});
    MoveMouse(25, 25);
    Frame(label);
    gNow += 2000;
    const sf::Vector2f mid = label.GetPosition() + label.GetSize() / 2.0f;
    const sf::Image shot = Render(label, 200, 200, sf::Color::Black);
    EXPECT_EQ(shot.getPixel(static_cast<unsigned>(mid.x), static_cast<unsigned>(mid.y)),
              sf::Color::Green);
    // Right of the label, at the height asked for.
    const float right = label.GetPosition().x + label.GetSize().x;
    // The box keeps the wanted y of 10 and moves to 4 pixels past the label's right edge.
    EXPECT_EQ(GetTooltipBackground().getPosition(), sf::Vector2f(right + 4, 10));
    EXPECT_EQ(shot.getPixel(static_cast<unsigned>(right) + 6, 12), kBackground);
}

// What a still screen waits for: the rest of the delay, then the fade-in,
// then nothing; a hidden tooltip has nothing pending.
TEST_F(UITooltipTest, ChangesInTellsWhenTheTooltipNextChangesByItself) {
    EXPECT_LT(TooltipChangesIn(), 0.0);
    ShowTooltip(Tip("Tip"), 30, 40);
    const struct {
        long long after;
        double changesIn;
    } cases[] = {{0, 0.801}, {500, 0.301}, {800, 0.001}, {801, 0.0}, {950, 0.0}, {951, -1.0}};
    const long long shownAt = gNow;
    for (const auto& each : cases) {
        gNow = shownAt + each.after;
        EXPECT_NEAR(TooltipChangesIn(), each.changesIn, 1e-9) << each.after << " ms after";
    }
    HideTooltip();
    EXPECT_LT(TooltipChangesIn(), 0.0);
}

}  // namespace
