// Labels, lines and progress bars.
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/resources/default_font.h"
#include "engine/ui/ui_label.h"
#include "engine/ui/ui_line.h"
#include "engine/ui/ui_progressbar.h"
#include "engine/ui_test_support.h"
#include "support/assert_capture.h"
#include "support/temp_dir.h"

using namespace uitest;

namespace {

// Input and recorded events are reset before each test and input again after it, so mouse state
// and events never carry from one test to the next.
class UIKindsTest : public testing::Test {
protected:
    void SetUp() override {
        ResetInput();
        Events().clear();
    }
    void TearDown() override { ResetInput(); }

    // Holds the image files that LoadTestImage writes for the tests.
    TempDir dir_;
};

// The rectangle the text covers on screen.
sf::FloatRect Drawn(UILabel& label) {
    // Global bounds include the text's transform, so they show where the label actually placed its
    // text.
    return label.GetText().getGlobalBounds();
}

void ExpectRectNear(const sf::FloatRect& actual, const sf::FloatRect& expected) {
    // A tolerance of 1e-3 absorbs float rounding in the bounds.
    EXPECT_NEAR(actual.left, expected.left, 1e-3);
    EXPECT_NEAR(actual.top, expected.top, 1e-3);
    EXPECT_NEAR(actual.width, expected.width, 1e-3);
    EXPECT_NEAR(actual.height, expected.height, 1e-3);
}

TEST_F(UIKindsTest, LabelStartsEmptyInTheDefaultFont) {
    UILabel label;
    EXPECT_EQ(label.GetText().getFont(), &GetDefaultFont());
    EXPECT_EQ(label.GetText().getCharacterSize(), 30u);
    EXPECT_TRUE(label.GetText().getString().isEmpty());
    EXPECT_EQ(label.GetHoveredStyle(), -1);
    // Before any text is set, the label keeps a 100 x 100 rectangle; setting text replaces it with
    // the text's bounds.
    EXPECT_EQ(label.GetSize(), sf::Vector2f(100, 100));
}

TEST_F(UIKindsTest, LabelFitsItsRectangleToItsText) {
    UILabel label;
    label.SetPosition({40, 50});
    sf::Text text("Score", GetDefaultFont(), 20);
    text.setFillColor(sf::Color::Red);
    text.setStyle(sf::Text::Bold);
    // SetText with an sf::Text takes its character size, colour and style as well as its string.
    // The label's size becomes the local bounds' width and height.
    label.SetText(text);
    EXPECT_EQ(label.GetText().getCharacterSize(), 20u);
    EXPECT_EQ(label.GetText().getFillColor(), sf::Color::Red);
    EXPECT_EQ(label.GetText().getStyle(), sf::Text::Bold);
    const sf::FloatRect bounds = label.GetText().getLocalBounds();
    EXPECT_GT(bounds.width, 0.0f);
    EXPECT_EQ(label.GetSize(), sf::Vector2f(bounds.width, bounds.height));
    ExpectRectNear(Drawn(label), sf::FloatRect(40, 50, bounds.width, bounds.height));

    // Moving moves the text with the rectangle.
    label.SetPosition({100, 10});
    ExpectRectNear(Drawn(label), sf::FloatRect(100, 10, bounds.width, bounds.height));

    // The narrow and wide forms replace the characters only.
    label.SetText(std::string("A much longer line"));
    EXPECT_EQ(label.GetText().getFillColor(), sf::Color::Red);
    EXPECT_GT(label.GetWidth(), bounds.width);
    label.SetText(std::wstring(L"\u00e9t\u00e9"));
    EXPECT_EQ(label.GetText().getString(), sf::String(L"\u00e9t\u00e9"));
    // The size is refitted after every change, whether a new string or a new character size.
    EXPECT_EQ(label.GetSize().x, label.GetText().getLocalBounds().width);
    label.SetTextSize(60);
    EXPECT_EQ(label.GetText().getCharacterSize(), 60u);
    EXPECT_EQ(label.GetSize().y, label.GetText().getLocalBounds().height);
    label.SetColor(sf::Color::Green);
    EXPECT_EQ(label.GetText().getFillColor(), sf::Color::Green);
}

TEST_F(UIKindsTest, LabelHoversOverItsTextOnly) {
    UILabel label;
    label.SetName("label");
    Record(label);
    label.SetText(sf::Text("Hi", GetDefaultFont(), 20));
    ASSERT_LT(label.GetWidth(), 60.0f);
    ASSERT_LT(label.GetHeight(), 60.0f);
    MoveMouse(90, 90);  // inside the former 100 x 100
    Frame(label);
    // No enter event, because the label's rectangle has shrunk to the text and (90, 90) now lies
    // outside it.
    EXPECT_TRUE(Events().empty());
    // The centre of the text's rectangle, which must report an enter.
    MoveMouse(static_cast<int>(label.GetWidth() / 2), static_cast<int>(label.GetHeight() / 2));
    Frame(label);
    EXPECT_EQ(Events(), (std::vector<std::string>{"enter:label"}));
}

TEST_F(UIKindsTest, LabelUnderlinesWhileHoveredUntilPressed) {
    struct Case {
        int style;
        bool underlines;
    };
    // Styles 0 and 3 underline while hovered and -1 does not. Any style loses the underline on
    // press, keeps it off after release while still hovered, and gets it back only after the mouse
    // leaves and returns.
    for (const Case c : {Case{0, true}, Case{3, true}, Case{-1, false}}) {
        SCOPED_TRACE(c.style);
        // Input is reset for each case because the previous case ended with the mouse at (500,
        // 500) and the new label must first see it enter.
        ResetInput();
        UILabel label;
        label.SetText(sf::Text("Link", GetDefaultFont(), 20));
        label.SetHoveredStyle(c.style);
        auto underlined = [&label] {
            return (label.GetText().getStyle() & sf::Text::Underlined) != 0;
        };
        MoveMouse(5, 5);
        Frame(label);
        EXPECT_EQ(underlined(), c.underlines);
        PressLeft();
        Frame(label);
        EXPECT_FALSE(underlined());
        ReleaseLeft();
        Frame(label);
        EXPECT_FALSE(underlined());
        MoveMouse(500, 500);
        Frame(label);
        EXPECT_FALSE(underlined());
        MoveMouse(5, 5);
        Frame(label);
        EXPECT_EQ(underlined(), c.underlines);
        MoveMouse(500, 500);
        Frame(label);
        EXPECT_FALSE(underlined());
    }
}

TEST_F(UIKindsTest, LabelAlphaReachesItsTextAndIsDrawnOverItsChildren) {
    UILabel label;
    // A full block glyph: solid ink over most of the text's rectangle.
    sf::Text block(sf::String(L"\u2588"), GetDefaultFont(), 40);
    block.setFillColor(sf::Color::Green);
    label.SetText(block);
    label.SetPosition({10, 10});
    UIWidget* child = new UIWidget();  // owned by `label`
    // The child covers exactly the label's rectangle, so green at the middle shows the label's
    // text drawn over its child.
    child->SetSize(label.GetSize());
    child->SetPosition({10, 10});
    label.AddChild(child, "child");
    const sf::Vector2f mid = label.GetPosition() + label.GetSize() / 2.0f;
    const sf::Image shot = Render(label, 100, 100);
    EXPECT_EQ(shot.getPixel(static_cast<unsigned>(mid.x), static_cast<unsigned>(mid.y)),
              sf::Color::Green);

    label.SetAlpha(100);
    // SetAlpha replaces only the text fill's alpha: green keeps 0, 255, 0 and gets an alpha of
    // 100.
    EXPECT_EQ(label.GetText().getFillColor(), sf::Color(0, 255, 0, 100));
    label.SetVisible(false);
    // A hidden label draws nothing, so the middle pixel shows the render's white background.
    EXPECT_EQ(Render(label, 100, 100)
                  .getPixel(static_cast<unsigned>(mid.x), static_cast<unsigned>(mid.y)),
              sf::Color::White);
}

TEST_F(UIKindsTest, LineNeverPlacedIsEmpty) {
    UILine line;
    // A line never given a size has no points at all; the default thickness is 1 and the default
    // colour opaque black.
    EXPECT_EQ(line.GetShape().getPointCount(), 0u);
    EXPECT_EQ(line.GetThickness(), 1.0f);
    EXPECT_EQ(line.GetColor(), sf::Color(0, 0, 0, 255));
    const sf::Image shot = Render(line, 120, 120);
    // Every fifth pixel in each direction is sampled.
    for (unsigned y = 0; y < 120; y += 5) {
        for (unsigned x = 0; x < 120; x += 5) {
            ASSERT_EQ(shot.getPixel(x, y), sf::Color::White) << x << "," << y;
        }
    }
}

TEST_F(UIKindsTest, LineRunsAcrossItsRectangle) {
    UILine line;
    line.SetPosition({10, 20});
    line.SetSize({100, 0});
    const sf::ConvexShape& shape = line.GetShape();
    // A horizontal line of 100 at (10, 20) with thickness 1 becomes a quad reaching half the
    // thickness above and below: y 19.5 to 20.5, x 10 to 110.
    ASSERT_EQ(shape.getPointCount(), 4u);
    EXPECT_EQ(shape.getPoint(0), sf::Vector2f(10, 19.5f));
    EXPECT_EQ(shape.getPoint(1), sf::Vector2f(110, 19.5f));
    EXPECT_EQ(shape.getPoint(2), sf::Vector2f(110, 20.5f));
    EXPECT_EQ(shape.getPoint(3), sf::Vector2f(10, 20.5f));
    EXPECT_EQ(shape.getFillColor(), sf::Color(0, 0, 0, 255));
    EXPECT_EQ(shape.getOutlineThickness(), 0.0f);

    // A thicker diagonal line in a colour, drawn.
    line.SetPosition({0, 0});
    line.SetSize({100, 100});
    line.SetThickness(6);
    line.SetColor(sf::Color::Blue);
    const sf::Image shot = Render(line, 120, 120);
    // (50, 50) lies on the diagonal from (0, 0) to (100, 100). (20, 80) is well off it, and (105,
    // 105) is past its end.
    EXPECT_EQ(shot.getPixel(50, 50), sf::Color::Blue);
    EXPECT_EQ(shot.getPixel(20, 80), sf::Color::White);
    EXPECT_EQ(shot.getPixel(105, 105), sf::Color::White);

    // A segment of zero length has no direction: nothing is drawn.
    line.SetSize({0, 0});
    EXPECT_EQ(line.GetShape().getPointCount(), 0u);
}

TEST_F(UIKindsTest, LineAlphaHoldsUntilTheNextRebuild) {
    UILine line;
    line.SetSize({50, 0});
    line.SetAlpha(64);
    // SetAlpha changes only the current shape's fill alpha: black at 64.
    EXPECT_EQ(line.GetShape().getFillColor(), sf::Color(0, 0, 0, 64));
    line.Move({1, 1});
    // Move rebuilds the shape from the line's own colour, so the alpha of 64 is lost and 255
    // returns.
    EXPECT_EQ(line.GetShape().getFillColor(), sf::Color(0, 0, 0, 255));
}

TEST_F(UIKindsTest, LineNeitherUpdatesNorDrawsItsChildren) {
    UILine line;
    line.SetName("line");
    Record(line);
    UIWidget* child = new UIWidget();  // owned by `line`
    child->SetName("child");
    Record(*child);
    child->AddAnimation("look", AnimationOf(LoadTestImage(dir_, 4, 4, sf::Color::Red)));
    line.AddChild(child, "child");
    MoveMouse(50, 50);
    Frame(line);
    // With the mouse at (50, 50), neither the line nor its child recorded an enter, so Frame
    // reached neither of them.
    EXPECT_TRUE(Events().empty());
    // A child that draws on its own is not drawn either.
    UILine* drawingChild = new UILine();  // owned by `line`
    // If this child were drawn, its thick diagonal would cover (50, 50); white there shows it was
    // skipped.
    drawingChild->SetSize({100, 100});
    drawingChild->SetThickness(10);
    line.AddChild(drawingChild, "drawing");
    EXPECT_EQ(Render(line, 100, 100).getPixel(50, 50), sf::Color::White);
}

// A 200 x 20 bar at (30, 40) with a "_mid" look from a 10 x 10 image.
std::unique_ptr<UIProgressbar> Bar(const TempDir& dir) {
    auto bar = std::make_unique<UIProgressbar>();
    bar->SetPosition({30, 40});
    bar->SetSize({200, 20});
    // The 10 x 10 image is scaled to the bar's rectangle, which MidBounds shows.
    bar->AddAnimation("_mid", AnimationOf(LoadTestImage(dir, 10, 10, sf::Color::Green)));
    return bar;
}

sf::FloatRect MidBounds(UIProgressbar& bar) {
    // Global bounds include the look's position and scale, so they give the fill's rectangle on
    // screen.
    return bar.GetAnimation("_mid").getGlobalBounds();
}

TEST_F(UIKindsTest, ProgressbarFillFollowsTheValueFromTheLeftEdge) {
    auto bar = Bar(dir_);
    EXPECT_TRUE(bar->HasMid());
    EXPECT_EQ(bar->GetMax(), 100.0f);
    EXPECT_EQ(bar->GetValue(), 0.0f);
    ExpectRectNear(MidBounds(*bar), sf::FloatRect(30, 40, 1, 20));  // at least one pixel
    bar->SetValue(50);
    // Value 50 of the default maximum 100 fills half of 200, which is 100.
    ExpectRectNear(MidBounds(*bar), sf::FloatRect(30, 40, 100, 20));
    bar->SetMax(200);
    // With the maximum at 200, 50 is a quarter of the width: 50.
    ExpectRectNear(MidBounds(*bar), sf::FloatRect(30, 40, 50, 20));
    bar->SetPosition({0, 0});
    ExpectRectNear(MidBounds(*bar), sf::FloatRect(0, 0, 50, 20));
    bar->SetSize({400, 10});
    bar->SetPosition({0, 0});
    // After resizing to 400 x 10, a quarter is 100 wide and the fill takes the new height of 10.
    ExpectRectNear(MidBounds(*bar), sf::FloatRect(0, 0, 100, 10));
}

TEST_F(UIKindsTest, ProgressbarWithoutAUsableMaximumShowsAnEmptyFill) {
    struct Case {
        float max;
        float value;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // A zero, negative or NaN maximum, or a NaN or infinite value, leaves no usable share.
    const Case cases[] = {{0, 50}, {-10, 50}, {0, 0}, {100, nan}, {nan, 10}, {100, inf}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.max << " " << c.value);
        auto bar = Bar(dir_);
        bar->SetMax(c.max);
        bar->SetValue(c.value);
        const sf::FloatRect mid = MidBounds(*bar);
        EXPECT_TRUE(std::isfinite(mid.width) && std::isfinite(mid.height));
        // In each of these cases the fill falls back to the one-pixel width of an empty bar, with
        // finite numbers.
        ExpectRectNear(mid, sf::FloatRect(30, 40, 1, 20));
    }
}

TEST_F(UIKindsTest, ProgressbarWithoutMidIgnoresTheValue) {
    UIProgressbar bar;
    bar.AddAnimation("_bottom", AnimationOf(LoadTestImage(dir_, 10, 10, sf::Color::Red)));
    AssertCapture asserts;
    bar.SetValue(30);
    EXPECT_FALSE(bar.HasMid());
    // With no mid look, SetValue touches nothing. The bottom look's scale of 10 is its 10 x 10
    // image fitted to the default 100 x 100 rectangle, and no assertion was raised.
    EXPECT_EQ(bar.GetAnimation("_bottom").getScale(), sf::Vector2f(10, 10));
    EXPECT_TRUE(asserts.Empty());
}

TEST_F(UIKindsTest, ProgressbarDrawsItsLooksInNameOrder) {
    UIProgressbar bar;
    bar.SetSize({200, 20});
    sf::Image topPixels;
    // Transparent left half, blue right half, two pixels each so that the
    // smoothed texture is pure at the points checked.
    topPixels.create(4, 1, sf::Color::Transparent);
    topPixels.setPixel(2, 0, sf::Color::Blue);
    topPixels.setPixel(3, 0, sf::Color::Blue);
    // Added top first, bottom last.
    bar.AddAnimation("_top", AnimationOf(LoadTestImage(dir_, topPixels)));
    bar.AddAnimation("_mid", AnimationOf(LoadTestImage(dir_, 1, 1, sf::Color::Green)));
    bar.AddAnimation("_bottom", AnimationOf(LoadTestImage(dir_, 1, 1, sf::Color::Red)));
    // 25 of 100 on a 200-wide bar fills x 0 to 50.
    bar.SetValue(25);
    const sf::Image shot = Render(bar, 200, 20);
    // The green at 25 also shows that the top look's transparent left half lets the fill show
    // through.
    EXPECT_EQ(shot.getPixel(25, 10), sf::Color::Green);  // fill over the bottom
    EXPECT_EQ(shot.getPixel(75, 10), sf::Color::Red);    // bottom beyond the fill
    EXPECT_EQ(shot.getPixel(150, 10), sf::Color::Blue);  // top over everything
}

TEST_F(UIKindsTest, ProgressbarAdvancesItsLooksAfterItsChildren) {
    auto bar = Bar(dir_);
    bar->SetName("bar");
    Record(*bar);
    bar->Update(0.03f);
    // Update passes its time on to the fill look's elapsed time.
    EXPECT_FLOAT_EQ(bar->GetAnimation("_mid").GetElapsedTime(), 0.03f);
    // (40, 50) lies inside the bar's 30..230 by 40..60 rectangle.
    MoveMouse(40, 50);
    Frame(*bar);
    EXPECT_EQ(Events(), (std::vector<std::string>{"enter:bar"}));
    bar->SetVisible(false);
    const float before = bar->GetAnimation("_mid").GetElapsedTime();
    // While hidden, Update leaves the looks' time unchanged.
    bar->Update(0.03f);
    EXPECT_EQ(bar->GetAnimation("_mid").GetElapsedTime(), before);
}

}  // namespace
