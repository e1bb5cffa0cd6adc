/*
 * Checks FontManager and CharsetManager, both directly and through the Lua bindings
 * FontManager.LoadFont, GetFont and CharsetManager.AddCharset. A font is loaded under a name with
 * a size and a named character set, whose glyphs are rendered ahead of use; Prerendered finds out
 * which glyphs were by asking for one and seeing whether the glyph texture changed. Both managers
 * are shared by the whole process, so every test takes fresh names from Unique. Mistakes are
 * reported as messages on stdout or stderr, which tests capture, while AssertCapture shows whether
 * an engine assertion fired as well.
 */
#include "engine/resources/font_mgr.h"

#include <string>

#include <gtest/gtest.h>
#include <SFML/Graphics/Image.hpp>

#include "engine/resource_test_support.h"
#include "engine/resources/charset_mgr.h"
#include "engine/resources/default_font.h"
#include "engine/resources/font_glyph_boxes.h"
#include "support/assert_capture.h"
#include "support/temp_dir.h"
#include "util/encoding.h"

namespace {

using restest::kCjkFont;
using restest::kLatinFont;
using restest::RunLua;
using restest::Unique;

// True when the glyph of `c` at `size` was rendered before this call: asking
// for it again leaves the glyph texture of that size unchanged.
bool Prerendered(const sf::Font& font, sf::Uint32 c, unsigned size) {
    // sf::Font renders a glyph into that size's texture the first time it is asked for, so a glyph
    // rendered only by this call changes the pixels or the size of the texture.
    const sf::Image before = font.getTexture(size).copyToImage();
    font.getGlyph(c, size, false);
    const sf::Image after = font.getTexture(size).copyToImage();
    // A texture that grew had to make room for a new glyph, so the glyph was not rendered before.
    if (before.getSize() != after.getSize()) {
        return false;
    }
    // Each pixel of an sf::Image takes four bytes, one per RGBA channel, so this is the length of
    // the whole pixel buffer.
    const std::size_t bytes = 4u * before.getSize().x * before.getSize().y;
    return std::equal(before.getPixelsPtr(), before.getPixelsPtr() + bytes, after.getPixelsPtr());
}

// Returns a reference, so tests can compare addresses to show that one name always yields the same
// font object.
sf::Font& Font(const std::string& name) {
    return FontManager::GetInstance().GetFont(name);
}

std::wstring ToWide(const sf::String& text) {
    return text.toWideString();
}

// With only a path and a name, the font is prepared at size 30. 'A' not being ready at size 31
// shows that only size 30 was rendered.
TEST(FontManager, TwoArgumentsLoadSize30WithTheDefaultCharacters) {
    const std::string name = Unique("font");
    AssertCapture capture;
    ASSERT_TRUE(RunLua("assert(FontManager.LoadFont('" + std::string(kLatinFont) + "', '" + name +
                       "') == true)")
                    .ok);
    EXPECT_TRUE(capture.Empty());
    const sf::Font& font = Font(name);
    EXPECT_EQ(font.getInfo().family, "DejaVu Sans");
    EXPECT_TRUE(Prerendered(font, 'A', 30));
    EXPECT_TRUE(Prerendered(font, 0xE9, 30));                  // é, printable ISO-8859-1
    EXPECT_FALSE(Prerendered(font, 0x100, 30));                // Ā lies outside that set,
    EXPECT_GT(font.getGlyph(0x100, 30, false).advance, 0.0f);  // yet still draws
    EXPECT_FALSE(Prerendered(font, 'A', 31));
}

// 17.5 lies between 17 and 18 and goes to the even 18. The string '24.6' is taken as the number
// and rounds to 25.
TEST(FontManager, TheSizeRoundsToTheNearestIntegerTiesToEven) {
    const std::string name = Unique("font");
    const std::string other = Unique("font");
    ASSERT_TRUE(RunLua("FontManager.LoadFont('" + std::string(kLatinFont) + "', '" + name +
                       "', 17.5)\n"
                       "FontManager.LoadFont('" +
                       std::string(kLatinFont) + "', '" + other + "', '24.6')\n")
                    .ok);
    EXPECT_TRUE(Prerendered(Font(name), 'A', 18));
    EXPECT_FALSE(Prerendered(Font(name), 'A', 17));
    EXPECT_TRUE(Prerendered(Font(other), 'A', 25));
}

TEST(FontManager, ACharacterSetChoosesTheRenderedGlyphs) {
    const std::string set = Unique("set");
    const std::string name = Unique("cjk font");
    // AddCharset prints the stored set (see StoresCharactersSortedAndUniqueAndPrintsThem);
    // capturing stdout keeps that out of the test log. The set holds 'b' but not 'Z', so only the
    // first is rendered.
    testing::internal::CaptureStdout();
    ASSERT_TRUE(RunLua("CharsetManager.AddCharset('" + set + "', '" + restest::kZhongWenGbk +
                       "ba')\n"
                       "assert(FontManager.LoadFont('" +
                       std::string(kCjkFont) + "', '" + name + "', 20, '" + set + "') == true)\n")
                    .ok);
    testing::internal::GetCapturedStdout();
    const sf::Font& font = Font(name);
    EXPECT_TRUE(Prerendered(font, 0x4E2D, 20));  // 中
    EXPECT_TRUE(Prerendered(font, 0x6587, 20));  // 文
    EXPECT_TRUE(Prerendered(font, 'b', 20));
    EXPECT_FALSE(Prerendered(font, 'Z', 20));
}

// The set name is unknown, yet LoadFont still succeeds and renders 'A' and 0xFF, characters of the
// default set.
TEST(FontManager, AnUnknownCharacterSetFallsBackToTheDefaultOne) {
    const std::string name = Unique("font");
    AssertCapture capture;
    ASSERT_TRUE(RunLua("assert(FontManager.LoadFont('" + std::string(kLatinFont) + "', '" + name +
                       "', 12, '" + Unique("no such set") + "'))")
                    .ok);
    EXPECT_TRUE(capture.Empty());  // told, never asserted
    EXPECT_TRUE(Prerendered(Font(name), 'A', 12));
    EXPECT_TRUE(Prerendered(Font(name), 0xFF, 12));
}

// A second load under the same name returns false, and GetFont keeps returning the first font at
// the same address.
TEST(FontManager, TheFirstFontUnderANameStays) {
    const std::string name = Unique("font");
    FontManager& fonts = FontManager::GetInstance();
    EXPECT_TRUE(fonts.LoadFont(kLatinFont, name, 16, sf::String()));
    sf::Font* const first = &fonts.GetFont(name);
    EXPECT_FALSE(fonts.LoadFont(kCjkFont, name, 16, sf::String()));
    EXPECT_EQ(&fonts.GetFont(name), first);
    EXPECT_EQ(first->getInfo().family, "DejaVu Sans");
}

// Lua receives light userdata that is the address of the stored font. Two different unknown names
// both give one shared fallback font, whose family is empty.
TEST(FontManager, GetFontGivesOneAddressPerNameAndOneMissingFont) {
    const std::string name = Unique("font");
    FontManager::GetInstance().LoadFont(kLatinFont, name, 16, sf::String());
    AssertCapture capture;
    ASSERT_TRUE(RunLua("a = FontManager.GetFont('" + name +
                       "')\n"
                       "assert(a == FontManager.GetFont('" +
                       name +
                       "'))\n"
                       "m = FontManager.GetFont('" +
                       Unique("unknown font") +
                       "')\n"
                       "assert(m == FontManager.GetFont('" +
                       Unique("unknown font") + "'))\n")
                    .ok);
    EXPECT_TRUE(capture.Empty());  // a script's mistake: told, never asserted
    lua_State* L = restest::Lua();
    lua_getglobal(L, "a");
    lua_getglobal(L, "m");
    EXPECT_EQ(lua_type(L, -2), LUA_TLIGHTUSERDATA);
    EXPECT_EQ(lua_touserdata(L, -2), &Font(name));
    const sf::Font* missing = static_cast<const sf::Font*>(lua_touserdata(L, -1));
    lua_pop(L, 2);
    EXPECT_NE(missing, &Font(name));
    EXPECT_EQ(missing->getInfo().family, "");
}

// Neither a missing file nor a file that is not a font makes LoadFont fail. It returns true and
// stores a font without glyphs under the name, so GetFont finds it and its glyphs have an advance
// of 0.
TEST(FontManager, AFontFileThatCannotBeReadStoresAFontWithoutGlyphs) {
    TempDir dir;
    for (const std::string& path : {dir.File("missing.ttf"), dir.Write("junk.ttf", "not a font")}) {
        const std::string name = Unique("broken font");
        AssertCapture capture;
        EXPECT_TRUE(FontManager::GetInstance().LoadFont(path, name, 20, sf::String("abc")));
        EXPECT_TRUE(capture.Empty());  // told, never asserted
        EXPECT_EQ(Font(name).getInfo().family, "");
        EXPECT_EQ(Font(name).getGlyph('a', 20, false).advance, 0.0f);
        EXPECT_TRUE(capture.Empty());  // it is stored
    }
}

TEST(FontManager, SizesOutsideOneTo500AreReplacedWithAMessage) {
    const std::string set = Unique("one letter");
    testing::internal::CaptureStdout();
    CharsetManager::GetInstance().AddCharset(set, "W");
    testing::internal::GetCapturedStdout();
    const struct {
        const char* size;
        unsigned used;
        const char* message;
    } cases[] = {
        {"0", 30, "is not positive; using 30"},   {"-3", 30, "is not positive; using 30"},
        {"0.4", 30, "is not positive; using 30"}, {"0/0", 30, "is not positive; using 30"},
        {"5000", 500, "is too large; using 500"}, {"1/0", 500, "is too large; using 500"},
    };
    for (const auto& c : cases) {
        const std::string name = Unique("sized font");
        testing::internal::CaptureStderr();
        ASSERT_TRUE(RunLua("assert(FontManager.LoadFont('" + std::string(kLatinFont) + "', '" +
                           name + "', " + c.size + ", '" + set + "'))")
                        .ok);
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_NE(errors.find("FontManager.LoadFont: character size"), std::string::npos) << errors;
        EXPECT_NE(errors.find(c.message), std::string::npos) << c.size << ": " << errors;
        EXPECT_TRUE(Prerendered(Font(name), 'W', c.used)) << c.size;
    }
    // The manager itself applies the same rule.
    const std::string name = Unique("sized font");
    testing::internal::CaptureStderr();
    // A size of 0 given directly in C++ gets the same replacement, 30, and the same message.
    FontManager::GetInstance().LoadFont(kLatinFont, name, 0, sf::String("W"));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("using 30"), std::string::npos);
    EXPECT_TRUE(Prerendered(Font(name), 'W', 30));
}

