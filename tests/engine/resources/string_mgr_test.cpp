/*
 * Tests the string manager, which turns code page 936 bytes from scripts (StringManager.AddString
 * run through RunLua) and from strings files (LoadStringsFile) into sf::Text objects fetched by
 * key. The checks cover the default font and size, how font and size arguments are read, duplicate
 * keys, and the shared empty text returned for unknown keys. They also cover the messages on
 * standard error for invalid bytes, missing glyphs and out-of-range sizes. StringsFileTest points
 * the shared logger at a file in a temporary folder, so each strings-file test can compare the
 * lines LoadStringsFile logged.
 */
#include "engine/resources/string_mgr.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/resource_test_support.h"
#include "engine/resources/default_font.h"
#include "engine/resources/font_mgr.h"
#include "support/assert_capture.h"
#include "support/temp_dir.h"
#include "util/logger.h"

namespace {

using restest::kLatinFont;
using restest::RunLua;
using restest::Unique;

// Returns the stored text by reference, so tests can compare addresses with the default font or
// between two lookups; a copy would break those checks.
sf::Text& Text(const std::string& key) {
    return StringManager::GetInstance().GetString(key);
}

// Wide characters let tests check the decoded characters rather than the code page 936 bytes that
// went in.
std::wstring WideOf(const std::string& key) {
    return Text(key).getString().toWideString();
}

// Two calls return the same address, so the default font is one shared object; a positive advance
// for 'A' at size 30 shows its glyphs are really readable.
TEST(DefaultFont, IsTheEmbeddedDejaVuSans) {
    const sf::Font& font = GetDefaultFont();
    EXPECT_EQ(&GetDefaultFont(), &font);
    EXPECT_EQ(font.getInfo().family, "DejaVu Sans");
    EXPECT_GT(font.getGlyph('A', 30, false).advance, 0.0f);
}

// With only a key and a text, AddString gives size 30, the regular style, white fill, the origin,
// unit scale and no rotation.
TEST(StringManager, TwoArgumentsUseTheDefaultFontAtSize30) {
    const std::string key = Unique("text");
    ASSERT_TRUE(RunLua("assert(StringManager.AddString('" + key + "', 'Hello there') == true)").ok);
    const sf::Text& text = Text(key);
    EXPECT_EQ(text.getString().toAnsiString(), "Hello there");
    EXPECT_EQ(text.getFont(), &GetDefaultFont());
    EXPECT_EQ(text.getCharacterSize(), 30u);
    EXPECT_EQ(text.getStyle(), sf::Text::Regular);
    EXPECT_EQ(text.getFillColor(), sf::Color::White);
    EXPECT_EQ(text.getPosition(), sf::Vector2f(0, 0));
    EXPECT_EQ(text.getScale(), sf::Vector2f(1, 1));
    EXPECT_EQ(text.getRotation(), 0.0f);
}

TEST(StringManager, FontAndSizeArgumentsAreUsed) {
    const std::string font = Unique("text font");
    FontManager::GetInstance().LoadFont(kLatinFont, font, 16, sf::String());
    const std::string three = Unique("text");
    const std::string four = Unique("text");
    const std::string tie = Unique("text");
    AssertCapture capture;
    // Sizes are rounded to the nearest whole size: 24.6 becomes 25, and the numeric string '17.5'
    // is read as a number and rounds up to 18, while the three-argument call keeps 30.
    ASSERT_TRUE(RunLua("StringManager.AddString('" + three + "', 'a', '" + font + "')\n" +
                       "StringManager.AddString('" + four + "', 'b', '" + font + "', 24.6)\n" +
                       "StringManager.AddString('" + tie + "', 'c', '" + font + "', '17.5')\n")
                    .ok);
    // The font was loaded above, so naming it raises no assertion.
    EXPECT_TRUE(capture.Empty());
    EXPECT_EQ(Text(three).getFont(), &FontManager::GetInstance().GetFont(font));
    EXPECT_EQ(Text(three).getCharacterSize(), 30u);
    EXPECT_EQ(Text(four).getFont(), &FontManager::GetInstance().GetFont(font));
    EXPECT_EQ(Text(four).getCharacterSize(), 25u);
    EXPECT_EQ(Text(tie).getCharacterSize(), 18u);
}

// A nil font name is the built-in font and a nil size the default one, as
// when they are left out, so the built-in font takes a size.
TEST(StringManager, NilFontOrSizeIsTheDefault) {
    const std::string font = Unique("text font");
    FontManager::GetInstance().LoadFont(kLatinFont, font, 16, sf::String());
    const struct {
        const char* arguments;  // after key and text
        bool builtIn;
        unsigned int size;
    } cases[] = {
        {"nil, 14", true, 14u},
        {"nil", true, 30u},
        {"nil, nil", true, 30u},
        {"'<font>', nil", false, 30u},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        std::string arguments = c.arguments;
        const std::size_t at = arguments.find("<font>");
        if (at != std::string::npos) {
            // The length 6 is that of the "<font>" placeholder, which is swapped for the name of
            // the font loaded above.
            arguments.replace(at, 6, font);
        }
        const std::string key = Unique("text");
        ASSERT_TRUE(
            RunLua("assert(StringManager.AddString('" + key + "', 'x', " + arguments + ") == true)")
                .ok);
        EXPECT_EQ(Text(key).getFont(),
                  c.builtIn ? &GetDefaultFont() : &FontManager::GetInstance().GetFont(font));
        EXPECT_EQ(Text(key).getCharacterSize(), c.size);
    }
}

// The second call is refused with false, and neither its text nor its size 9 replaces the first
// entry, which keeps 30.
TEST(StringManager, TheFirstTextUnderAKeyStays) {
    const std::string key = Unique("text");
    ASSERT_TRUE(RunLua("assert(StringManager.AddString('" + key +
                       "', 'first') == true)\n"
                       "assert(StringManager.AddString('" +
                       key + "', 'second', 'x', 9) == false)\n")
                    .ok);
    EXPECT_EQ(WideOf(key), L"first");
    EXPECT_EQ(Text(key).getCharacterSize(), 30u);
}

TEST(StringManager, TextsArriveAsWideCharacters) {
    const std::string key = Unique("text");
    ASSERT_TRUE(RunLua("StringManager.AddString('" + key + "', '" + restest::kZhongWenGbk +
                       "abc \xD6\xD0')")
                    .ok);
    // The two bytes appended after kZhongWenGbk come out as the same character as its first one,
    // and the ASCII part passes through unchanged.
    EXPECT_EQ(WideOf(key), L"\u4E2D\u6587abc \u4E2D");
}

// Bytes that are no code page 936 text show as replacement characters, and
// standard error names the text, so its author knows which one to re-save.
TEST(StringManager, InvalidBytesInATextAreNamedOnStandardError) {
    const std::string good = Unique("good text");
    const std::string bad = Unique("bad text");
    testing::internal::CaptureStderr();
    // The doubled backslashes reach Lua as the decimal escapes \214, \032 and \255, which are the
    // bytes 214, 32 and 255.
    ASSERT_TRUE(RunLua("StringManager.AddString('" + good + "', '" + restest::kZhongWenGbk +
                       "')\nStringManager.AddString('" + bad + "', '\\214\\032ok\\255')")
                    .ok);
    const std::string err = testing::internal::GetCapturedStderr();
    // The lone lead byte becomes one replacement character, and the space after it is kept rather
    // than swallowed as a second byte.
    EXPECT_EQ(WideOf(bad), L"\uFFFD ok\uFFFD");  // a lead byte before a space, a lone 0xFF
    EXPECT_NE(err.find("zarvok: [string \"test\"]:2: StringManager.AddString: the text of \"" +
                       bad + "\" holds bytes that are not valid code page 936"),
              std::string::npos)
        << err;
    // A text with only valid bytes is never named.
    EXPECT_EQ(err.find(good), std::string::npos) << err;
}

// The text is drawn in the built-in font rather than the glyph-less missing
// font, so it still shows; the unknown name is told, never asserted.
TEST(StringManager, AnUnknownFontIsReportedAndTheBuiltInFontUsed) {
    const std::string key = Unique("text");
    const std::string font = Unique("unknown font");
    AssertCapture capture;
    ASSERT_TRUE(
        RunLua("assert(StringManager.AddString('" + key + "', 'x', '" + font + "', 12))").ok);
    // An unknown font causes no assertion, and the size 12 given with it is still used.
    EXPECT_TRUE(capture.Empty());
    EXPECT_EQ(Text(key).getFont(), &GetDefaultFont());
    EXPECT_EQ(Text(key).getCharacterSize(), 12u);
}

// Characters the font has no glyph for would show as boxes without a word:
// each text names them once; texts the font covers say nothing.
TEST(StringManager, CharactersTheFontLacksAreNamedOncePerText) {
    const std::string latin = Unique("latin font");
    const std::string cjk = Unique("cjk font");
    FontManager::GetInstance().LoadFont(kLatinFont, latin, 16, sf::String());
    FontManager::GetInstance().LoadFont(restest::kCjkFont, cjk, 16, sf::String());
    const struct {
        const char* font;
        std::string text;  // code page 936 bytes
        std::string told;  // "" for nothing
    } cases[] = {
        {"latin", "\xD6\xD0\xCE\xC4 ab \xD6\xD0",
         "has 2 characters the font \"" + latin + "\" (" + kLatinFont +
             ") has no glyphs for: U+4E2D, U+6587; they "
             "show as blanks or boxes"},
        {"latin", "plain text\\nsecond line", ""},  // a line break is no character to draw
        {"cjk", "\xD6\xD0\xCE\xC4 ab", ""},
    };
    // The same key is added twice in each case; the second add is refused, so any glyph report
    // must come from the first.
    for (const auto& c : cases) {
        const std::string key = Unique("covered");
        const std::string font = std::string(c.font) == "latin" ? latin : cjk;
        testing::internal::CaptureStderr();
        ASSERT_TRUE(RunLua("StringManager.AddString('" + key + "', '" + c.text + "', '" + font +
                           "', 16)\n"
                           "StringManager.AddString('" +
                           key + "', '" + c.text + "', '" + font + "', 16)")
                        .ok);
        const std::string errors = testing::internal::GetCapturedStderr();
        // The expected message begins with the key, so a report about another text cannot match.
        const std::string told = "the text \"" + key + "\" " + c.told;
        if (c.told.empty()) {
            EXPECT_EQ(errors.find("no glyphs"), std::string::npos) << errors;
        } else {
            const std::size_t at = errors.find(told);
            EXPECT_NE(at, std::string::npos) << errors;
            // The search starts after the first report, so a second "no glyphs" report for the
            // repeated add would fail the test.
            EXPECT_EQ(errors.find("no glyphs", at + told.size()), std::string::npos) << errors;
        }
    }
}

TEST(StringManager, UnknownKeysShareOneEmptyText) {
    AssertCapture capture;
    const sf::Text& first = Text(Unique("no text"));
    const sf::Text& second = Text(Unique("no text"));
    // Both unknown keys return the same object, which has no characters, the default font and size
    // 30.
    EXPECT_EQ(&first, &second);
    EXPECT_TRUE(first.getString().isEmpty());
    EXPECT_EQ(first.getFont(), &GetDefaultFont());
    EXPECT_EQ(first.getCharacterSize(), 30u);
    EXPECT_TRUE(capture.Empty());  // told, never asserted
}

TEST(StringManager, SizesOutsideOneTo500AreReplacedWithAMessage) {
    const struct {
        const char* size;
        unsigned used;
    } cases[] = {{"0", 30}, {"-12", 30}, {"0/0", 30}, {"1e12", 500}, {"501", 500}, {"500", 500}};
    for (const auto& c : cases) {
        const std::string key = Unique("sized text");
        AssertCapture unknownFont;
        testing::internal::CaptureStderr();
        ASSERT_TRUE(RunLua("StringManager.AddString('" + key + "', 'x', 'f', " + c.size + ")").ok);
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_EQ(Text(key).getCharacterSize(), c.used) << c.size;
        // Only sizes that were changed produce a "character size" message.
        const bool replaced = std::string(c.size) != "500";
        EXPECT_EQ(errors.find("character size") != std::string::npos, replaced) << errors;
    }
}

TEST(StringManager, AddStringWantsTwoToFourArguments) {
    const std::string key = Unique("text");
    for (const std::string& args :
         {"'" + key + "'", "'" + key + "', 'x', 'font', 30, 'extra'", std::string()}) {
        AssertCapture capture;
        ASSERT_TRUE(RunLua("assert(StringManager.AddString(" + args + ") == false)").ok) << args;
        EXPECT_TRUE(capture.Empty()) << args;  // told, never asserted
    }
    // The key was never stored, since even the one-argument call with it was refused.
    EXPECT_FALSE(StringManager::GetInstance().HasString(key));  // nothing was added
}

TEST(StringManager, GetStringFromAScriptOnlySaysItIsNotImplemented) {
    testing::internal::CaptureStdout();
    // select('#') counts returned values, so both calls, whatever their arguments, must return
    // nothing at all.
    ASSERT_TRUE(RunLua("local n = select('#', StringManager.GetString('a'))\n"
                       "assert(n == 0 and select('#', StringManager.GetString({}, nil, 3)) == 0)\n")
                    .ok);
    // The notice is printed once per call with no line break, so two calls print it twice in a
    // row.
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "StringManager::GetString() is currently not implemented."
              "StringManager::GetString() is currently not implemented.");
}

