// Screens.Attach's third argument: the layer a tree is drawn on.
#include <string>

#include <gtest/gtest.h>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderTexture.hpp>

#include "engine/script_widget_test_support.h"
#include "engine/ui/screen_roots.h"
#include "engine/ui_test_support.h"
#include "support/assert_capture.h"

using scripttest::Bool;
using scripttest::Messages;
using scripttest::RunLua;

namespace {

class ScreenLayersTest : public testing::Test {
protected:
    // Fetches the shared interpreter's state first, then declares both screens and clears them so
    // each test starts with empty layers.
    void SetUp() override {
        scripttest::State();
        for (const char* name : {"title", "play"}) {
            ScreenRoots::GetInstance().Declare(name);
        }
        ScreenRoots::GetInstance().Clear();
    }
    // Clearing again leaves no widgets attached for later tests.
    void TearDown() override { ScreenRoots::GetInstance().Clear(); }

    // Counts the trees attached to one layer of a screen.
    static std::size_t Attached(const char* screen, ScreenRoots::Layer layer) {
        return ScreenRoots::GetInstance().Root(screen, layer)->GetChildren().size();
    }
};

// Left out, nil and "front" attach to the front layer, "back" to the back;
// any other layer is refused with the position and false, nothing attached.
TEST_F(ScreenLayersTest, AttachTakesTheLayerOrRefusesIt) {
    using Layer = ScreenRoots::Layer;
    // Each layer text is appended to the Attach call as written, and onto matters only for cases
    // that attach.
    const struct {
        const char* layer;  // the third argument, "" for none
        bool attached;
        Layer onto;
        const char* message;  // "" for none
    } cases[] = {
        {"", true, Layer::Front, ""},
        {", nil", true, Layer::Front, ""},
        {", 'front'", true, Layer::Front, ""},
        {", 'back'", true, Layer::Back, ""},
        {", 'Back'", false, Layer::Back,
         "Screens.Attach: unknown layer \"Back\"; use \"front\" or \"back\"; not attached"},
        {", 'middle'", false, Layer::Back, "unknown layer \"middle\""},
        {", 2", false, Layer::Back, "unknown layer number"},
        {", {}", false, Layer::Back, "unknown layer table"},
        {", true", false, Layer::Back, "unknown layer boolean"},
    };
    // Numbers the cases so each one runs as its own chunk, layers_N.lua, and its message can be
    // told apart.
    int line = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layer);
        ++line;
        Messages messages;
        const std::size_t front = Attached("play", Layer::Front);
        const std::size_t back = Attached("play", Layer::Back);
        const std::string chunk = "layers_" + std::to_string(line) + ".lua";
        // The script itself must not raise an error; a refusal shows only as a false result and
        // one message.
        ASSERT_EQ(
            RunLua(std::string("w = Panel{}\nresult = Screens.Attach('play', w") + c.layer + ")",
                   "@" + chunk),
            "");
        EXPECT_EQ(Bool("result"), c.attached);
        if (c.attached) {
            EXPECT_TRUE(messages.Told().empty()) << messages.All();
            EXPECT_EQ(Attached("play", Layer::Front), front + (c.onto == Layer::Front ? 1 : 0));
            EXPECT_EQ(Attached("play", Layer::Back), back + (c.onto == Layer::Back ? 1 : 0));
        } else {
            ASSERT_EQ(messages.Told().size(), 1u) << messages.All();
            EXPECT_EQ(messages.Told()[0].rfind(chunk + ":2: Screens.Attach: unknown layer ", 0), 0u)
                << messages.All();
            EXPECT_NE(messages.Told()[0].find(c.message), std::string::npos) << messages.All();
            EXPECT_EQ(Attached("play", Layer::Front), front);
            EXPECT_EQ(Attached("play", Layer::Back), back);
            // A refused widget stays without a parent, so nothing else owns it and the test
            // deletes it.
            EXPECT_EQ(scripttest::Widget("w")->GetParent(), nullptr);
            delete scripttest::Widget("w");
        }
    }
    // Attaching to play must never touch the title screen.
    EXPECT_EQ(Attached("title", Layer::Front) + Attached("title", Layer::Back), 0u);
}

// Each layer draws only its own trees; a widget on the back layer gets its
// clicks as one on the front does.
TEST_F(ScreenLayersTest, EachLayerDrawsItsTreesAndBothAreUpdated) {
    // The red back panel covers x 0 to 3 and the green front panel covers x 2 to 5.
    ASSERT_EQ(RunLua(R"(
        clicks = ""
        Screens.Attach("title", Panel{left = 0, top = 0, width = 4, height = 4,
                                      fillColor = {255, 0, 0, 255},
                                      onClick = function() clicks = clicks .. "back " end}, "back")
        Screens.Attach("title", Panel{left = 2, top = 0, width = 4, height = 4,
                                      fillColor = {0, 255, 0, 255},
                                      onClick = function() clicks = clicks .. "front " end}))"),
              "");
    ScreenRoots& roots = ScreenRoots::GetInstance();
    sf::RenderTexture target;
    ASSERT_TRUE(target.create(8, 4));
    target.clear(sf::Color::Black);
    // Only the back layer is drawn first; a blue column at x 3 then stands for what the game draws
    // between the layers.
    roots.Draw("title", target, ScreenRoots::Layer::Back);
    // What the game draws between the layers.
    sf::RectangleShape between(sf::Vector2f(1.0f, 4.0f));
    between.setPosition(3.0f, 0.0f);
    between.setFillColor(sf::Color::Blue);
    target.draw(between);
    // Drawn without a layer, the front trees land over the blue column.
    roots.Draw("title", target);
    target.display();
    const sf::Image image = target.getTexture().copyToImage();
    // At x 1 only the back panel shows, at x 3 green covers both blue and red, at x 5 only the
    // front panel shows, and x 7 stays empty.
    EXPECT_EQ(image.getPixel(1, 1), sf::Color::Red);
    EXPECT_EQ(image.getPixel(3, 1), sf::Color::Green);
    EXPECT_EQ(image.getPixel(5, 1), sf::Color::Green);
    EXPECT_EQ(image.getPixel(7, 1), sf::Color::Black);

    // Each click moves the mouse, presses and releases the left button, with an update and a frame
    // end after each step; x 1 hits only the back panel and x 5 only the front one.
    uitest::ResetInput();
    for (int x : {1, 5}) {
        uitest::MoveMouse(x, 1);
        roots.Update("title", 0.01f);
        uitest::EndFrame();
        uitest::PressLeft();
        roots.Update("title", 0.01f);
        uitest::EndFrame();
        uitest::ReleaseLeft();
        roots.Update("title", 0.01f);
        uitest::EndFrame();
    }
    // Input is reset and updated once more before the clicks are read, which must arrive back
    // first, then front.
    uitest::ResetInput();
    roots.Update("title", 0.01f);
    EXPECT_EQ(scripttest::Text("clicks"), "back front ");
}

}  // namespace