// DejaVu Sans with its units per em changed from 2048 to 16 (two bytes of
// its head table): every glyph comes out 128 times too large, 7 680 pixels
// high at size 60. The boxes are measured before anything is rendered: the
// file is named once and the built-in default font takes its place.
TEST(FontManager, AFontWithOversizedGlyphsIsReplacedByTheDefaultFont) {
    TempDir dir;
    std::string bytes = ReadFile(kLatinFont);
    // Reads `count` bytes from offset `at` as one big-endian unsigned number, the byte order of
    // TrueType files.
    const auto be = [&bytes](std::size_t at, int count) {
        std::size_t value = 0;
        for (int i = 0; i < count; ++i) {
            value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
        }
        return value;
    };
    // The table count is stored at offset 4. Each 16-byte directory entry starts at offset 12 with
    // its four-letter tag, and the table's file offset sits 8 bytes into the entry.
    const std::size_t tables = be(4, 2);
    std::size_t head = 0;
    for (std::size_t i = 0; i < tables; ++i) {
        if (bytes.compare(12 + 16 * i, 4, "head") == 0) {
            head = be(12 + 16 * i + 8, 4);
        }
    }
    ASSERT_NE(head, 0u);
    // Units per em sit 18 bytes into the head table; checking for 2048 first makes sure the right
    // bytes are changed.
    ASSERT_EQ(be(head + 18, 2), 2048u);
    bytes[head + 18] = 0;
    bytes[head + 19] = 16;
    const std::string path = dir.Write("damaged.ttf", bytes);
    const std::string name = Unique("damaged");
    testing::internal::CaptureStderr();
    EXPECT_TRUE(FontManager::GetInstance().LoadFont(path, name, 60, sf::String()));
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("font file " + path + " has a glyph for "), std::string::npos) << errors;
    EXPECT_NE(errors.find(", more than the 256 a glyph may have on a side there; the font \"" +
                          name + "\" uses the built-in default font\n"),
              std::string::npos)
        << errors;
    // The named font answers with the default font's advance, and a height under 120 shows the
    // oversized glyphs were never used.
    const sf::Glyph glyph = Font(name).getGlyph('W', 60, false);
    EXPECT_EQ(glyph.advance, GetDefaultFont().getGlyph('W', 60, false).advance);
    EXPECT_LT(glyph.bounds.height, 120.0f);
    // The undamaged file yields no problem at the same size, so the damaged font was rejected for
    // its glyph sizes alone.
    EXPECT_EQ(GlyphBoxProblem(kLatinFont, sf::String(L"AW\u00C9"), 60), "");
}

