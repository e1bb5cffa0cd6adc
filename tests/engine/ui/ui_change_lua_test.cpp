// UI.SetSize, UI.SetColor and UI.SetAlpha change widgets a script made,
// and a Progressbar given colours draws without images.
#include <string>

#include <gtest/gtest.h>
#include <SFML/Graphics/RenderTexture.hpp>

#include "engine/script_widget_test_support.h"
#include "engine/ui/ui_label.h"
#include "engine/ui/ui_line.h"
#include "engine/ui/ui_panel.h"
#include "engine/ui/ui_progressbar.h"
#include "support/assert_capture.h"

using scripttest::Bool;
using scripttest::Messages;
using scripttest::Number;
using scripttest::RunLua;

namespace {

// Each test gets its own scripttest::MadeWidgets, which lives exactly as long as the fixture and
// so brackets every script the test runs.
class UIChangeTest : public testing::Test {
protected:
    scripttest::MadeWidgets made_;
};

// A widget's size changes where it may; a Label (sized by its text), a size
// that is negative or no finite number, or a value that is no widget is
// refused with the script's position and false, the size as it was.
TEST_F(UIChangeTest, SetSizeResizesOrRefuses) {
    // The label's size is read before any case runs, so that the check after the loop can show
    // that the refused UI.SetSize on the label left it alone.
    ASSERT_EQ(RunLua("panel = Panel{left = 1, top = 2, width = 10, height = 20}\n"
                     "label = Label{text = 'Hi'}\n"
                     "labelWidth, labelHeight = UI.GetSize(label)"),
              "");
    // All cases act on the same panel in order, so a refused call expects the size the previous
    // successful call left. After the '12', 0 case, every later case expects 12 x 0. The '12' case
    // also shows that a numeric string is accepted and that a height of 0 passes the finite and
    // not negative rule.
    const struct {
        const char* call;
        bool done;
        double width;  // the panel's afterwards
        double height;
        const char* message;  // "" for none
    } cases[] = {
        {"UI.SetSize(panel, 30, 40)", true, 30, 40, ""},
        {"UI.SetSize(panel, '12', 0)", true, 12, 0, ""},
        {"UI.SetSize(panel, -1, 5)", false, 12, 0,
         "UI.SetSize: width -1 and height 5 must be finite and not negative; size unchanged"},
        {"UI.SetSize(panel, 5, 1/0)", false, 12, 0,
         "UI.SetSize: width 5 and height inf must be finite and not negative; size unchanged"},
        {"UI.SetSize(panel, 0/0, 5)", false, 12, 0, "must be finite and not negative"},
        {"UI.SetSize(label, 50, 50)", false, 12, 0,
         "UI.SetSize: a Label takes the size of its text"},
        {"UI.SetSize(nil, 50, 50)", false, 12, 0,
         "UI.SetSize: argument 1 (widget) must be a widget"},
    };
    // Counts the cases so each run gets its own chunk name, which ties a message to the case that
    // produced it.
    int line = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        ++line;
        // A fresh Messages per case, so Told() and All() hold only what this call reported.
        Messages messages;
        const std::string chunk = "set_size_" + std::to_string(line) + ".lua";
        ASSERT_EQ(
            RunLua(std::string("\nresult = ") + c.call + "\nw, h = UI.GetSize(panel)", "@" + chunk),
            "");
        EXPECT_EQ(Bool("result"), c.done);
        EXPECT_EQ(Number("w"), c.width);
        EXPECT_EQ(Number("h"), c.height);
        // An empty expected message marks a case that must report nothing at all.
        if (*c.message == '\0') {
            EXPECT_TRUE(messages.Told().empty()) << messages.All();
        } else {
            ASSERT_FALSE(messages.Told().empty());
            EXPECT_EQ(messages.Told().back().rfind(chunk + ":2: ", 0), 0u) << messages.All();
            // The 0/0 case checks only the shared tail of the text, since the whole text is not
            // spelled out for it.
            EXPECT_NE(messages.All().find(c.message), std::string::npos) << messages.All();
        }
    }
    ASSERT_EQ(RunLua("lw, lh = UI.GetSize(label)"), "");
    // The width equals the one read before the loop, which confirms that UI.SetSize(label, 50, 50)
    // changed nothing.
    EXPECT_EQ(Number("lw"), Number("labelWidth"));
    for (const char* call : {"UI.SetSize(panel, 'x', 1)", "UI.SetSize(panel, 1)"}) {
        SCOPED_TRACE(call);
        // A non-numeric string or a missing height is not a false return but a Lua error. RunLua
        // hands back that error's text, and the check looks inside it.
        EXPECT_NE(RunLua(call).find("must be a number"), std::string::npos);
    }
}

