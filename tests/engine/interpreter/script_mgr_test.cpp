/*
 * Tests the script manager, the one shared interpreter, against the real engine functions and the
 * logger. RunFile writes "ok" or "fail" and the path to the log, sends the interpreter's reason to
 * standard error, and keeps that reason as LastError. The fixture points the log at a fresh file
 * per test and reads it back with LogLines. The tests also cover the GetGlobal conversions and
 * their asserted fallbacks, the global functions, the Set* functions that write only into
 * variables registered with a matching kind, and closing the interpreter. All tests share one
 * interpreter, so each uses global names of its own and undoes changes such as a metatable on _G.
 */
#include "engine/interpreter/script_mgr.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/script/script_deadline.h"
#include "support/assert_capture.h"
#include "support/temp_dir.h"
#include "util/logger.h"

namespace {

// Runs scripts through the real interpreter, with the log pointed at a file of
// the test's own.
class ScriptManagerTest : public testing::Test {
protected:
    // Each test gets its own log file, so LogLines sees only that test's lines.
    void SetUp() override {
        logPath_ = dir_.File("script.log");
        util::Logger::GetInstance().SetLogFile(logPath_);
    }
    // The log is pointed at another file, so later writes stop going into this test's script.log.
    void TearDown() override { util::Logger::GetInstance().SetLogFile(dir_.File("after.log")); }

    // The log lines written since SetUp, without the logger's own first line.
    std::vector<std::string> LogLines() const {
        std::vector<std::string> lines = ReadLines(logPath_);
        if (!lines.empty()) {
            // This drops the line the logger writes when the file is set, so the lines start with
            // the first script result.
            lines.erase(lines.begin());
        }
        return lines;
    }

    // Runs `code` as a chunk; returns the error text ("" on success).
    std::string Run(const std::string& code) {
        // luaL_dostring loads and runs in one step. On failure, the message is popped, so the
        // stack height stays as it was. An error value that is not text reads as "?".
        lua_State* L = scripts_.GetState();
        if (luaL_dostring(L, code.c_str()) != 0) {
            std::string error = lua_tostring(L, -1) ? lua_tostring(L, -1) : "?";
            lua_pop(L, 1);
            return error;
        }
        return "";
    }