// Too few arguments (one), too many (five) and none all make LoadFont return false without
// asserting, and no font is stored under the name.
TEST(FontManager, LoadFontWantsTwoToFourArguments) {
    const std::string name = Unique("font");
    for (const std::string& args :
         {"'" + std::string(kLatinFont) + "'",
          "'" + std::string(kLatinFont) + "', '" + name + "', 10, 'set', 'extra'", std::string()}) {
        AssertCapture capture;
        ASSERT_TRUE(RunLua("assert(FontManager.LoadFont(" + args + ") == false)").ok) << args;
        EXPECT_TRUE(capture.Empty()) << args;  // told, never asserted
    }
    EXPECT_FALSE(FontManager::GetInstance().HasFont(name));  // nothing was loaded
}

// Characters are stored sorted by code point with duplicates removed, so a space comes before 'a'.
// The set is printed in the script's encoding followed by a line end; an empty set prints just the
// line end.
TEST(CharsetManager, StoresCharactersSortedAndUniqueAndPrintsThem) {
    const struct {
        std::string characters;
        std::wstring stored;
        std::string printed;
    } cases[] = {
        {"cbacab", L"abc", "abc\n"},
        {std::string(restest::kZhongWenGbk) + "a \xD6\xD0", L" a\u4E2D\u6587",
         " a\xD6\xD0\xCE\xC4\n"},
        {"", L"", "\n"},
    };
    for (const auto& c : cases) {
        const std::string name = Unique("charset");
        testing::internal::CaptureStdout();
        EXPECT_TRUE(CharsetManager::GetInstance().AddCharset(name, c.characters));
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed);
        EXPECT_EQ(ToWide(CharsetManager::GetInstance().GetCharset(name)), c.stored);
    }
}

