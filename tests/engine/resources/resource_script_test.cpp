// Every resource script function called with absent arguments or arguments of
// the wrong kind: each call either raises a script error that names the
// function and the argument, or takes its documented fallback. Either way the
// process goes on.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/resource_test_support.h"
#include "support/assert_capture.h"

namespace {

using restest::Lua;
using restest::RunLua;

struct Argument {
    const char* name;
    const char* good;          // a valid value (Lua source)
    bool number;               // a number argument, else a string
    bool nilIsAbsent = false;  // nil is taken as the argument left out
};

struct Function {
    const char* call;  // how a script calls it
    std::vector<Argument> arguments;
    int required;  // arguments without a fallback for their absence
};

// Values of every kind but string and number (Lua source).
const char* const kNotStringOrNumber[] = {
    "nil", "{}", "true", "false", "function() end", "io.stdout", "newproxy()", "light",
};

struct Case {
    std::string call;      // Lua source of the call
    std::string expected;  // part of the error message; "" when the call succeeds
};

std::string Join(const std::vector<std::string>& values) {
    std::string joined;
    for (const std::string& value : values) {
        joined += (joined.empty() ? "" : ", ") + value;
    }
    return joined;
}

std::string TypeName(const std::string& value) {
    if (value == "nil")
        return "nil";
    if (value == "{}")
        return "table";
    if (value == "true" || value == "false")
        return "boolean";
    if (value == "function() end")
        return "function";
    if (value == "'word'")
        return "string";
    return "userdata";
}

std::vector<Case> BadCalls() {
    const std::vector<Function> functions = {
        {"ImageManager.LoadImage", {{"path", "'none.png'", false}, {"name", "'n'", false}}, 2},
        {"ImageManager.GetImage", {{"name", "'n'", false}}, 1},
        {"SoundbufManager.LoadSoundbuf",
         {{"path", "'none.wav'", false}, {"name", "'n'", false}},
         2},
        {"SoundbufManager.GetSoundbuf", {{"name", "'n'", false}}, 1},
        {"SoundManager.RegisterSound",
         {{"sound name", "'s'", false}, {"buffer name", "'b'", false}},
         2},
        {"CharsetManager.AddCharset", {{"name", "'c'", false}, {"characters", "'abc'", false}}, 2},
        {"FontManager.LoadFont",
         {{"path", "'none.ttf'", false},
          {"name", "'f'", false},
          {"size", "12", true},
          {"character set", "'c'", false}},
         2},
        {"FontManager.GetFont", {{"name", "'f'", false}}, 1},
        {"StringManager.AddString",
         {{"key", "'k'", false},
          {"text", "'t'", false},
          {"font name", "'f'", false, true},
          {"size", "12", true, true}},
         2},
    };
    std::vector<Case> cases;
    for (const Function& f : functions) {
        const std::string prefix = std::string(f.call) + ": argument ";
        // Each argument in turn replaced by a value of the wrong kind.
        for (std::size_t i = 0; i < f.arguments.size(); ++i) {
            std::vector<std::string> bad(std::begin(kNotStringOrNumber),
                                         std::end(kNotStringOrNumber));
            if (f.arguments[i].number) {
                bad.push_back("'word'");
            }
            for (const std::string& value : bad) {
                std::vector<std::string> args;
                for (std::size_t j = 0; j < f.arguments.size(); ++j) {
                    args.push_back(j == i ? value : f.arguments[j].good);
                }
                const bool taken = value == "nil" && f.arguments[i].nilIsAbsent;
                cases.push_back({std::string(f.call) + "(" + Join(args) + ")",
                                 taken ? ""
                                       : prefix + std::to_string(i + 1) + " (" +
                                             f.arguments[i].name + ") must be a " +
                                             (f.arguments[i].number ? "number" : "string") +
                                             ", got " + TypeName(value)});
            }
        }
        // Required arguments left out.
        for (int given = 0; given < f.required; ++given) {
            std::vector<std::string> args;
            for (int j = 0; j < given; ++j) {
                args.push_back(f.arguments[j].good);
            }
            const bool counted = f.required == 2 && f.arguments.size() == 4;
            cases.push_back({std::string(f.call) + "(" + Join(args) + ")",
                             counted ? ""
                                     : prefix + std::to_string(given + 1) + " (" +
                                           f.arguments[given].name +
                                           ") must be a string, got no value"});
        }
    }
    // Too many arguments where the count is checked: the fallback, false.
    cases.push_back({"FontManager.LoadFont('a', 'b', 1, 'c', 'd')", ""});
    cases.push_back({"StringManager.AddString('a', 'b', 'c', 1, 'd')", ""});
    // The method of Image values.
    for (const char* value : {"nil", "{}", "true", "function() end", "io.stdout", "newproxy()",
                              "light", "'word'", "5"}) {
        cases.push_back({std::string("image.SetSmooth(") + value + ", true)",
                         "Image:SetSmooth: argument 1 (image) must be an Image, got "});
    }
    cases.push_back({"image.SetSmooth()", "Image:SetSmooth: argument 1 (image) must be an Image"});
    cases.push_back({"image:SetSmooth()", ""});
    cases.push_back({"image:SetSmooth({}, {}, {})", ""});
    // Takes anything.
    for (const char* value : kNotStringOrNumber) {
        cases.push_back({std::string("StringManager.GetString(") + value + ")", ""});
    }
    return cases;
}

TEST(ResourceScript, BadCallsRaiseClearErrorsOrTakeTheFallback) {
    AssertCapture capture;  // fallbacks report their assertions
    ASSERT_TRUE(RunLua("image = ImageManager.GetImage('bad call image')\n"
                       "light = FontManager.GetFont('bad call font')\n")
                    .ok);
    const std::vector<Case> cases = BadCalls();
    EXPECT_GT(cases.size(), 100u);
    for (const Case& c : cases) {
        // Called from a Lua function, not as a tail call, so that error
        // messages can name the function.
        lua_State* L = Lua();
        const int top = lua_gettop(L);
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const restest::ScriptResult result =
            RunLua("local ok, message = pcall(function() local r = " + c.call +
                   " return r end)\n"
                   "result_ok, result_message = ok, message\n");
        testing::internal::GetCapturedStdout();
        testing::internal::GetCapturedStderr();
        ASSERT_TRUE(result.ok) << c.call << ": " << result.error;
        EXPECT_EQ(lua_gettop(L), top);
        lua_getglobal(L, "result_ok");
        lua_getglobal(L, "result_message");
        const bool ok = lua_toboolean(L, -2) != 0;
        const std::string message = lua_isstring(L, -1) ? lua_tostring(L, -1) : "";
        lua_pop(L, 2);
        if (c.expected.empty()) {
            EXPECT_TRUE(ok) << c.call << ": " << message;
        } else {
            EXPECT_FALSE(ok) << c.call;
            EXPECT_NE(message.find(c.expected), std::string::npos)
                << c.call << "\n  message: " << message << "\n  expected: " << c.expected;
        }
    }
}

TEST(ResourceScript, NumbersPassAsStringsAndNumericStringsAsNumbers) {
    AssertCapture capture;  // the font "no font" is unknown
    testing::internal::CaptureStdout();
    ASSERT_TRUE(RunLua("assert(CharsetManager.AddCharset(12345, 321) == true)\n"
                       "assert(StringManager.AddString(777, 3.5, 'no font', '20') == true)\n")
                    .ok);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "123\n");
}

}  // namespace