    // The singleton shared by every test in this file.
    ScriptManager& scripts_ = ScriptManager::GetInstance();
    TempDir dir_;
    std::string logPath_;
};

TEST_F(ScriptManagerTest, RunFileLogsOkOrFailWithThePath) {
    const std::string good = dir_.Write("good.lua", "okValue = 1\n");
    const std::string syntax = dir_.Write("syntax.lua", "this is not lua\n");
    const std::string missing = dir_.File("missing.lua");
    testing::internal::CaptureStderr();
    scripts_.RunFile(good);
    scripts_.RunFile(syntax);
    scripts_.RunFile(missing);
    const std::string err = testing::internal::GetCapturedStderr();
    // Only the word and the path are logged, one line per run, in call order. A missing file fails
    // the same way a syntax error does.
    EXPECT_EQ(LogLines(),
              (std::vector<std::string>{"ok " + good, "fail " + syntax, "fail " + missing}));
    // The interpreter's reason goes to standard error, not to the log.
    EXPECT_NE(err.find("syntax.lua"), std::string::npos);
    EXPECT_NE(err.find("missing.lua"), std::string::npos);
}

// Files that are not script text fail like a script with an error: nothing of
// them runs, "fail" is logged and standard error says why. A precompiled chunk
// is refused unread: the interpreter does not check such chunks, and a damaged
// one could corrupt memory.
TEST_F(ScriptManagerTest, RunFileRefusesWhatIsNotScriptText) {
    lua_State* L = scripts_.GetState();
    // This compiles a small chunk and dumps it, to get real precompiled bytes to write into a
    // file.
    ASSERT_EQ(luaL_loadstring(L, "compiledRan = true"), 0);
    std::string chunk;
    lua_dump(
        L,
        [](lua_State*, const void* p, size_t size, void* out) {
            static_cast<std::string*>(out)->append(static_cast<const char*>(p), size);
            // Returning 0 tells lua_dump to keep going. Each piece is appended to the string in
            // turn.
            return 0;
        },
        &chunk);
    lua_pop(L, 1);
    // Checks that the dump starts with Lua's precompiled-chunk signature, so the first case really
    // is one.
    ASSERT_EQ(chunk.substr(0, 4), LUA_SIGNATURE);
    // A directory with a script's name, to test the "not a file" reason.
    std::filesystem::create_directory(dir_.File("folder.lua"));
    const struct {
        std::string path;
        std::string reason;
    } cases[] = {
        {dir_.Write("compiled.lua", chunk), "precompiled chunk"},
        {dir_.Write("hashline.lua", "#!/usr/bin/lua\n" + chunk), "precompiled chunk"},
        {dir_.Write("garbage.lua", std::string("\x1b\x00\xff\x10junk", 8)), "precompiled chunk"},
        {dir_.File("folder.lua"), "not a file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        testing::internal::CaptureStderr();
        scripts_.RunFile(c.path);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("zarvok: script " + c.path + " failed: "), std::string::npos) << err;
        EXPECT_NE(err.find(c.reason), std::string::npos) << err;
        // Each refusal is also logged as "fail" with the path, like any failing script.
        EXPECT_EQ(LogLines().back(), "fail " + c.path);
        EXPECT_EQ(scripts_.LastError().find(c.reason) != std::string::npos, true);
    }
    lua_getglobal(L, "compiledRan");
    // compiledRan is still nil, so neither file containing the dumped chunk ran any of it.
    EXPECT_TRUE(lua_isnil(L, -1));
    lua_pop(L, 1);
    // A "#" first line before script text is still skipped.
    const std::string text = dir_.Write("hashtext.lua", "#!/usr/bin/lua\nhashTextRan = 7\n");
    scripts_.RunFile(text);
    EXPECT_EQ(LogLines().back(), "ok " + text);
    // The "#" line was skipped and the text after it ran.
    EXPECT_EQ(scripts_.GetGlobal<int>("hashTextRan"), 7);
}

TEST_F(ScriptManagerTest, RunFileKeepsWhatRanBeforeAnErrorAndLeavesTheStackAlone) {
    lua_State* L = scripts_.GetState();
    const int top = lua_gettop(L);
    const std::string path = dir_.Write("partial.lua", "beforeError = 42\nreturn 1, 2, 3\n");
    scripts_.RunFile(path);
    // The values that "return 1, 2, 3" left are not left on the stack.
    EXPECT_EQ(lua_gettop(L), top);
    const std::string failing = dir_.Write("failing.lua", "assignedFirst = 'yes'\nerror('boom')\n");
    testing::internal::CaptureStderr();
    scripts_.RunFile(failing);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("boom"), std::string::npos);
    EXPECT_EQ(lua_gettop(L), top);
    // Assignments made before error('boom') stay in the shared state. Nothing is rolled back.
    EXPECT_EQ(scripts_.GetGlobal<std::string>("assignedFirst"), "yes");
    EXPECT_EQ(scripts_.GetGlobal<int>("beforeError"), 42);
    EXPECT_EQ(LogLines().back(), "fail " + failing);
}

