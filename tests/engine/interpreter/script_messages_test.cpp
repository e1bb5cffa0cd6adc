// Script mistakes, run through the real interpreter with every engine function
// registered: each mistake that the engine survives with a fallback is told in
// exactly one line that names the script's file and line, the call and the
// name given, and raises no assertion (those are for faults of the engine
// itself). Mistakes that stop the script come back as its error, with the line.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/interpreter/script_mgr.h"
#include "engine/resource_test_support.h"
#include "engine/resources/image_mgr.h"
#include "engine/ui/ui_lua.h"
#include "engine/ui/ui_widget.h"
#include "game/app/screen.h"
#include "support/assert_capture.h"
#include "support/message_capture.h"
#include "support/temp_dir.h"
#include "util/report.h"

namespace {

using restest::Lua;
using restest::Unique;

// One assertion report, kept as its expression text and unit so it can be compared field by field
// with what AssertCapture recorded.
struct Assertion {
    std::string expression;
    std::string unit;
};

// One test case. "{n}" in `code` and `told` is replaced by a fresh name on each run. Every case
// below lists no assertions, so any assertion raised fails that case.
struct Mistake {
    std::string what;                   // the mistake, for failure messages
    std::string code;                   // Lua source; the mistake is on line 3
    std::string told;                   // the one message after "file:3: ", or ""
    std::vector<Assertion> assertions;  // raised, in order
    std::string error = "";             // part of the script error, or "" when it runs on
};

// Every mistake runs as a chunk of its own name, so that the same mistake in
// two cases is still two messages (repeats of one message are told once).
std::string ChunkName() {
    // The counter is static and is incremented before use, so the first chunk is "mistakes1.lua".
    // It is never reset, so the chunk in ACutTextIsTold also gets a number no case has used.
    static int counter = 0;
    return "mistakes" + std::to_string(++counter) + ".lua";
}

// Collects the messages told while alive.
struct Outcome {
    // The messages told during the run, in order. It is empty when nothing was told.
    std::vector<std::string> told;
    std::vector<Assertion> assertions;
    // The interpreter's error text, or "" when the chunk loaded and ran.
    std::string error;
};

// Runs `code` as the chunk `chunk`. Widgets the chunk returns are deleted
// when nothing adopted them (the script functions leave them to their owner).
Outcome RunChunk(const std::string& chunk, const std::string& code) {
    // The run uses the shared interpreter state, not a new one. Anything the chunk defines stays
    // for later cases, which is why names are made unique.
    lua_State* L = Lua();
    Outcome outcome;
    // Assertions are captured around the whole run and read only after the inner block has ended.
    AssertCapture asserts;
    {
        // The message capture lives only inside this block. Its lines are copied out before it
        // ends.
        MessageCapture told;
        // Values the chunk returns lie above `top`, and the stack goes back to this height
        // afterwards.
        const int top = lua_gettop(L);
        // A chunk name that starts with "=" is used by Lua exactly as written. Errors therefore
        // read "mistakesN.lua:3: ...", the same form as the expected messages.
        int status = luaL_loadbuffer(L, code.data(), code.size(), ("=" + chunk).c_str());
        if (status == 0) {
            // LUA_MULTRET keeps every returned value, so each returned widget reaches the loop
            // below. One example is both the Label and the Button in "return Label{ b }, b".
            status = lua_pcall(L, 0, LUA_MULTRET, 0);
        }
        if (status != 0) {
            // On a load or run error, the message is on top of the stack. A value that is not text
            // reads as "".
            outcome.error = lua_tostring(L, -1) ? lua_tostring(L, -1) : "";
        } else {
            for (int i = top + 1; i <= lua_gettop(L); ++i) {
                UIWidget* widget = ToScriptWidget(L, i);
                // Only widgets without a parent are deleted. A widget that was adopted is left
                // alone.
                if (widget != nullptr && widget->GetParent() == nullptr) {
                    delete widget;
                }
            }
        }
        // This pops the error message or the returned values, so each case starts at the same
        // stack height.
        lua_settop(L, top);
        outcome.told = told.Told();
    }
    // Reports are copied only after the message capture has ended, in the order they were raised.
    for (const AssertCapture::Report& report : asserts.Reports()) {
        outcome.assertions.push_back({report.expression, report.unit});
    }
    return outcome;
}

// `text` with every "{n}" replaced by `name`.
std::string WithName(std::string text, const std::string& name) {
    // Each next search starts after the name just inserted, so the name is not scanned again. For
    // example, "a{n}b{n}" with the name "n1" gives at=1, then "an1b{n}", then at=4, then "an1bn1",
    // then npos.
    for (std::size_t at = text.find("{n}"); at != std::string::npos;
         at = text.find("{n}", at + name.size())) {
        text.replace(at, 3, name);
    }
    return text;
}

// This wraps `text` in single quotes so it can be spliced into Lua source as a string literal.
std::string Quoted(const std::string& text) {
    return "'" + text + "'";
}

// Builds the cases. The image and sound files are written into `dir` here, so `dir` must still
// exist while the cases run.
std::vector<Mistake> Mistakes(const TempDir& dir) {
    const std::string image = Quoted(restest::WriteImage(dir.File("a.png"), 4, 4, sf::Color::Blue));
    const std::string sound = Quoted(restest::WriteSound(dir.File("a.wav"), 200));
    const std::string latin = Quoted(restest::kLatinFont);
    // A path under `dir` that is never written. The cases append ".png", ".wav" or ".ttf" to it.
    const std::string missing = dir.File("missing");
    // Stands for a name no other case or test uses, filled in for each case.
    const std::string n = "{n}";
    // The name as the messages print it, in double quotes, for example "{n}" before it is filled
    // in.
    const std::string q = "\"" + n + "\"";
    const std::string head = "local x = 1\nlocal y = 2\n";  // the mistake is on line 3
    std::vector<Mistake> mistakes = {
        // Mistakes that stop the script: its error names file and line.
        {"misspelt function",
         head + "ImageManager.LoadImag(" + image + ", 'a')",
         "",
         {},
         ":3: attempt to call field 'LoadImag' (a nil value)"},
        {"wrong argument type",
         head + "ImageManager.LoadImage(nil, 'a')",
         "",
         {},
         ":3: ImageManager.LoadImage: argument 1 (path) must be a string, got nil"},
        {"syntax error", head + "ImageManager.LoadImage(" + image + ", 'a'", "", {}, ":3: "},

        // Missing files.
        {"missing image file",
         head + "ImageManager.LoadImage('" + missing + ".png', '" + n + "')",
         "ImageManager.LoadImage: image file " + missing +
             ".png could not be loaded; using a black square",
         {}},
        {"missing sound file",
         head + "SoundbufManager.LoadSoundbuf('" + missing + ".wav', '" + n + "')",
         "SoundbufManager.LoadSoundbuf: sound file " + missing +
             ".wav is missing or not a file; using silence",
         {}},
        {"missing font file",
         head + "FontManager.LoadFont('" + missing + ".ttf', '" + n + "')",
         "FontManager.LoadFont: font file " + missing + ".ttf could not be loaded; the font " + q +
             " has no glyphs and its texts show nothing",
         {}},

        // Unknown names.
        {"unknown font in AddString",
         head + "StringManager.AddString('k" + n + "', 'x', '" + n + "')",
         "StringManager.AddString: no font named " + q + "; using the built-in font",
         {}},
        {"unknown character set in LoadFont",
         head + "FontManager.LoadFont(" + latin + ", 'f" + n + "', 12, '" + n + "')",
         "FontManager.LoadFont: no character set named " + q + " was added; the font \"f" + n +
             "\" gets printable Latin-1 (add the set before the font)",
         {}},
        {"unknown image name",
         head + "ImageManager.GetImage('" + n + "')",
         "ImageManager.GetImage: no image named " + q + " was loaded; using a black square",
         {}},
        {"unknown sound buffer name",
         head + "SoundbufManager.GetSoundbuf('" + n + "')",
         "SoundbufManager.GetSoundbuf: no sound buffer named " + q + " was loaded; using silence",
         {}},
        {"unknown font name",
         head + "FontManager.GetFont('" + n + "')",
         "FontManager.GetFont: no font named " + q + " was loaded; using a font without glyphs",
         {}},
        {"unknown stringKey",
         head + "return Label{ stringKey = '" + n + "' }",
         "Label: no text was added under the key " + q + "; using an empty text",
         {}},
        {"unknown tooltipStringKey",
         head + "return Button{ tooltipStringKey = '" + n + "' }",
         "Button: no text was added under the key " + q + "; using an empty text",
         {}},
        {"unknown image in a look",
         head + "return Panel{ normalAnim = '" + n + "' }",
         "Panel: no image named " + q + " was loaded; using a black square",
         {}},

        // Names taken already: the first stays.
        {"image name taken",
         "ImageManager.LoadImage(" + image + ", '" + n + "')\nlocal y = 2\n" +
             "ImageManager.LoadImage(" + image + ", '" + n + "')",
         "ImageManager.LoadImage: an image named " + q + " is loaded already; it stays, " +
             image.substr(1, image.size() - 2) + " is not used for it",
         {}},
        {"sound buffer name taken",
         "SoundbufManager.LoadSoundbuf(" + sound + ", '" + n + "')\nlocal y = 2\n" +
             "SoundbufManager.LoadSoundbuf(" + sound + ", '" + n + "')",
         "SoundbufManager.LoadSoundbuf: a sound buffer named " + q +
             " is loaded already; it "
             "stays, " +
             sound.substr(1, sound.size() - 2) + " is not used for it",
         {}},
        {"sound registered twice",
         "SoundManager.RegisterSound('" + n + "', 'first')\nlocal y = 2\n" +
             "SoundManager.RegisterSound('" + n + "', 'second')",
         "SoundManager.RegisterSound: the sound " + q +
             " is registered already, to the buffer \"first\"; it keeps that buffer",
         {}},
        {"character set added twice",
         "CharsetManager.AddCharset('" + n + "', 'ab')\nlocal y = 2\n" +
             "CharsetManager.AddCharset('" + n + "', 'cd')",
         "CharsetManager.AddCharset: a character set named " + q + " is added already; it stays",
         {}},
        {"font name taken",
         "FontManager.LoadFont(" + latin + ", '" + n + "', 12)\nlocal y = 2\n" +
             "FontManager.LoadFont(" + latin + ", '" + n + "', 12)",
         "FontManager.LoadFont: a font named " + q + " is loaded already; it stays, " +
             std::string(restest::kLatinFont) + " is not used for it",
         {}},
        {"text key taken",
         "StringManager.AddString('" + n + "', 'a')\nlocal y = 2\n" + "StringManager.AddString('" +
             n + "', 'b')",
         "StringManager.AddString: a text is added already under the key " + q + "; it stays",
         {}},

        // Values out of range and bad bytes.
        {"character size 0 for a font",
         head + "FontManager.LoadFont(" + latin + ", '" + n + "', 0)",
         "FontManager.LoadFont: character size 0 for the font " + q + " is not positive; using 30",
         {}},
        {"character size 900 for a font",
         "CharsetManager.AddCharset('s" + n + "', 'a')\nlocal y = 2\nFontManager.LoadFont(" +
             latin + ", '" + n + "', 900, 's" + n + "')",
         "FontManager.LoadFont: character size 900 for the font " + q + " is too large; using 500",
         {}},
        // A nil font name is the built-in font, as when it is left out: no
        // mistake at all, nothing told.
        {"font name given as nil",
         head + "StringManager.AddString('" + n + "', 'x', nil, 14)",
         "",
         {}},
        {"font name given as a table",
         head + "StringManager.AddString('" + n + "', 'x', {})",
         "",
         {},
         ":3: StringManager.AddString: argument 3 (font name) must be a string, got table"},
        {"negative character size for a text",
         "FontManager.LoadFont(" + latin + ", 'f" + n + "', 12)\nlocal y = 2\n" +
             "StringManager.AddString('" + n + "', 'x', 'f" + n + "', -3)",
         "StringManager.AddString: character size -3 for the text " + q +
             " is not positive; using 30",
         {}},
        {"text with bytes that are no code page 936",
         head + "StringManager.AddString('" + n + "', 'a\\255')",
         "StringManager.AddString: the text of " + q +
             " holds bytes that are not valid code page 936 (GBK) text; each bad sequence shows "
             "as a replacement character",
         {}},
        {"character set with bytes that are no code page 936",
         head + "CharsetManager.AddCharset('" + n + "', 'a\\255')",
         "CharsetManager.AddCharset: character set " + q +
             " holds bytes that are not valid code page 936 (GBK) text; each bad sequence shows "
             "as a replacement character",
         {}},
        {"font file without glyphs for its set",
         "CharsetManager.AddCharset('" + n + "', 'ab" + restest::kZhongWenGbk +
             "')\nlocal y = 2\nFontManager.LoadFont(" + latin + ", 'f" + n + "', 12, '" + n + "')",
         "FontManager.LoadFont: font file " + std::string(restest::kLatinFont) +
             " has no glyphs for 2 characters of the set of the font \"f" + n +
             "\": U+4E2D, U+6587; texts in it show them as blanks or boxes",
         {}},

        // Wrong numbers of arguments.
        {"SetSmooth without its flag",
         "ImageManager.LoadImage(" + image + ", '" + n + "')\nlocal img = ImageManager.GetImage('" +
             n + "')\nimg:SetSmooth()",
         "Image:SetSmooth: takes one flag (true or false), got none; smoothing is switched off",
         {}},
        {"SetSmooth with two flags",
         "ImageManager.LoadImage(" + image + ", '" + n + "')\nlocal img = ImageManager.GetImage('" +
             n + "')\nimg:SetSmooth(true, false)",
         "Image:SetSmooth: takes one flag, got 2 arguments; only the first counts",
         {}},
        {"LoadFont with five arguments",
         head + "FontManager.LoadFont('a', 'b', 1, 'c', 'd')",
         "FontManager.LoadFont: takes 2 to 4 arguments (path, name [, size [, character set]]), "
         "got 5; nothing is loaded",
         {}},
        {"AddString with one argument",
         head + "StringManager.AddString('" + n + "')",
         "StringManager.AddString: takes 2 to 4 arguments (key, text [, font name [, size]]), got "
         "1; nothing is added",
         {}},

        // Widget tables.
        {"misspelt widget key",
         head + "return Button{ lefft = 10, top = 20 }",
         "Button: unknown key \"lefft\" ignored; did you mean left?",
         {}},
        {"widget key in the wrong case",
         head + "return Panel{ NormalAnim = 'x' }",
         "Panel: unknown key \"NormalAnim\" ignored; did you mean normalAnim?",
         {}},
        {"unknown widget key far from any",
         head + "return Widget{ colour_scheme = 1 }",
         "Widget: unknown key \"colour_scheme\" ignored",
         {}},
        {"key another kind reads",
         head + "return Line{ stringKey = 'x' }",
         "Line: the key \"stringKey\" is not read by a Line; ignored",
         {}},
        {"rectangle key on a plain widget",
         head + "return Widget{ left = 5 }",
         "Widget: the key \"left\" is not read by a plain Widget; ignored",
         {}},
        {"number key holding a word",
         head + "return Button{ left = 'abc', top = 2 }",
         "Button: \"left\" must be a number, got string \"abc\"; it reads as 0",
         {}},
        {"alpha holding a word",
         head + "return Label{ alpha = 'half' }",
         "Label: \"alpha\" must be a number, got string \"half\"; it reads as 0 (invisible)",
         {}},
        {"name holding a table",
         head + "return Button{ name = {} }",
         "Button: \"name\" must be a string, got table; the name stays empty",
         {}},
        {"look holding a boolean",
         head + "return Button{ pressedAnim = true }",
         "Button: \"pressedAnim\" must be a string, got boolean; no look",
         {}},
        {"flag holding a word",
         head + "return Line{ useRelativeTooltipTopleft = 'yes' }",
         "Line: \"useRelativeTooltipTopleft\" must be a boolean, got string \"yes\"; it reads as "
         "false",
         {}},
        {"colour holding a word",
         head + "return Label{ color = 'red' }",
         "Label: \"color\" must be a table, got string \"red\"; ignored",
         {}},
        {"colour component holding a word",
         head + "return Label{ color = { 255, 'x' } }",
         "Label: \"color\" entry [2] must be a number, got string \"x\"; it reads as 0",
         {}},
        {"colour with a misspelt component",
         head + "return Label{ color = { rr = 5 } }",
         "Label: \"color\" has no entry \"rr\" (did you mean r?); it is ignored",
         {}},
        {"point with a third entry",
         head + "return Button{ tooltipTopleft = { 1, 2, 3 } }",
         "Button: \"tooltipTopleft\" has no entry [3]; it is ignored",
         {}},
        {"close button holding a number",
         head + "return Window{ closeBtn = 5 }",
         "Window: \"closeBtn\" must be a table, got number; ignored",
         {}},
        {"misspelt key of a close button",
         head + "return Window{ closeBtn = { widht = 16 } }",
         "Window: closeBtn: unknown key \"widht\" ignored; did you mean width?",
         {}},
        {"close button key it does not read",
         head + "return Window{ closeBtn = { alpha = 9 } }",
         "Window: closeBtn: the key \"alpha\" is not read by a close button; ignored",
         {}},
        {"positional value that is no widget",
         head + "return Panel{ 'oops' }",
         "Panel: the entry [1] is string \"oops\", neither a key's value nor a widget; ignored",
         {}},
        {"widget inside a label",
         "local b = Button{}\nlocal y = 2\nreturn Label{ b }, b",
         "Label: a Label adopts no children; a widget in its table stays unattached",
         {}},
        {"widget adopted twice",
         "local w = Button{ name = '" + n + "' }\nlocal a = Panel{ w }\nreturn Panel{ w }, a",
         "Panel: the widget " + q +
             " belongs to another widget already; it stays there and is not adopted here",
         {}},
        {"light user data that is no widget",
         "FontManager.LoadFont(" + latin + ", '" + n +
             "')\nlocal y = 2\nreturn Panel{ "
             "FontManager.GetFont('" +
             n + "') }",
         "Panel: a light user data value that is not a widget made by the widget functions is "
         "ignored",
         {}},
    };
    return mistakes;
}

// For every case, this checks four things: how the script ended, the exact list of messages told,
// and the count and content of assertions.
TEST(ScriptMessages, EachMistakeIsToldOnceWithItsLineCallAndName) {
    TempDir dir;
    for (const Mistake& mistake : Mistakes(dir)) {
        // A name no earlier run used. Unknown-name cases then really are unknown, and no message
        // is folded into an earlier identical one.
        const std::string name = Unique("n");
        const std::string code = WithName(mistake.code, name);
        // A failure then shows the case description and the exact code that ran.
        SCOPED_TRACE(mistake.what + "\n" + code);
        const std::string chunk = ChunkName();
        const Outcome outcome = RunChunk(chunk, code);
        if (mistake.error.empty()) {
            EXPECT_EQ(outcome.error, "");
        } else {
            // rfind(x, 0) == 0 is a prefix test. For example, "mistakes1.lua:3: attempt to call
            // field 'LoadImag' (a nil value)" must start the error text.
            EXPECT_EQ(outcome.error.rfind(chunk + mistake.error, 0), 0u) << outcome.error;
        }
        std::vector<std::string> expected;
        if (!mistake.told.empty()) {
            // The expected line is the chunk, ":3: ", and the message with the same name filled
            // in. When `told` is empty, the expected list stays empty.
            expected.push_back(chunk + ":3: " + WithName(mistake.told, name));
        }
        // The whole vector is compared, so a second message, or the same message told twice, fails
        // the case.
        EXPECT_EQ(outcome.told, expected);
        EXPECT_EQ(outcome.assertions.size(), mistake.assertions.size());
        // The loop stops at the shorter list, so a count mismatch is reported once and never reads
        // past either vector.
        for (std::size_t i = 0; i < mistake.assertions.size() && i < outcome.assertions.size();
             ++i) {
            EXPECT_EQ(outcome.assertions[i].expression, mistake.assertions[i].expression);
            EXPECT_EQ(outcome.assertions[i].unit, mistake.assertions[i].unit);
        }
    }
}

// A text cut to fit the byte array a script writes with SetChars.
TEST(ScriptMessages, ACutTextIsTold) {
    // Eight zeroed bytes hold at most 7 characters plus the terminator.
    char buffer[8] = {};
    ScriptManager& scripts = ScriptManager::GetInstance();
    // Registration with the Chars kind and the buffer size is what lets SetChars write here, and
    // it gives SetChars its limit.
    scripts.RegisterVariable(buffer, ScriptManager::VarKind::Chars, sizeof buffer);
    lua_pushlightuserdata(Lua(), buffer);
    // The script receives the buffer's address as a light user data global.
    lua_setglobal(Lua(), "__messages_buffer");
    const std::string chunk = ChunkName();
    const Outcome outcome = RunChunk(
        chunk, "local x = 1\nlocal y = 2\nSetChars(__messages_buffer, 'seventeen letters')");
    // The buffer is a local of this test, so it is unregistered as soon as the script has run and
    // its address does not stay registered after the test returns.
    scripts.UnregisterVariable(buffer);
    EXPECT_EQ(outcome.error, "");
    // "seventeen letters" is 17 bytes. The 8-byte buffer keeps the first 7, "sevente", and a
    // terminator.
    EXPECT_EQ(std::string(buffer), "sevente");
    EXPECT_EQ(outcome.told, std::vector<std::string>{
                                chunk + ":3: SetChars: the text of 17 bytes does not fit the "
                                        "variable; its first 7 bytes are kept"});
}

// The same calls made by game code (no script running) tell the bare message.
TEST(ScriptMessages, CallsFromGameCodeTellNoPosition) {
    // No chunk is running here, so nothing can supply a file and line.
    MessageCapture told;
    AssertCapture asserts;
    const std::string name = Unique("from code");
    ImageManager::GetInstance().GetImage(name);
    // The message has neither a "file:line: " prefix nor the "ImageManager.GetImage: " call prefix
    // that the script cases expect.
    EXPECT_EQ(told.Told(), std::vector<std::string>{"no image named \"" + name +
                                                    "\" was loaded; using a black square"});
}

// A clean resource script tells nothing: the game's own load_res.lua, run from
// the repository root as the game runs it.
TEST(ScriptMessages, TheShippedResourceScriptTellsNothing) {
    MessageCapture told;
    // Captured so the script can be checked to raise no assertion at all.
    AssertCapture asserts;
    // The script attaches interfaces to the game's screens, as the game lets it.
    DeclareScreens();
    // The script's paths are relative to the source directory. The working directory is changed
    // only for the run and restored straight afterwards, so later tests see the one they started
    // with.
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(ZARVOK_SOURCE_DIR);
    ScriptManager::GetInstance().RunFile("res_zarvok/scripts/load_res.lua");
    std::filesystem::current_path(before);
    // An empty LastError means the file loaded and ran without an error.
    EXPECT_EQ(ScriptManager::GetInstance().LastError(), "");
    EXPECT_TRUE(asserts.Empty());
    // The script must finish without telling a single message.
    EXPECT_EQ(told.Told(), std::vector<std::string>{});
}

}  // namespace
