/*
 * Drives UIButton, UIPanel and UIWindow with the shared test input (MoveMouse, PressLeft,
 * ReleaseLeft) and frames of updates. The tests check how the normal look zooms, which look each
 * state picks, that children are drawn over the look, how clicks reach their delegates, and the
 * window's close button. Each test starts from reset input and an emptied Events list. Images are
 * written into a temporary directory that the fixture holds. Buttons made with new are handed to a
 * parent through AddChild.
 */
#include "engine/ui/ui_button.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/ui_panel.h"
#include "engine/ui/ui_window.h"
#include "engine/ui_test_support.h"
#include "support/assert_capture.h"
#include "support/temp_dir.h"

using namespace uitest;

namespace {

class UIButtonTest : public testing::Test {
protected:
    // Input and the Events list are shared between tests, so both are cleared here to keep an
    // earlier test's clicks out of this one's checks.
    void SetUp() override {
        ResetInput();
        Events().clear();
    }
    void TearDown() override { ResetInput(); }

    // Writes a solid image of the given size into dir_ and returns what LoadTestImage gives back,
    // which AnimationOf turns into a look.
    std::string Image(sf::Color color, unsigned width = 50, unsigned height = 50) {
        return LoadTestImage(dir_, width, height, color);
    }

    // A 100 x 100 button at (0, 0) with a 50 x 50 "_normal" look: fitting
    // scale 2.
    std::unique_ptr<UIButton> NormalButton() {
        auto button = std::make_unique<UIButton>();
        button->SetSize({100, 100});
        button->SetPosition({0, 0});
        button->AddAnimation("_normal", AnimationOf(Image(sf::Color::Red)));
        return button;
    }