// A start-up script that runs past the time limit is stopped with an error
// naming the file and line where it was, fails like any script error, and
// keeps what it did before.
TEST_F(ScriptManagerTest, RunFileStopsAnEndlessScript) {
    const std::string path =
        dir_.Write("endless.lua", "loadedBefore = 'yes'\nwhile true do\nend\n");
    // This sets a 0.1-second limit for this run only. The limit goes back to the start-up default
    // before any check, so later RunFile calls get the usual limit.
    scripts_.SetRunFileLimit(0.1);
    testing::internal::CaptureStderr();
    scripts_.RunFile(path);
    const std::string err = testing::internal::GetCapturedStderr();
    scripts_.SetRunFileLimit(kStartupScriptSeconds);
    EXPECT_EQ(scripts_.LastError(), path + ":2: stopped: ran longer than the time limit of 0.1 s");
    EXPECT_NE(err.find("script " + path + " failed: " + path + ":2: stopped"), std::string::npos)
        << err;
    EXPECT_EQ(LogLines().back(), "fail " + path);
    EXPECT_EQ(scripts_.GetGlobal<std::string>("loadedBefore"), "yes");
    // The hook used to enforce the limit is removed once the script has been stopped.
    EXPECT_EQ(lua_gethook(scripts_.GetState()), nullptr);
    // The next script runs as usual.
    const std::string next = dir_.Write("next.lua", "afterEndless = 3\n");
    scripts_.RunFile(next);
    EXPECT_EQ(LogLines().back(), "ok " + next);
}

TEST_F(ScriptManagerTest, GetGlobalConvertsNumbersAndStrings) {
    // Both forms are set: '800' as a string and 800 as a number.
    ASSERT_EQ(Run("gDigits = '800'; gNumber = 800; gFraction = 0.1; gHalf = 17.5; "
                  "gRound = 24.6; gNeg = -2.5"),
              "");
    AssertCapture capture;
    // A numeric string converts to a number.
    EXPECT_EQ(scripts_.GetGlobal<int>("gDigits"), 800);
    // A number converts to its text.
    EXPECT_EQ(scripts_.GetGlobal<std::string>("gNumber"), "800");
    EXPECT_EQ(scripts_.GetGlobal<double>("gFraction"), 0.1);
    EXPECT_EQ(scripts_.GetGlobal<float>("gFraction"), static_cast<float>(0.1));
    EXPECT_EQ(scripts_.GetGlobal<std::string>("gFraction"), "0.1");
    // Integer conversion rounds to nearest, ties to even.
    EXPECT_EQ(scripts_.GetGlobal<int>("gHalf"), 18);
    EXPECT_EQ(scripts_.GetGlobal<int>("gRound"), 25);
    EXPECT_EQ(scripts_.GetGlobal<int>("gNeg"), -2);
    // None of these conversions counts as a fallback, so no assertion is raised.
    EXPECT_TRUE(capture.Empty());
}

TEST_F(ScriptManagerTest, GetGlobalOfMissingOrWrongKindReportsAndFallsBack) {
    ASSERT_EQ(Run("gTable = {}; gWord = 'abc'"), "");
    // A missing global, a table and a non-numeric word all fail the number check.
    const struct { const char* name; } names[] = {{"gNoSuchGlobal"}, {"gTable"}, {"gWord"}};
    for (const auto& c : names) {
        AssertCapture capture;
        EXPECT_EQ(scripts_.GetGlobal<int>(c.name), 0) << c.name;
        EXPECT_EQ(scripts_.GetGlobal<double>(c.name), 0.0) << c.name;
        // Each fallback to 0 raises the lua_isnumber report from engine/script_mgr.
        EXPECT_TRUE(capture.Has("lua_isnumber(luaState_, -1)", "engine/script_mgr")) << c.name;
    }
    // 'abc' is left out here because it is already a string. Only the missing global and the table
    // fail the string check.
    for (const char* name : {"gNoSuchGlobal", "gTable"}) {
        AssertCapture capture;
        EXPECT_EQ(scripts_.GetGlobal<std::string>(name), "") << name;
        EXPECT_TRUE(capture.Only("lua_isstring(luaState_, -1)", "engine/script_mgr")) << name;
    }
}

TEST_F(ScriptManagerTest, GettersLeaveTheStackHeightUnchanged) {
    ASSERT_EQ(Run("gSome = 3"), "");
    lua_State* L = scripts_.GetState();
    // Every getter below must pop what it pushed, whether the global exists or not.
    const int top = lua_gettop(L);
    AssertCapture capture;
    scripts_.GetGlobal<int>("gSome");
    scripts_.GetGlobal<double>("gAbsent");
    scripts_.GetGlobal<float>("gSome");
    scripts_.GetGlobal<std::string>("gAbsent");
    scripts_.IsGlobalNumber("gSome");
    scripts_.IsGlobalString("gAbsent");
    EXPECT_EQ(lua_gettop(L), top);
}

