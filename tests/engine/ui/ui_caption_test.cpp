// Literal captions on labels (Label{text, font, size}, UI.SetCaption) and the
// colours of lines and panels, built through the real script functions on the
// engine's one interpreter and drawn on a real target.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/resource_test_support.h"
#include "engine/resources/default_font.h"
#include "engine/resources/font_mgr.h"
#include "engine/resources/string_mgr.h"
#include "engine/script_widget_test_support.h"
#include "engine/ui/ui_label.h"
#include "engine/ui/ui_line.h"
#include "engine/ui/ui_panel.h"
#include "engine/ui_test_support.h"
#include "support/temp_dir.h"

namespace {

using scripttest::Messages;
using scripttest::RunLua;

class UICaptionTest : public testing::Test {
protected:
    void SetUp() override {
        uitest::ResetInput();
        made_ = std::make_unique<scripttest::MadeWidgets>();
        if (!FontManager::GetInstance().HasFont("caption_latin")) {
            FontManager::GetInstance().LoadFont(restest::kLatinFont, "caption_latin", 16,
                                                sf::String());
        }
    }
    void TearDown() override { made_.reset(); }

    template <typename Kind>
    static Kind* As(const char* name) {
        Kind* kind = dynamic_cast<Kind*>(scripttest::Widget(name));
        EXPECT_NE(kind, nullptr) << name;
        return kind;
    }