// Points the shared logger at a fresh file for each test.
class StringsFileTest : public testing::Test {
protected:
    void SetUp() override {
        // LM_FILE mode sends log lines to test.log, which Log reads back.
        logger_.SetLogMode(util::Logger::LM_FILE);
        logger_.SetLogFile(dir_.File("test.log"));
    }
    void TearDown() override {
        // Sets the log mode back to LM_ALL and points the logger at another file, so later tests
        // do not append to test.log.
        logger_.SetLogMode(util::Logger::LM_ALL);
        logger_.SetLogFile(dir_.File("after.log"));
    }
    // The log lines written since SetUp, without the logger's own first line.
    std::vector<std::string> Log() const {
        std::vector<std::string> lines = ReadLines(dir_.File("test.log"));
        // Assumes the logger wrote its own first line to the file; that line is dropped so tests
        // see only the lines LoadStringsFile logged.
        lines.erase(lines.begin());
        return lines;
    }

    util::Logger& logger_ = util::Logger::GetInstance();
    TempDir dir_;
};

TEST_F(StringsFileTest, ReadsOneEntryPerLineWhateverTheFileHolds) {
    const std::string p = Unique("sf");  // key prefix of this run
    // The prefix is padded with 'k' to exactly 31 and 32 bytes, the largest allowed key length and
    // one byte past it.
    const std::string key31 = p + std::string(31 - p.size(), 'k');
    const std::string key32 = p + std::string(32 - p.size(), 'k');
    const std::string text1023(1023, 't');
    // The text is 1022 + 2 + 4 = 1028 bytes, so cutting at 1023 would leave the two-byte character
    // split; the cut falls before it at 1022.
    const std::string straddling = std::string(1022, 's') + "\xD6\xD0" + "tail";
    const std::string content = p + "a hello   big world\n" +    // only the first space separates
                                p + "b with CR LF\r\n" +         // the CR is no part of the text
                                "\n\r\n" +                       // blank lines are skipped
                                p + "c-no-space\n" +             // skipped
                                key31 + " longest key\n" +       // 31 bytes: fine
                                key32 + " key too long\n" +      // 32 bytes: skipped
                                p + "d " + text1023 + "\n" +     // 1023 bytes: fine
                                p + "e " + text1023 + "xyz\n" +  // cut to 1023
                                p + "f " + straddling + "\n" +   // cut before the split character
                                p + "g " + restest::kZhongWenGbk + "\n" + p +
                                "h \xFF\x01\n" +                            // invalid bytes
                                p + "i " + std::string("a\0b", 3) + "\n" +  // zero byte
                                p + "j \n" +                                // empty text
                                p + "a duplicate\n" +                       // the first text stays
                                p + "k no final line end";
    const std::string path = dir_.Write("strings.txt", content);
    testing::internal::CaptureStderr();
    EXPECT_TRUE(StringManager::GetInstance().LoadStringsFile(path));
    const std::string errors = testing::internal::GetCapturedStderr();

    AssertCapture capture;
    EXPECT_EQ(WideOf(p + "a"), L"hello   big world");
    EXPECT_EQ(WideOf(p + "b"), L"with CR LF");
    EXPECT_EQ(WideOf(key31), L"longest key");
    EXPECT_EQ(WideOf(p + "d"), std::wstring(1023, L't'));
    EXPECT_EQ(WideOf(p + "e"), std::wstring(1023, L't'));
    EXPECT_EQ(WideOf(p + "f"), std::wstring(1022, L's'));
    EXPECT_EQ(WideOf(p + "g"), L"\u4E2D\u6587");
    // The invalid 0xFF becomes a replacement character, and the control byte 0x01 after it is
    // kept.
    EXPECT_EQ(WideOf(p + "h"), L"\uFFFD\x01");
    // A zero byte neither ends the text nor is dropped.
    EXPECT_EQ(WideOf(p + "i"), std::wstring(L"a\0b", 3));
    EXPECT_EQ(WideOf(p + "j"), L"");
    EXPECT_EQ(WideOf(p + "k"), L"no final line end");
    EXPECT_EQ(Text(p + "a").getFont(), &GetDefaultFont());
    EXPECT_EQ(Text(p + "a").getCharacterSize(), 30u);
    EXPECT_TRUE(capture.Empty());
    EXPECT_FALSE(StringManager::GetInstance().HasString(p + "c-no-space"));
    EXPECT_FALSE(StringManager::GetInstance().HasString(key32));  // neither was added

    EXPECT_NE(errors.find("line 5 has no space"), std::string::npos) << errors;
    EXPECT_NE(errors.find("line 7 has a key longer than 31 bytes"), std::string::npos) << errors;
    EXPECT_NE(errors.find("line 9 has a text longer than 1023 bytes"), std::string::npos);
    EXPECT_NE(errors.find("line 10 has a text longer than 1023 bytes"), std::string::npos);
    EXPECT_NE(errors.find("zarvok: strings file " + path +
                          ": line 12 holds bytes that are not valid code page 936"),
              std::string::npos)
        << errors;
    EXPECT_EQ(errors.find("line 11 holds"), std::string::npos) << errors;  // valid Chinese text

    const std::vector<std::string> log = Log();
    // The first entry is "ok opened" and 12 entries follow: blank lines, the line without a space
    // and the overlong key are not logged, while the refused duplicate and the shortened texts
    // are.
    ASSERT_EQ(log.size(), 13u);
    EXPECT_EQ(log[0], "ok opened " + path);
    EXPECT_EQ(log[1], p + "a hello   big world");
    EXPECT_EQ(log[2], p + "b with CR LF");
    EXPECT_EQ(log[3], key31 + " longest key");
    EXPECT_EQ(log[6], p + "f " + std::string(1022, 's'));
    EXPECT_EQ(log[9], p + "i " + std::string("a\0b", 3));
    EXPECT_EQ(log[11], p + "a duplicate");
    EXPECT_EQ(log[12], p + "k no final line end");
}