TEST_F(ScriptManagerTest, FailingMetamethodOnGlobalsReadsAsNil) {
    // Reading an undefined global now raises a Lua error inside the getter.
    ASSERT_EQ(Run("setmetatable(_G, {__index = function() error('no such global') end})"), "");
    AssertCapture capture;
    testing::internal::CaptureStderr();
    // The error is caught inside the getter and the value reads as nil, giving 0 and the number
    // report rather than an escaping error.
    EXPECT_EQ(scripts_.GetGlobal<int>("gUndefinedWithTrap"), 0);
    testing::internal::GetCapturedStderr();
    // The metatable is removed before the checks, so later tests in the shared interpreter see a
    // plain _G.
    ASSERT_EQ(Run("setmetatable(_G, nil)"), "");
    EXPECT_TRUE(capture.Only("lua_isnumber(luaState_, -1)", "engine/script_mgr"));
}

// A C function that returns one result, the integer 7.
int ReturnsSeven(lua_State* L) {
    lua_pushinteger(L, 7);
    return 1;
}

TEST_F(ScriptManagerTest, RegisterFunctionDefinesOrReplacesAGlobal) {
    ASSERT_EQ(Run("gReplaced = 'old'"), "");
    // The existing string global is overwritten by the function.
    scripts_.RegisterFunction("gReplaced", ReturnsSeven);
    ASSERT_EQ(Run("gResult = gReplaced()"), "");
    EXPECT_EQ(scripts_.GetGlobal<int>("gResult"), 7);
}

TEST_F(ScriptManagerTest, WholeSurfaceIsThereFromTheFirstScript) {
    // The standard Lua libraries, the manager tables, the setters and the widget constructors.
    const char* names[] = {"print",
                           "package",
                           "table",
                           "io",
                           "os",
                           "string",
                           "math",
                           "debug",
                           "CharsetManager",
                           "FontManager",
                           "ImageManager",
                           "SoundManager",
                           "SoundbufManager",
                           "StringManager",
                           "SetBool",
                           "SetChar",
                           "SetInt",
                           "SetFloat",
                           "SetDouble",
                           "SetChars",
                           "SetString",
                           "Button",
                           "Label",
                           "Line",
                           "Panel",
                           "Progressbar",
                           "Widget",
                           "Window"};
    for (const char* name : names) {
        EXPECT_EQ(Run(std::string("assert(") + name + " ~= nil)"), "") << name;
    }
    // ImageManager is also reachable as a loaded module, and it is the same table as the global.
    EXPECT_EQ(Run("assert(package.loaded.ImageManager == ImageManager)"), "");
}

// The setters write only into variables the program registered, of the kind
// registered.
class SetterTest : public ScriptManagerTest {
protected:
    // Every member is registered with its own kind. chars_ is registered with its size as the
    // write limit.
    void SetUp() override {
        ScriptManagerTest::SetUp();
        scripts_.RegisterVariable(&flag_, ScriptManager::VarKind::Bool);
        scripts_.RegisterVariable(&byte_, ScriptManager::VarKind::Char);
        scripts_.RegisterVariable(&integer_, ScriptManager::VarKind::Int);
        scripts_.RegisterVariable(&single_, ScriptManager::VarKind::Float);
        scripts_.RegisterVariable(&real_, ScriptManager::VarKind::Double);
        scripts_.RegisterVariable(chars_, ScriptManager::VarKind::Chars, sizeof chars_);
        scripts_.RegisterVariable(&text_, ScriptManager::VarKind::String);
        lua_State* L = scripts_.GetState();
        // Each variable's address is exposed to scripts as a light user data global with a "p"
        // prefix.
        const std::pair<const char*, void*> globals[] = {
            {"pFlag", &flag_},   {"pByte", &byte_},  {"pInt", &integer_}, {"pFloat", &single_},
            {"pDouble", &real_}, {"pChars", chars_}, {"pString", &text_}};
        for (const auto& global : globals) {
            lua_pushlightuserdata(L, global.second);
            lua_setglobal(L, global.first);
        }
    }
    // The members belong to this fixture object, so each address is unregistered before the object
    // goes away.
    void TearDown() override {
        for (void* address :
             std::vector<void*>{&flag_, &byte_, &integer_, &single_, &real_, chars_, &text_}) {
            scripts_.UnregisterVariable(address);
        }
        ScriptManagerTest::TearDown();
    }