    std::unique_ptr<scripttest::MadeWidgets> made_;
};

// A Label shows a literal text, in GBK like every script string, in the font
// and size given (the label's own when left out), without a key.
TEST_F(UICaptionTest, ALabelShowsALiteralTextInTheFontAndSizeGiven) {
    const std::size_t keys = StringManager::GetInstance().Count();
    ASSERT_EQ(RunLua("plain = Label{text = 'Time 12.3', left = 4, top = 5}\n"
                     "styled = Label{text = 'Score', font = 'caption_latin', size = 18,\n"
                     "               color = {255, 0, 0}}\n"
                     "chinese = Label{text = '\\214\\208\\206\\196'}\n"
                     "number = Label{text = 42}"),
              "");
    UILabel* plain = As<UILabel>("plain");
    EXPECT_EQ(plain->GetText().getString(), sf::String("Time 12.3"));
    EXPECT_EQ(plain->GetText().getFont(), &GetDefaultFont());
    EXPECT_EQ(plain->GetText().getCharacterSize(), 30u);
    EXPECT_EQ(plain->GetPosition(), sf::Vector2f(4, 5));
    const sf::FloatRect bounds = plain->GetText().getLocalBounds();
    EXPECT_EQ(plain->GetSize(), sf::Vector2f(bounds.width, bounds.height));
    UILabel* styled = As<UILabel>("styled");
    EXPECT_EQ(styled->GetText().getFont(), &FontManager::GetInstance().GetFont("caption_latin"));
    EXPECT_EQ(styled->GetText().getCharacterSize(), 18u);
    EXPECT_EQ(styled->GetText().getFillColor(), sf::Color(255, 0, 0, 255));
    EXPECT_EQ(As<UILabel>("chinese")->GetText().getString().toWideString(), L"\u4E2D\u6587");
    EXPECT_EQ(As<UILabel>("number")->GetText().getString(), sf::String("42"));
    EXPECT_EQ(StringManager::GetInstance().Count(), keys) << "a caption made a text key";
}

// UI.SetCaption replaces the label's text (the old one is gone, no key is
// made however many captions come), keeps its colour and place, and takes a
// font and size when given.
TEST_F(UICaptionTest, SetCaptionReplacesTheTextAndMakesNoKey) {
    ASSERT_EQ(RunLua("l = Label{text = 'start', left = 10, top = 20, color = {0, 255, 0}}"), "");
    const std::size_t keys = StringManager::GetInstance().Count();
    ASSERT_EQ(RunLua("for i = 1, 5000 do\n"
                     "  assert(UI.SetCaption(l, string.format('Time %.2f', i / 100)) == true)\n"
                     "end"),
              "");
    UILabel* label = As<UILabel>("l");
    EXPECT_EQ(label->GetText().getString(), sf::String("Time 50.00"));
    EXPECT_EQ(StringManager::GetInstance().Count(), keys);
    EXPECT_EQ(label->GetText().getFillColor(), sf::Color(0, 255, 0, 255));
    EXPECT_EQ(label->GetPosition(), sf::Vector2f(10, 20));
    EXPECT_EQ(label->GetText().getCharacterSize(), 30u);

    ASSERT_EQ(RunLua("assert(UI.SetCaption(l, 'small', 'caption_latin', 12.4))"), "");
    EXPECT_EQ(label->GetText().getFont(), &FontManager::GetInstance().GetFont("caption_latin"));
    EXPECT_EQ(label->GetText().getCharacterSize(), 12u);
    const sf::FloatRect bounds = label->GetText().getLocalBounds();
    EXPECT_EQ(label->GetSize(), sf::Vector2f(bounds.width, bounds.height));
    // Left out or nil, the font and size stay.
    ASSERT_EQ(RunLua("assert(UI.SetCaption(l, 'again', nil, nil))"), "");
    EXPECT_EQ(label->GetText().getFont(), &FontManager::GetInstance().GetFont("caption_latin"));
    EXPECT_EQ(label->GetText().getCharacterSize(), 12u);
    EXPECT_EQ(label->GetText().getString(), sf::String("again"));
}

// Refusals are told with the script's place and give false; only a wrong
// argument type is a script error.
TEST_F(UICaptionTest, SetCaptionRefusalsAndErrors) {
    ASSERT_EQ(RunLua("l = Label{}\nb = Button{}"), "");
    const struct {
        const char* call;
        const char* told;   // the message, "" for none
        const char* error;  // the script error, "" for none
        bool result;
    } cases[] = {
        {"UI.SetCaption(b, 'x')", "mod.lua:2: UI.SetCaption: argument 1 (label) must be a Label",
         "", false},
        {"UI.SetCaption(nil, 'x')", "mod.lua:2: UI.SetCaption:", "", false},
        {"UI.SetCaption(l, 'x', 'no such font')",
         "mod.lua:2: UI.SetCaption: no font named \"no such font\"; using the built-in font", "",
         true},
        {"UI.SetCaption(l, {})", "", "UI.SetCaption: argument 2 (text) must be a string, got table",
         false},
        {"UI.SetCaption(l, 'x', 5 > 3)", "",
         "UI.SetCaption: argument 3 (font name) must be a string, got boolean", false},
        {"UI.SetCaption(l, 'x', nil, 'big')", "",
         "UI.SetCaption: argument 4 (size) must be a number, got string", false},
        {"UI.SetCaption(l, string.rep('x', 64 * 1024 + 1))",
         "mod.lua:2: UI.SetCaption: the text is 65537 bytes long, more than the 65536 a caption "
         "may have; nothing shown",
         "", false},
        {"UI.SetCaption(l, string.rep('x', 64 * 1024))", "", "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        Messages messages;
        const std::string error = RunLua(std::string("\nresult = ") + c.call, "@mod.lua");
        if (c.error[0] != '\0') {
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
            continue;
        }
        ASSERT_EQ(error, "");
        EXPECT_EQ(scripttest::Bool("result"), c.result);
        if (c.told[0] != '\0') {
            EXPECT_TRUE(messages.Has(c.told)) << messages.All();
        } else {
            EXPECT_TRUE(messages.Told().empty()) << messages.All();
        }
    }
    UILabel* label = As<UILabel>("l");
    EXPECT_EQ(label->GetText().getFont(), &GetDefaultFont());
}

// A Line draws in the colour given (black by default), a Panel without an
// image fills its rectangle with its fill colour, and a panel's image wins
// over the fill.
TEST_F(UICaptionTest, LinesAndPanelsDrawInTheirColours) {
    TempDir dir;
    const std::string image = uitest::LoadTestImage(dir, 4, 4, sf::Color::Blue);
    ASSERT_EQ(
        RunLua("black = Line{left = 0, top = 5, width = 40, height = 0}\n"
               "green = Line{left = 0, top = 5, width = 40, height = 0, color = {0, 255, 0}}\n"
               "filled = Panel{left = 10, top = 10, width = 20, height = 10,\n"
               "               fillColor = {200, 100, 50}}\n"
               "faint = Panel{left = 0, top = 0, width = 10, height = 10,\n"
               "              fillColor = {r = 255, a = 0}}\n"
               "imaged = Panel{left = 0, top = 0, width = 10, height = 10,\n"
               "               fillColor = {255, 0, 0}, normalAnim = '" +
               image + "'}"),
        "");
    EXPECT_EQ(As<UILine>("black")->GetColor(), sf::Color(0, 0, 0, 255));
    EXPECT_EQ(uitest::Render(*As<UILine>("black"), 50, 20).getPixel(20, 5), sf::Color::Black);
    EXPECT_EQ(uitest::Render(*As<UILine>("green"), 50, 20).getPixel(20, 5), sf::Color::Green);

    UIPanel* filled = As<UIPanel>("filled");
    sf::Image shown = uitest::Render(*filled, 50, 30);
    EXPECT_EQ(shown.getPixel(10, 10), sf::Color(200, 100, 50));
    EXPECT_EQ(shown.getPixel(29, 19), sf::Color(200, 100, 50));
    EXPECT_EQ(shown.getPixel(30, 20), sf::Color::White);
    EXPECT_EQ(shown.getPixel(9, 10), sf::Color::White);
    // The fill follows a move.
    filled->SetPosition(sf::Vector2f(0, 0));
    shown = uitest::Render(*filled, 50, 30);
    EXPECT_EQ(shown.getPixel(0, 0), sf::Color(200, 100, 50));
    EXPECT_EQ(shown.getPixel(25, 15), sf::Color::White);

    EXPECT_EQ(uitest::Render(*As<UIPanel>("faint"), 20, 20).getPixel(5, 5), sf::Color::White);
    EXPECT_EQ(uitest::Render(*As<UIPanel>("imaged"), 20, 20).getPixel(5, 5), sf::Color::Blue);
}

// The new keys are checked like the others: a value of the wrong kind is
// told with what it amounts to.
TEST_F(UICaptionTest, WrongKindsOfTheNewKeysAreTold) {
    const struct {
        const char* code;
        const char* told;
    } cases[] = {
        {"Label{text = {}}", "Label: \"text\" must be a string, got table; an empty text"},
        {"Label{size = 'big'}",
         "Label: \"size\" must be a number, got string \"big\"; the default size"},
        {"Line{color = 3}", "Line: \"color\" must be a table, got number; ignored"},
        {"Panel{fillColor = 'red'}",
         "Panel: \"fillColor\" must be a table, got string \"red\"; ignored"},
        {"Panel{fillColor = {1, 2, 'x'}}", "Panel: \"fillColor\" entry [3] must be a number"},
        {"Button{fillColor = {1, 2, 3}}", "Button: the key \"fillColor\" is not read by a Button"},
        {"Label{text = 'a', stringKey = 'b'}", "Label: a Label shows its \"text\" or the text of"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        Messages messages;
        ASSERT_EQ(RunLua(c.code), "");
        EXPECT_TRUE(messages.Has(c.told)) << messages.All();
    }
}

}  // namespace