    TempDir dir_;
};

// Reads only the x scale; the zoom test checks once that y follows it.
float NormalScale(UIButton& button) {
    return button.GetAnimation("_normal").getScale().x;
}

TEST_F(UIButtonTest, StartsWithoutLooksAndWithTheZoomValues) {
    UIButton button;
    EXPECT_FALSE(button.HasNormal() || button.HasHovered() || button.HasPressed() ||
                 button.HasDisabled());
    // Hovering zooms toward 1.2 x fit in steps of 1/120, and pressing shrinks toward 1.0 x fit in
    // 5 % steps.
    EXPECT_FLOAT_EQ(button.GetHoverScale(), 1.2f);
    EXPECT_FLOAT_EQ(button.GetZoomStep(), 1.0f / 120.0f);
    EXPECT_FLOAT_EQ(button.GetPressScale(), 1.0f);
    EXPECT_FLOAT_EQ(button.GetPressStep(), 0.05f);
    EXPECT_STREQ(button.CurrentLookName(), "");
}

TEST_F(UIButtonTest, NormalLookZoomsInStepsWhileHoveredPressedAndLeft) {
    auto button = NormalButton();
    // The button's 100 divided by the image's 50.
    const float fit = 2.0f;
    ASSERT_FLOAT_EQ(NormalScale(*button), fit);

    // The entering frame zooms before the enter is seen.
    MoveMouse(50, 50);
    Frame(*button);
    ASSERT_TRUE(button->IsHovered());
    EXPECT_FLOAT_EQ(NormalScale(*button), fit);

    // Hovered: grows by 1 + 1/120 per update until above 1.2 x fit, then the
    // next update sets exactly 1.2 x fit.
    int growSteps = 0;
    float previous = NormalScale(*button);
    for (;;) {
        Frame(*button);
        const float now = NormalScale(*button);
        // The scale before the update picks the branch: below the target it must have grown by
        // exactly one step, otherwise it must now equal the target.
        if (previous < fit * 1.2f) {
            EXPECT_FLOAT_EQ(now, previous * (1.0f + 1.0f / 120.0f));
            ++growSteps;
        } else {
            EXPECT_EQ(now, fit * 1.2f);
            break;
        }
        previous = now;
        // Stops a zoom that never reaches its target from looping forever.
        ASSERT_LT(growSteps, 100);
    }
    // ln 1.2 / ln(1 + 1/120) is about 21.97, so the 22nd growth is the first past 2.4, and the
    // following update clamps to 2.4.
    EXPECT_EQ(growSteps, 22);
    // One more frame shows the target is held, not overshot, and that y zooms with x.
    Frame(*button);
    EXPECT_EQ(NormalScale(*button), fit * 1.2f);
    EXPECT_EQ(button->GetAnimation("_normal").getScale().y, fit * 1.2f);

    // Pressed: shrinks by 5 % per update while above the press target (the
    // fitting scale), then is set to exactly it.
    PressLeft();
    Frame(*button);  // the press is seen after this frame's zoom
    ASSERT_TRUE(button->IsPressed());
    int shrinkSteps = 0;
    previous = NormalScale(*button);
    for (;;) {
        Frame(*button);
        const float now = NormalScale(*button);
        // From 2.4: 2.28, 2.166, 2.058, then 1.955, the fourth step going below 2, so the next
        // update sets exactly 2.
        if (previous > fit) {
            EXPECT_FLOAT_EQ(now, previous * 0.95f);
            ++shrinkSteps;
        } else {
            EXPECT_EQ(now, fit);
            break;
        }
        previous = now;
        ASSERT_LT(shrinkSteps, 100);
    }
    EXPECT_EQ(shrinkSteps, 4);  // 2.4 x 0.95^4 < 2

    // Released inside: hovered again, it grows back.
    ReleaseLeft();
    // As with the press, the release is seen only after the first frame's zoom, so the second
    // frame is the one that grows the look.
    Frame(*button);
    Frame(*button);
    EXPECT_GT(NormalScale(*button), fit);

    // Left: shrinks by 1 - 1/120 per update while above fit, then is set to fit.
    for (int i = 0; i < 30; ++i) {
        Frame(*button);
    }
    MoveMouse(500, 500);
    Frame(*button);
    ASSERT_FALSE(button->IsHovered());
    // Read after the leaving frame, so each later frame must shrink by exactly one step.
    previous = NormalScale(*button);
    ASSERT_GT(previous, fit);
    int leaveSteps = 0;
    for (;;) {
        Frame(*button);
        const float now = NormalScale(*button);
        if (previous > fit) {
            EXPECT_FLOAT_EQ(now, previous * (1.0f - 1.0f / 120.0f));
            ++leaveSteps;
            previous = now;
        } else {
            EXPECT_EQ(now, fit);
            break;
        }
        ASSERT_LT(leaveSteps, 100);
    }
    // How many steps depends on how far the look grew, so only a positive count is required.
    EXPECT_GT(leaveSteps, 0);
}

TEST_F(UIButtonTest, UnhoveredLookBelowItsFitGrowsBackToIt) {
    auto button = NormalButton();
    // A look below its fit grows back by the hover step; 1.5 to 2 takes about 35 steps, so 200
    // frames are ample.
    button->GetAnimation("_normal").setScale(1.5f, 1.5f);
    Frame(*button);
    EXPECT_FLOAT_EQ(NormalScale(*button), 1.5f * (1.0f + 1.0f / 120.0f));
    for (int i = 0; i < 200; ++i) {
        Frame(*button);
    }
    EXPECT_EQ(NormalScale(*button), 2.0f);
}

TEST_F(UIButtonTest, LookFollowsTheStateByPriority) {
    auto button = NormalButton();
    button->AddAnimation("_hovered", AnimationOf(Image(sf::Color::Green)));
    button->AddAnimation("_pressed", AnimationOf(Image(sf::Color::Blue)));
    // Priority is pressed over hovered over normal; once added, a disabled look wins, and without
    // one a disabled button falls back to normal.
    EXPECT_STREQ(button->CurrentLookName(), "_normal");
    MoveMouse(50, 50);
    Frame(*button);
    EXPECT_STREQ(button->CurrentLookName(), "_hovered");
    EXPECT_EQ(Render(*button, 100, 100).getPixel(50, 50), sf::Color::Green);
    PressLeft();
    Frame(*button);
    EXPECT_STREQ(button->CurrentLookName(), "_pressed");
    EXPECT_EQ(Render(*button, 100, 100).getPixel(50, 50), sf::Color::Blue);

    // Disabled without a disabled look: back to normal (disabling cleared the
    // hover and the press).
    button->SetEnabled(false);
    EXPECT_STREQ(button->CurrentLookName(), "_normal");
    EXPECT_EQ(Render(*button, 100, 100).getPixel(50, 50), sf::Color::Red);
    button->AddAnimation("_disabled", AnimationOf(Image(sf::Color::Black)));
    EXPECT_STREQ(button->CurrentLookName(), "_disabled");
    EXPECT_EQ(Render(*button, 100, 100).getPixel(50, 50), sf::Color::Black);
}

TEST_F(UIButtonTest, HoveredLookIsDrawnUnzoomedWhileTheHiddenNormalLookZooms) {
    auto button = NormalButton();
    button->AddAnimation("_hovered", AnimationOf(Image(sf::Color::Green)));
    MoveMouse(50, 50);
    Frame(*button);
    for (int i = 0; i < 5; ++i) {
        Frame(*button);
    }
    // After six hovered frames the normal look, though not drawn, is above 2, while the hovered
    // look that is drawn keeps its fitting scale.
    EXPECT_GT(NormalScale(*button), 2.0f);
    EXPECT_EQ(button->GetAnimation("_hovered").getScale(), sf::Vector2f(2, 2));
}

TEST_F(UIButtonTest, DisabledButtonStillAdvancesItsLook) {
    auto button = NormalButton();
    button->AddAnimation("_disabled", AnimationOf(Image(sf::Color::Black)));
    button->SetEnabled(false);
    // Only the current look advances: 0.03 + 0.03 = 0.06 on the disabled look, while normal stays
    // at 0.
    button->Update(0.03f);
    button->Update(0.03f);
    EXPECT_FLOAT_EQ(button->GetAnimation("_disabled").GetElapsedTime(), 0.06f);
    EXPECT_FLOAT_EQ(button->GetAnimation("_normal").GetElapsedTime(), 0.0f);
    // Hidden, the update advances nothing, and the disabled look stays at 0.06.
    button->SetVisible(false);
    button->Update(0.03f);
    EXPECT_FLOAT_EQ(button->GetAnimation("_disabled").GetElapsedTime(), 0.06f);
}

TEST_F(UIButtonTest, ButtonWithoutLooksDrawsOnlyItsChildren) {
    UIButton parent;
    parent.SetSize({100, 100});
    UIButton* child = new UIButton();  // owned by `parent`
    child->SetPosition({0, 0});
    child->SetSize({50, 50});
    child->AddAnimation("_normal", AnimationOf(Image(sf::Color::Red)));
    parent.AddChild(child, "child");
    const sf::Image shot = Render(parent, 100, 100);
    EXPECT_EQ(shot.getPixel(25, 25), sf::Color::Red);
    // With no look of its own the parent paints nothing at (75, 75), outside the child.
    EXPECT_EQ(shot.getPixel(75, 75), sf::Color::White);
}

TEST_F(UIButtonTest, ChildrenAreDrawnOverTheLook) {
    auto button = NormalButton();
    UIButton* child = new UIButton();  // owned by `button`
    child->SetSize({20, 20});
    child->SetPosition({40, 40});
    child->AddAnimation("_normal", AnimationOf(Image(sf::Color::Blue, 4, 4)));
    button->AddChild(child, "child");
    const sf::Image shot = Render(*button, 100, 100);
    // (50, 50) lies in the child's 40..60 square, and the blue there shows the child drawn after
    // the red look; (10, 10) lies outside the child.
    EXPECT_EQ(shot.getPixel(50, 50), sf::Color::Blue);
    EXPECT_EQ(shot.getPixel(10, 10), sf::Color::Red);
}

TEST_F(UIButtonTest, AddingALookTwiceKeepsTheFlagAndReplacesTheLook) {
    UIButton button;
    button.AddAnimation("_hovered", AnimationOf(Image(sf::Color::Green)));
    // Adding a look under the same name replaces it; the 10 x 10 texture rect shows the second
    // image is kept.
    button.AddAnimation("_hovered", AnimationOf(Image(sf::Color::Blue, 10, 10)));
    EXPECT_TRUE(button.HasHovered());
    EXPECT_EQ(button.GetAnimation("_hovered").getTextureRect(), sf::IntRect(0, 0, 10, 10));
    // A name other than the four look names sets no flag.
    button.AddAnimation("other", AnimationOf(Image(sf::Color::Blue)));
    EXPECT_FALSE(button.HasNormal() || button.HasPressed() || button.HasDisabled());
}

// Records each click in Events so the test can count deliveries.
void CountClick(UIWidget*) {
    Events().push_back("clicked");
}

TEST_F(UIButtonTest, CodeBuiltButtonClicksThroughItsList) {
    UIButton button;
    button.SetSize({80, 40});
    button.SetPosition({10, 300});
    EXPECT_EQ(button.GetWidth(), 80.0f);
    button.AddAnimation("_normal", AnimationOf(Image(sf::Color::Red)));
    button.SetClickDelegates(ListOf(&CountClick));
    // Updating through a UIWidget reference checks that the click path works when only the base
    // type is known.
    UIWidget& widget = button;
    // (20, 310) lies inside the button's x 10..90, y 300..340.
    MoveMouse(20, 310);
    widget.Update(0.016f);
    EndFrame();
    PressLeft();
    widget.Update(0.016f);
    EndFrame();
    ReleaseLeft();
    widget.Update(0.016f);
    EndFrame();
    // A press and release inside gives exactly one click.
    EXPECT_EQ(Events(), (std::vector<std::string>{"clicked"}));
}

// A panel picks only between normal and disabled, so the hovered look added below is never chosen;
// with no looks the name stays empty even when disabled.
TEST_F(UIButtonTest, PanelShowsNormalOrDisabled) {
    UIPanel panel;
    panel.SetSize({100, 100});
    EXPECT_STREQ(panel.CurrentLookName(), "");
    panel.SetEnabled(false);
    EXPECT_STREQ(panel.CurrentLookName(), "");
    panel.AddAnimation("_normal", AnimationOf(Image(sf::Color::Red)));
    panel.AddAnimation("_hovered", AnimationOf(Image(sf::Color::Green)));
    EXPECT_TRUE(panel.HasNormal());
    EXPECT_STREQ(panel.CurrentLookName(), "_normal");
    panel.AddAnimation("_disabled", AnimationOf(Image(sf::Color::Black)));
    EXPECT_STREQ(panel.CurrentLookName(), "_disabled");
    EXPECT_EQ(Render(panel, 100, 100).getPixel(50, 50), sf::Color::Black);
    panel.SetEnabled(true);
    MoveMouse(50, 50);
    Frame(panel);
    EXPECT_TRUE(panel.IsHovered());
    EXPECT_EQ(Render(panel, 100, 100).getPixel(50, 50), sf::Color::Red);
    panel.Update(0.5f);
    // The earlier frame's time plus 0.5, so strictly more than 0.5.
    EXPECT_GT(panel.GetAnimation("_normal").GetElapsedTime(), 0.5f);
    panel.SetVisible(false);
    // Hidden, the panel leaves the pixel white.
    EXPECT_EQ(Render(panel, 100, 100).getPixel(50, 50), sf::Color::White);
}

// A click at (x, y) over three frames.
void ClickAt(UIWidget& root, int x, int y) {
    MoveMouse(x, y);
    Frame(root);
    PressLeft();
    Frame(root);
    ReleaseLeft();
    Frame(root);
}

// The close button is the window's child named "_closeButton" and follows the window's position;
// clicking it hides the window along with its children, and showing the window shows them again.
TEST_F(UIButtonTest, WindowCloseButtonHidesTheWindow) {
    UIWindow window;
    UIButton* close = window.GetCloseButton();
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->GetParent(), &window);
    EXPECT_EQ(window.GetChild("_closeButton"), close);
    window.SetPosition({200, 100});
    EXPECT_EQ(close->GetPosition(), sf::Vector2f(200, 100));
    ClickAt(window, 300, 200);
    EXPECT_FALSE(window.IsVisible());
    EXPECT_FALSE(close->IsVisible());
    window.SetVisible(true);
    EXPECT_TRUE(close->IsVisible());
}