    bool flag_ = false;
    char byte_ = 0;
    int integer_ = 0;
    float single_ = 0;
    double real_ = 0;
    // Eight bytes: up to 7 characters plus the terminator.
    char chars_[8] = {};
    std::string text_;
};

TEST_F(SetterTest, StoreConvertedValues) {
    // Each setter converts its value to the variable's kind before storing it.
    ASSERT_EQ(Run("SetInt(pInt, 24.6); SetChar(pByte, 321); SetFloat(pFloat, 0.1); "
                  "SetDouble(pDouble, 0.1); SetString(pString, 12); SetChars(pChars, 'abc')"),
              "");
    EXPECT_EQ(integer_, 25);
    // SetChar keeps the low byte: 321 & 0xFF is 65.
    EXPECT_EQ(byte_, static_cast<char>(321 & 0xFF));
    EXPECT_EQ(single_, 0.1f);
    EXPECT_EQ(real_, 0.1);
    // The number 12 is stored as its text.
    EXPECT_EQ(text_, "12");
    EXPECT_STREQ(chars_, "abc");
}

TEST_F(SetterTest, SetBoolFollowsTheScriptTruthRule) {
    const struct {
        const char* value;
        bool stored;
    } cases[] = {{"0", true}, {"true", true}, {"''", true}, {"nil", false}, {"false", false}};
    for (const auto& c : cases) {
        // The flag starts at the opposite value, so a case passes only if SetBool actually wrote.
        flag_ = !c.stored;
        ASSERT_EQ(Run(std::string("SetBool(pFlag, ") + c.value + ")"), "") << c.value;
        EXPECT_EQ(flag_, c.stored) << c.value;
    }
}

TEST_F(SetterTest, SetCharsCutsTheTextToFitWithItsTerminator) {
    ASSERT_EQ(Run("SetChars(pChars, 'far too long for eight')"), "");
    // 'far too long for eight' is cut to 7 bytes, "far too", plus the terminator.
    EXPECT_STREQ(chars_, "far too");
}

TEST_F(SetterTest, RefuseAddressesNobodyRegisteredOrOfAnotherKind) {
    const struct {
        const char* call;
        const char* function;
    } cases[] = {
        {"SetInt(nil, 5)", "SetInt"},
        {"SetInt(5, 5)", "SetInt"},
        {"SetInt({}, 5)", "SetInt"},
        {"SetInt(FontManager.GetFont('nothing registered'), 5)", "SetInt"},
        {"SetInt(pDouble, 5)", "SetInt"},
        {"SetBool(pInt, true)", "SetBool"},
        {"SetChars(pString, 'x')", "SetChars"},
        {"SetString(pChars, 'x')", "SetString"},
        {"SetDouble(io.stdout, 1)", "SetDouble"},
        {"SetFloat()", "SetFloat"},
        {"SetChar(pFloat, 1)", "SetChar"},
    };
    // The GetFont call with an unknown name raises a report too, so the capture keeps it from
    // failing the test.
    AssertCapture capture;  // GetFont of an unknown name reports as well
    const int before = integer_;
    for (const auto& c : cases) {
        // A refusal is a script error that Run returns, not a message and not a fallback.
        const std::string error = Run(c.call);
        EXPECT_NE(error.find(std::string(c.function) +
                             ": argument 1 (variable) must be a variable the program lets "
                             "scripts set, got "),
                  std::string::npos)
            << c.call << ": " << error;
    }
    // No refused call wrote anything: integer_ and real_ are unchanged.
    EXPECT_EQ(integer_, before);
    EXPECT_EQ(real_, 0.0);
}

