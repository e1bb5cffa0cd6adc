/*
 * Tests KeyboardFocus on a fixed tree of 20 x 20 widgets under a 300 x 100 root: which widgets can
 * take focus, how Move steps through them, and how Activate and Draw act on the focused one. Focus
 * starts hidden with nothing focused. Move shows it and steps through the list Targets returns.
 * Clicks are checked through the shared event list that OnClickRecord appends to.
 */
#include "engine/ui/keyboard_focus.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <SFML/Graphics/RenderTexture.hpp>

#include "engine/ui/ui_widget.h"
#include "engine/ui_test_support.h"

using namespace uitest;

namespace {

// A widget at `left`, 20 x 20, that records its clicks when `clicks` is set.
UIWidget* Target(const std::string& name, float left, bool clicks) {
    UIWidget* widget = new UIWidget();  // owned by the parent it is added to
    widget->SetName(name);
    widget->SetPosition({left, 10.0f});
    widget->SetSize({20.0f, 20.0f});
    // Only widgets given a click delegate can become focus targets, so f is left out.
    if (clicks) {
        widget->SetClickDelegates(ListOf(&OnClickRecord));
    }
    return widget;
}

class KeyboardFocusTest : public testing::Test {
protected:
    void SetUp() override {
        // The event list outlives each test, so it is emptied before any clicks are recorded.
        Events().clear();
        root_.SetSize({300.0f, 100.0f});
        // Children in name order: a, b (nested c), d hidden, e disabled, f plain.
        root_.AddChild(Target("a", 10, true), "a");
        UIWidget* b = Target("b", 40, true);
        b->AddChild(Target("c", 70, true), "c");
        root_.AddChild(b, "b");
        UIWidget* d = Target("d", 100, true);
        d->SetVisible(false);
        root_.AddChild(d, "d");
        UIWidget* e = Target("e", 130, true);
        e->SetEnabled(false);
        root_.AddChild(e, "e");
        root_.AddChild(Target("f", 160, false), "f");
    }

    UIWidget root_;
    KeyboardFocus focus_;
};

TEST_F(KeyboardFocusTest, TargetsAreTheShownEnabledWidgetsThatAnswerClicksInDrawingOrder) {
    std::vector<std::string> names;
    for (const UIWidget* widget : KeyboardFocus::Targets(root_)) {
        names.push_back(widget->GetName());
    }
    // Nested c comes before its parent b, while hidden d, disabled e and f without clicks are
    // skipped.
    EXPECT_EQ(names, (std::vector<std::string>{"a", "c", "b"}));
}

TEST_F(KeyboardFocusTest, MovingShowsTheFocusAndGoesRoundTheEnds) {
    EXPECT_FALSE(focus_.IsShown());
    EXPECT_EQ(focus_.Focused(root_), nullptr);
    // From no focus, +1 goes to the first target, and past either end the focus wraps: b then +1
    // gives a, and a then -1 gives b.
    const struct {
        int step;
        const char* focused;
    } steps[] = {{1, "a"}, {1, "c"}, {1, "b"}, {1, "a"}, {-1, "b"}, {-1, "c"}};
    for (const auto& s : steps) {
        focus_.Move(root_, s.step);
        ASSERT_NE(focus_.Focused(root_), nullptr);
        EXPECT_EQ(focus_.Focused(root_)->GetName(), s.focused);
    }
    focus_.Hide();
    focus_.Move(root_, -1);
    // Hide keeps the position: focus was on c, so -1 lands on b.
    EXPECT_EQ(focus_.Focused(root_)->GetName(), "b");
    UIWidget empty;
    KeyboardFocus none;
    // With no targets, Move finds nothing and the focus stays hidden.
    none.Move(empty, 1);
    EXPECT_FALSE(none.IsShown());
}

TEST_F(KeyboardFocusTest, ActivatingClicksTheFocusedWidgetOnly) {
    EXPECT_FALSE(focus_.Activate(root_));
    focus_.Move(root_, 1);
    focus_.Move(root_, 1);
    // Two steps from no focus reach c, so only c's click is recorded.
    EXPECT_TRUE(focus_.Activate(root_));
    EXPECT_EQ(Events(), (std::vector<std::string>{"click:c"}));
}

TEST_F(KeyboardFocusTest, AFrameIsDrawnRoundTheFocusedWidgetOnly) {
    sf::RenderTexture target;
    ASSERT_TRUE(target.create(300, 100));
    const auto shot = [&] {
        target.clear(sf::Color::Black);
        focus_.Draw(root_, target);
        target.display();
        return target.getTexture().copyToImage();
    };
    EXPECT_EQ(shot().getPixel(8, 20), sf::Color::Black);
    focus_.Move(root_, 1);  // "a" at (10, 10), 20 x 20
    const sf::Image framed = shot();
    // The frame lies outside the widget: x 7 is three pixels left of a's edge at 10.
    EXPECT_EQ(framed.getPixel(7, 20), sf::Color(255, 208, 80));
    EXPECT_EQ(framed.getPixel(20, 20), sf::Color::Black);  // inside stays as it was
    EXPECT_EQ(framed.getPixel(37, 20), sf::Color::Black);  // "b" has none
}

}  // namespace