// A second set under a taken name is refused with false, and the first set is kept unchanged.
TEST(CharsetManager, TheFirstSetUnderANameStays) {
    const std::string name = Unique("charset");
    testing::internal::CaptureStdout();
    ASSERT_TRUE(RunLua("assert(CharsetManager.AddCharset('" + name +
                       "', 'xy') == true)\n"
                       "assert(CharsetManager.AddCharset('" +
                       name + "', 'z') == false)\n")
                    .ok);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(ToWide(CharsetManager::GetInstance().GetCharset(name)), L"xy");
}

// Every unknown name returns the same empty set by reference, and no assertion fires.
TEST(CharsetManager, UnknownNamesShareOneEmptySet) {
    AssertCapture capture;
    const sf::String& first = CharsetManager::GetInstance().GetCharset(Unique("no set"));
    const sf::String& second = CharsetManager::GetInstance().GetCharset(Unique("no set"));
    EXPECT_EQ(&first, &second);
    EXPECT_TRUE(first.isEmpty());
    EXPECT_TRUE(capture.Empty());  // callers tell it; nothing is asserted
}

// Lines are joined into one set with line ends dropped and duplicates removed. A line of 254 bytes
// is kept whole; a line of 255 bytes stops reading, so the text after it is lost and a message
// names lines longer than 254 bytes.
TEST(CharsetManager, LoadCharsetFileJoinsTheLinesOfAnyFile) {
    const std::string line254(254, 'w');
    const std::string line255(255, 'v');
    const struct {
        const char* what;
        std::string content;
        std::wstring stored;
    } cases[] = {
        {"a character on two lines", "ab\nba\n", L"ab"},
        {"CR LF line ends", "x\r\ny\r\n", L"xy"},
        {"blank lines, no final line end", "a\n\n\r\n\nb", L"ab"},
        {"Chinese", "\xD6\xD0\n\xD6\xD0\xCE\xC4\n", L"\u4E2D\u6587"},
        {"a line of 254 bytes", "q\n" + line254 + "\nz\n", L"qwz"},
        {"a line of 255 bytes ends the file", "q\n" + line255 + "\nz\n", L"q"},
        {"254 bytes before a CR LF", line254 + "\r\nz", L"wz"},
        {"invalid bytes", "\xFF\x01\n\x81", std::wstring(L"\x01\uFFFD")},
        {"zero bytes", std::string("a\0b", 3), std::wstring(L"\0ab", 3)},
        {"an empty file", "", L""},
    };
    TempDir dir;
    for (const auto& c : cases) {
        const std::string name = Unique("file set");
        const std::string path = dir.Write(name, c.content);
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        EXPECT_TRUE(CharsetManager::GetInstance().LoadCharsetFile(name, path)) << c.what;
        testing::internal::GetCapturedStdout();
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_EQ(ToWide(CharsetManager::GetInstance().GetCharset(name)), c.stored) << c.what;
        // That message must appear exactly when the content holds the 255-byte line.
        EXPECT_EQ(errors.find("longer than 254 bytes") != std::string::npos,
                  c.content.find(line255) != std::string::npos)
            << c.what << ": " << errors;
    }
}

// A missing file and a path that is a folder both make the call return false without an assertion.
// An empty path breaks the precondition `!path.empty()` and does assert.
TEST(CharsetManager, LoadCharsetFileFailsForAFileThatCannotBeOpened) {
    TempDir dir;
    const std::string name = Unique("file set");
    {
        AssertCapture capture;
        EXPECT_FALSE(CharsetManager::GetInstance().LoadCharsetFile(name, dir.File("none.txt")));
        EXPECT_FALSE(CharsetManager::GetInstance().LoadCharsetFile(name, dir.Path().string()));
        EXPECT_TRUE(capture.Empty());
    }
    {
        AssertCapture capture;
        EXPECT_FALSE(CharsetManager::GetInstance().LoadCharsetFile(name, ""));
        EXPECT_TRUE(capture.Only("!path.empty()", "engine/charset_mgr"));
    }
    EXPECT_FALSE(CharsetManager::GetInstance().HasCharset(name));  // nothing was added
}

}  // namespace