TEST_F(SetterTest, TextSettersRefuseValuesThatAreNotText) {
    // A table, nil, a missing value and a boolean are all refused. Numbers are accepted, as
    // StoreConvertedValues shows.
    for (const char* call : {"SetString(pString, {})", "SetChars(pChars, nil)",
                             "SetString(pString)", "SetChars(pChars, true)"}) {
        const std::string error = Run(call);
        EXPECT_NE(error.find(": argument 2 (text) must be a string or a number, got "),
                  std::string::npos)
            << call << ": " << error;
    }
    // Nothing was stored by any refused call.
    EXPECT_EQ(text_, "");
}

}  // namespace

namespace {

// Writes its argument to standard error: what the finalisers below tell.
int Tell(lua_State* L) {
    // Each call writes its text and a ";" to standard error, so the death-test patterns can match
    // the order of what was told.
    std::fprintf(stderr, "%s;", lua_tostring(L, 1));
    return 0;
}

// A finaliser that reaches a manager made after the script manager, which
// therefore goes first at exit. It runs when the interpreter closes, while
// that manager and its loaded font still exist: the program closes the
// interpreter before the first singleton is destroyed.
TEST(ScriptManagerExitDeathTest, FinalisersLeftAtExitMeetTheLiveManagers) {
    // Threadsafe death tests re-run the test binary for the child, so the child starts with fresh
    // singletons.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            lua_State* L = ScriptManager::GetInstance().GetState();
            lua_register(L, "tell", Tell);
            const std::string script =
                "local path = '/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf'\n"
                "FontManager.LoadFont(path, 'f')\n"
                "local font = FontManager.GetFont('f')\n"
                "local p = newproxy(true)\n"
                "getmetatable(p).__gc = function()\n"
                "    tell(FontManager.GetFont('f') == font and 'same font' or 'other font')\n"
                "    tell(FontManager.LoadFont(path, 'f') == false and 'kept' or 'new manager')\n"
                "end\n"
                "keepAlive = p\n";
            if (luaL_dostring(L, script.c_str()) != 0) {
                // If the script fails, its reason goes to standard error, where a pattern mismatch
                // will show it.
                std::fprintf(stderr, "script failed: %s", lua_tostring(L, -1));
            }
            std::exit(0);
        },
        testing::ExitedWithCode(0), "same font;.*kept;$");
}

// Close runs the finalisers at once; afterwards scripts fail and the getters
// fall back.
TEST(ScriptManagerExitDeathTest, CloseRunsTheFinalisersAndLeavesAClosedInterpreter) {
    // In the child, the finaliser must print before "closed;". A second Close and a late RunFile
    // must not crash, and RunFile reports the closed interpreter. After closing, GetState is null
    // and the getters return 0, "" and false.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            ScriptManager& scripts = ScriptManager::GetInstance();
            lua_State* L = scripts.GetState();
            lua_register(L, "tell", Tell);
            luaL_dostring(L,
                          "local p = newproxy(true)\n"
                          "getmetatable(p).__gc = function() tell('finaliser') end\n"
                          "keepAlive = p\n"
                          "number = 5\n");
            scripts.Close();
            std::fprintf(stderr, "closed;");
            scripts.Close();
            scripts.RunFile("late.lua");
            const bool fallbacks = scripts.GetState() == nullptr &&
                                   scripts.GetGlobal<int>("number") == 0 &&
                                   scripts.GetGlobal<std::string>("number").empty() &&
                                   !scripts.IsGlobalNumber("number");
            std::fprintf(stderr, "%s", fallbacks ? "fallbacks" : "no fallbacks");
            std::exit(0);
        },
        testing::ExitedWithCode(0),
        "^finaliser;closed;zarvok: script late.lua failed: the script interpreter is "
        "closed\n.*fallbacks$");
}

}  // namespace
