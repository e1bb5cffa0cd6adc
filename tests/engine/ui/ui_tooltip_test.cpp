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

long long gNow = 0;
long long FakeNow() {
    return gNow;
}

const sf::Color kBackground(97, 104, 255);

// Runs the tooltip on a clock the test steps by hand.
class UITooltipTest : public testing::Test {
protected:
    void SetUp() override {
        gNow = 100000;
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
    EXPECT_EQ(GetTooltipText().getPosition(), sf::Vector2f(40, 48));
    const sf::FloatRect bounds = tip.getLocalBounds();
    const sf::RectangleShape& box = GetTooltipBackground();
    EXPECT_EQ(box.getPosition(), sf::Vector2f(30, 40));
    EXPECT_EQ(box.getSize(), sf::Vector2f(bounds.width + 20, bounds.height + 16));
    EXPECT_EQ(box.getFillColor(), sf::Color(97, 104, 255, 240));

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
    const Case cases[] = {{0, -1},    {500, -1},  {800, -1},  {801, 1},
                          {875, 127}, {949, 253}, {950, 255}, {60000, 255}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.elapsedMs);
        ShowTooltip(Tip("Hello"), 10, 10);
        gNow += c.elapsedMs;
        const sf::Image shot = DrawAlone();
        const sf::Color corner = shot.getPixel(12, 12);  // box, no glyph there
        if (c.alpha < 0) {
            EXPECT_EQ(corner, sf::Color::Black);
        } else {
            EXPECT_EQ(GetTooltipBackground().getFillColor().a, c.alpha);
            EXPECT_EQ(GetTooltipText().getFillColor().a, c.alpha);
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
    for (const Case c : {Case{false, {5, 6}}, Case{true, {55, 66}}}) {
        SCOPED_TRACE(c.relative);
        ResetInput();
        HideTooltip();
        UIWidget widget;
        widget.SetPosition({50, 60});
        widget.SetTooltip(Tip("Help"));
        widget.SetTooltipTopleft({5, 6});
        widget.SetUseRelativeTooltipTopleft(c.relative);
        MoveMouse(70, 70);
        Frame(widget);
        ASSERT_FALSE(IsTooltipHidden());
        EXPECT_EQ(GetTooltipBackground().getPosition(), c.expectedBox);

        // Drawn by the widget once the delay has passed, only while hovered.
        const sf::Vector2i probe(static_cast<int>(c.expectedBox.x) + 2,
                                 static_cast<int>(c.expectedBox.y) + 2);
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

TEST_F(UITooltipTest, LabelTextIsDrawnOverItsTooltip) {
    UILabel label;
    sf::Text block(sf::String(L"\u2588"), GetDefaultFont(), 40);
    block.setFillColor(sf::Color::Green);
    label.SetText(block);
    label.SetPosition({20, 20});
    label.SetTooltip(Tip("Under"));
    label.SetUseRelativeTooltipTopleft(true);
    label.SetTooltipTopleft({-10, -10});
    MoveMouse(25, 25);
    Frame(label);
    gNow += 2000;
    const sf::Vector2f mid = label.GetPosition() + label.GetSize() / 2.0f;
    const sf::Image shot = Render(label, 200, 200, sf::Color::Black);
    EXPECT_EQ(shot.getPixel(static_cast<unsigned>(mid.x), static_cast<unsigned>(mid.y)),
              sf::Color::Green);
    EXPECT_EQ(shot.getPixel(12, 12), kBackground);
}

}  // namespace
