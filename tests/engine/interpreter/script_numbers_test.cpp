// Numbers far beyond any window given where scripts place widgets: each is
// clamped before it is narrowed, so no conversion overflows, now or when the
// widget is updated and drawn.
#include <string>

#include <gtest/gtest.h>
#include <SFML/Graphics/RenderTexture.hpp>

#include "engine/script_widget_test_support.h"
#include "engine/ui/ui_widget.h"
#include "engine/ui_test_support.h"

using scripttest::RunLua;

namespace {

TEST(ScriptNumbers, WidgetRectanglesAreClampedBeforeNarrowing) {
    scripttest::MadeWidgets made;
    ASSERT_EQ(RunLua(R"(
        far = Panel{left = 1e308, top = -1e308, width = 1/0, height = 0/0}
        moved = Button{left = 1, top = 2, width = 3, height = 4}
        UI.SetPosition(moved, -1/0, 0/0))"),
              "");
    UIWidget* far = scripttest::Widget("far");
    ASSERT_NE(far, nullptr);
    EXPECT_EQ(far->GetPosition(), sf::Vector2f(1e7f, -1e7f));
    EXPECT_EQ(far->GetSize(), sf::Vector2f(1e7f, 0.0f));
    UIWidget* moved = scripttest::Widget("moved");
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->GetPosition(), sf::Vector2f(-1e7f, 0.0f));
    // Updating and drawing them converts positions to pixels.
    sf::RenderTexture target;
    ASSERT_TRUE(target.create(16, 16));
    for (UIWidget* widget : {far, moved}) {
        uitest::Frame(*widget);
        widget->Draw(target);
    }
}

}  // namespace