// What UI.SetColor colours, kind by kind; components left out keep theirs.
TEST_F(UIChangeTest, SetColorColoursEachKind) {
    // Each kind starts from a known colour. The window's fill of 9, 9, 9, 9 lets the {r = 50} case
    // show that the three components left out are kept.
    ASSERT_EQ(RunLua("label = Label{text = 'Hi', color = {1, 2, 3, 255}}\n"
                     "line = Line{left = 0, top = 0, width = 10, height = 0}\n"
                     "panel = Panel{width = 4, height = 4}\n"
                     "window = Window{width = 4, height = 4, fillColor = {9, 9, 9, 9}}\n"
                     "bar = Progressbar{width = 10, height = 2}\n"
                     "fadedLabel = Label{text = 'Hi', alpha = 100}"),
              "");
    const struct {
        const char* call;
        // Each case carries a captureless lambda, used as a plain function pointer, that reads the
        // colour the widget actually draws with.
        sf::Color (*read)();
        sf::Color expected;
    } cases[] = {
        {"UI.SetColor(label, {255, 0, 0, 128})",
         [] {
             return static_cast<UILabel*>(scripttest::Widget("label"))->GetText().getFillColor();
         },
         sf::Color(255, 0, 0, 128)},
        {"UI.SetColor(label, {g = 7})",
         [] {
             // The cases run in order on shared widgets, so {g = 7} starts from the 255, 0, 0, 128
             // set just before. It changes only green, giving 255, 7, 0, 128.
             return static_cast<UILabel*>(scripttest::Widget("label"))->GetText().getFillColor();
         },
         sf::Color(255, 7, 0, 128)},
        {"UI.SetColor(line, {0, 0, 255, 255})",
         [] { return static_cast<UILine*>(scripttest::Widget("line"))->GetShape().getFillColor(); },
         sf::Color(0, 0, 255, 255)},
        {"UI.SetColor(panel, {10, 20, 30, 40})",
         [] { return static_cast<UIPanel*>(scripttest::Widget("panel"))->GetFillColor(); },
         sf::Color(10, 20, 30, 40)},
        {"UI.SetColor(window, {r = 50})",
         [] { return static_cast<UIPanel*>(scripttest::Widget("window"))->GetFillColor(); },
         sf::Color(50, 9, 9, 9)},
        {"UI.SetColor(bar, {0, 255, 0, 255})",
         [] {
             return static_cast<UIProgressbar*>(scripttest::Widget("bar"))
                 ->GetFillShape()
                 .getFillColor();
         },
         sf::Color(0, 255, 0, 255)},
        // A label with an opacity of its own keeps it.
        {"UI.SetColor(fadedLabel, {4, 5, 6, 255})",
         [] {
             return static_cast<UILabel*>(scripttest::Widget("fadedLabel"))
                 ->GetText()
                 .getFillColor();
         },
         sf::Color(4, 5, 6, 100)},
    };
    // Every case here must return true and report nothing.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        Messages messages;
        ASSERT_EQ(RunLua(std::string("result = ") + c.call), "");
        EXPECT_TRUE(Bool("result"));
        EXPECT_EQ(c.read(), c.expected);
        EXPECT_TRUE(messages.Told().empty()) << messages.All();
    }
    // A kind without a colour, and no widget: refused with the position.
    int line = 0;
    for (const char* call : {"UI.SetColor(Button{}, {1, 1, 1})", "UI.SetColor(Widget{}, {1, 1, 1})",
                             "UI.SetColor(5, {1, 1, 1})"}) {
        SCOPED_TRACE(call);
        Messages messages;
        AssertCapture quiet;
        // The pre-increment numbers the chunks set_color_refused_1.lua to set_color_refused_3.lua.
        const std::string chunk = "set_color_refused_" + std::to_string(++line) + ".lua";
        ASSERT_EQ(RunLua(std::string("\nresult = ") + call, "@" + chunk), "");
        EXPECT_FALSE(Bool("result"));
        ASSERT_FALSE(messages.Told().empty());
        EXPECT_EQ(messages.Told().back().rfind(chunk + ":2: UI.SetColor: argument 1", 0), 0u)
            << messages.All();
    }
    // A colour given as a string rather than a table is a Lua error, and its text names argument
    // 2.
    EXPECT_NE(RunLua("UI.SetColor(panel, 'red')").find("UI.SetColor: argument 2 (color) must be"),
              std::string::npos);
}