TEST_F(UIButtonTest, WindowInsideAnotherWidgetHidesOnlyItself) {
    UIWidget root;
    root.SetSize({500, 500});
    UIWindow* window = new UIWindow();  // owned by `root`
    window->SetPosition({50, 50});
    // At the window's (50, 50), a 16 x 16 close button covers 50..66, so (150, 150) misses it and
    // (55, 55) hits it.
    window->GetCloseButton()->SetSize({16, 16});
    root.AddChild(window, "window");
    ClickAt(root, 150, 150);  // inside the window, outside its close button
    EXPECT_TRUE(window->IsVisible());
    ClickAt(root, 55, 55);
    EXPECT_FALSE(window->IsVisible());
    EXPECT_TRUE(root.IsVisible());
}

TEST_F(UIButtonTest, WindowKeepsItsOwnCloseButtonBesideASameNamedChild) {
    UIWindow window;
    UIButton* close = window.GetCloseButton();
    UIWidget* impostor = new UIWidget();  // owned by `window`
    window.AddChild(impostor, "_closeButton");
    // GetCloseButton still returns the window's own button after another child takes the same
    // name.
    EXPECT_EQ(window.GetCloseButton(), close);
}

TEST_F(UIButtonTest, CloseHandlerIgnoresNullAndParentlessWidgets) {
    // A null widget must be ignored, and a widget with no parent stays visible.
    OnCloseClicked(nullptr);
    UIWidget lonely;
    OnCloseClicked(&lonely);
    EXPECT_TRUE(lonely.IsVisible());
}

}  // namespace
