#include "engine/resources/text_bounds.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/resource_test_support.h"
#include "engine/resources/default_font.h"
#include "engine/resources/font_mgr.h"
#include "engine/resources/textureless.h"
#include "engine/ui/ui_label.h"
#include "support/assert_capture.h"

namespace {

using restest::kCjkFont;
using restest::kLatinFont;
using restest::Unique;

// A font of the manager read from `path` (its default character set).
const sf::Font& ManagedFont(const char* path) {
    const std::string name = Unique("measured font");
    FontManager::GetInstance().LoadFont(path, name, 20, sf::String());
    return FontManager::GetInstance().GetFont(name);
}

// Texts measured from their font files lie exactly where the graphics
// library lays them out: every font, size, style and spacing the game's
// screens and a script's labels can give.
TEST(TextBounds, MeasuredFromTheFontFileAsTheGraphicsLibraryLaysTextsOut) {
    AssertCapture capture;
    const std::vector<const sf::Font*> fonts = {&GetDefaultFont(), &ManagedFont(kLatinFont),
                                                &ManagedFont(kCjkFont)};
    const std::vector<std::wstring> strings = {
        L"",
        L" ",
        L"Hello, world",
        L"AV Wa To. Ty",
        L"a\tb\t\tc",
        L"line one\nline two\n",
        L"\n\n",
        L"x\r\ny",
        L"  lead and trail  ",
        L"\u4f60\u88ab\u51fb\u4e2d\u4e86\uff01 Top 10: #3",
        L"\u00dcber gr\u00f6\u00dfe",
        L"\u2603\U0001F600 missing glyphs",
        L"-.,'`_",
    };
    const struct {
        unsigned int size;
        sf::Uint32 style;
        float letterSpacing;
        float lineSpacing;
    } looks[] = {
        {15, sf::Text::Regular, 1.0f, 1.0f},
        {8, sf::Text::Regular, 1.0f, 1.0f},
        {30, sf::Text::Bold, 1.0f, 1.0f},
        {22, sf::Text::Italic, 1.0f, 1.0f},
        {18, sf::Text::Underlined, 1.5f, 0.8f},
        {100, sf::Text::Bold | sf::Text::Italic, 0.5f, 2.0f},
    };
    for (const sf::Font* font : fonts) {
        for (const auto& look : looks) {
            for (const std::wstring& string : strings) {
                sf::Text text(string, *font, look.size);
                text.setStyle(look.style);
                text.setLetterSpacing(look.letterSpacing);
                text.setLineSpacing(look.lineSpacing);
                text.setPosition(3.5f, -2.0f);
                EXPECT_EQ(MeasureWithoutTextures(text), text.getLocalBounds())
                    << "font " << font->getInfo().family << ", size " << look.size << ", style "
                    << look.style << ", text \"" << sf::String(string).toAnsiString() << "\"";
            }
        }
    }
    EXPECT_TRUE(capture.Empty());
}

// Without a font, or with one no file is known for (a font whose file did
// not load), a text measures as the graphics library measures it.
TEST(TextBounds, TextsWithoutFontOrGlyphsMeasureAsEmptyAsDrawn) {
    const sf::Font noGlyphs;
    const sf::Text withoutFont;
    sf::Text withoutGlyphs(L"abc def", noGlyphs, 20);
    EXPECT_EQ(MeasureWithoutTextures(withoutFont), sf::FloatRect());
    EXPECT_EQ(MeasureWithoutTextures(withoutGlyphs), withoutGlyphs.getLocalBounds());
}

// A run without textures lays a label out as a run with them, and its
// global bounds follow the text's place and scale.
TEST(TextBounds, ARunWithoutTexturesLaysOutLabelsAlike) {
    UILabel drawn;
    drawn.SetText(std::wstring(L"Rounds played: 12"));
    RunWithoutTextures();
    UILabel measured;
    measured.SetText(std::wstring(L"Rounds played: 12"));
    sf::Text scaled(L"Top 10", GetDefaultFont(), 24);
    scaled.setPosition(40.0f, 30.0f);
    scaled.setScale(2.0f, 0.5f);
    const sf::FloatRect global = TextGlobalBounds(scaled);
    RunWithTextures();
    EXPECT_EQ(measured.GetSize(), drawn.GetSize());
    EXPECT_GT(measured.GetSize().x, 0.0f);
    EXPECT_EQ(global, scaled.getGlobalBounds());
}

}  // namespace