// UI.SetAlpha fades the widget with its subtree; a value outside 0 to 255
// changes nothing.
TEST_F(UIChangeTest, SetAlphaFadesTheSubtree) {
    // The child sits at 100, 100, outside the 4 x 4 render target, so the pixel read later sees
    // only the panel's fill.
    ASSERT_EQ(RunLua("child = Label{text = 'Hi', left = 100, top = 100}\n"
                     "panel = Panel{width = 4, height = 4, fillColor = {0, 0, 0, 200}, child}"),
              "");
    auto* panel = static_cast<UIPanel*>(scripttest::Widget("panel"));
    auto* child = static_cast<UILabel*>(scripttest::Widget("child"));
    // The cases run in order on the same panel, so the refused ones expect 0, which is the alpha
    // the "0" case left on both panel and child.
    const struct {
        const char* value;
        bool done;
        float alpha;  // the panel's and the child's afterwards
        const char* message;
    } cases[] = {
        {"51", true, 51.0f, ""},
        {"'255'", true, 255.0f, ""},
        {"0", true, 0.0f, ""},
        {"256", false, 0.0f, "UI.SetAlpha: alpha 256 is outside 0 to 255; opacity unchanged"},
        {"-1", false, 0.0f, "UI.SetAlpha: alpha -1 is outside 0 to 255; opacity unchanged"},
        {"0/0", false, 0.0f, "UI.SetAlpha: alpha is not a number (NaN); opacity unchanged"},
    };
    int line = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        ++line;
        Messages messages;
        const std::string chunk = "set_alpha_" + std::to_string(line) + ".lua";
        ASSERT_EQ(RunLua(std::string("result = UI.SetAlpha(panel, ") + c.value + ")", "@" + chunk),
                  "");
        EXPECT_EQ(Bool("result"), c.done);
        EXPECT_EQ(panel->GetAlpha(), c.alpha);
        EXPECT_EQ(child->GetAlpha(), c.alpha);
        // The widget alpha also lands in the child's text fill as a byte; for example 51.0f
        // becomes 51.
        EXPECT_EQ(child->GetText().getFillColor().a, static_cast<sf::Uint8>(c.alpha));
        if (*c.message == '\0') {
            EXPECT_TRUE(messages.Told().empty()) << messages.All();
        } else {
            EXPECT_NE(messages.All().find(chunk + ":1: " + c.message), std::string::npos)
                << messages.All();
        }
    }
    // Sets alpha back to 51, because the refused cases left it at 0.
    ASSERT_EQ(RunLua("UI.SetAlpha(panel, 51)"), "");
    // The fill's own alpha times the widget's: 200 * 51 / 255.
    sf::RenderTexture target;
    ASSERT_TRUE(target.create(4, 4));
    target.clear(sf::Color::White);
    panel->Draw(target);
    target.display();
    // Black at 40 over white.
    EXPECT_NEAR(target.getTexture().copyToImage().getPixel(1, 1).r, 215, 1);
    // Leaving out the alpha argument is a Lua error, not a false return.
    EXPECT_NE(RunLua("UI.SetAlpha(panel)").find("UI.SetAlpha: argument 2 (alpha) must be"),
              std::string::npos);
}

// A bar given a back and a fill colour draws them without images: the fill
// is the value's share of the width from the left edge.
TEST_F(UIChangeTest, ProgressbarDrawsItsColoursWithoutImages) {
    // Only colours are given and no images, so the bar's rectangles are what get drawn.
    ASSERT_EQ(RunLua("bar = Progressbar{left = 0, top = 0, width = 100, height = 4,\n"
                     "    backColor = {0, 0, 255, 255}, fillColor = {255, 0, 0, 255}}"),
              "");
    auto* bar = static_cast<UIProgressbar*>(scripttest::Widget("bar"));
    sf::RenderTexture target;
    // The target matches the bar's 100 x 4 size, so with the default maximum of 100 each unit of
    // value is one column. For example, 25 gives columns 0 to 24 in red.
    ASSERT_TRUE(target.create(100, 4));
    const struct {
        const char* value;
        unsigned red;  // columns drawn in the fill colour
    } cases[] = {{"0", 0}, {"25", 25}, {"100", 100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        ASSERT_EQ(RunLua(std::string("UI.SetValue(bar, ") + c.value + ")"), "");
        // A black clear matters for the second part below, where any column outside the bar must
        // stay black.
        target.clear(sf::Color::Black);
        bar->Draw(target);
        target.display();
        const sf::Image image = target.getTexture().copyToImage();
        for (unsigned x = 0; x < 100; ++x) {
            // Row 2 is inside the 4-pixel height. A value of 0 draws no fill column at all; the
            // rest is the back colour.
            EXPECT_EQ(image.getPixel(x, 2), x < c.red ? sf::Color(255, 0, 0) : sf::Color(0, 0, 255))
                << "column " << x;
        }
    }
    // Moved and resized, the rectangles follow.
    ASSERT_EQ(RunLua("UI.SetValue(bar, 50)\nUI.SetPosition(bar, 10, 0)\nUI.SetSize(bar, 60, 4)"),
              "");
    target.clear(sf::Color::Black);
    bar->Draw(target);
    target.display();
    const sf::Image image = target.getTexture().copyToImage();
    EXPECT_EQ(image.getPixel(5, 2), sf::Color::Black);
    EXPECT_EQ(image.getPixel(15, 2), sf::Color(255, 0, 0));
    EXPECT_EQ(image.getPixel(45, 2), sf::Color(0, 0, 255));
    EXPECT_EQ(image.getPixel(75, 2), sf::Color::Black);
}

}  // namespace