TEST_F(StringsFileTest, ALineBeginningWithASpaceEndsTheFile) {
    const std::string p = Unique("sf");
    const std::string path =
        dir_.Write("strings.txt", p + "a first\n leading space\n" + p + "b never read\n");
    testing::internal::CaptureStderr();
    EXPECT_TRUE(StringManager::GetInstance().LoadStringsFile(path));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("line 2 begins with a space"),
              std::string::npos);
    EXPECT_EQ(WideOf(p + "a"), L"first");
    AssertCapture capture;
    EXPECT_FALSE(StringManager::GetInstance().HasString(p + "b"));
    // The log holds only the opening line and the single entry read before the stop.
    EXPECT_EQ(Log(), (std::vector<std::string>{"ok opened " + path, p + "a first"}));
}

TEST_F(StringsFileTest, AFileThatCannotBeOpenedIsLoggedAndStillTrue) {
    const std::string missing = dir_.File("missing.txt");
    EXPECT_TRUE(StringManager::GetInstance().LoadStringsFile(missing));
    EXPECT_TRUE(StringManager::GetInstance().LoadStringsFile(""));
    const std::string folder = dir_.Path().string();
    EXPECT_TRUE(StringManager::GetInstance().LoadStringsFile(folder));
    // The missing file and the folder each log one line, while the empty path adds none; all three
    // calls still return true.
    EXPECT_EQ(Log(), (std::vector<std::string>{"Cant not opened file: " + missing,
                                               "Cant not opened file: " + folder}));
}

}  // namespace
