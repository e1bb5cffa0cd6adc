#include "engine/script/script_confine.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/script/script_deadline.h"
#include "util/lua_base.h"
#include "util/report.h"

namespace {

// A fresh interpreter with the standard libraries, confined, closed with the
// test; what is told goes to `told`.
class ScriptConfineTest : public testing::Test {
protected:
    ScriptConfineTest() : L(luaL_newstate()) {
        luaL_openlibs(L);
        ConfineScriptLibraries(L);
        previous_ = util::SetReportSink([this](const std::string& m) { told.push_back(m); });
    }
    ~ScriptConfineTest() override {
        util::SetReportSink(previous_);
        lua_close(L);
    }

    // Runs `code` as the chunk "confine.lua" under a deadline of `seconds`;
    // returns the error text ("" on success) and the time it took.
    std::string RunLimited(const std::string& code, double seconds, double* took = nullptr) {
        if (luaL_loadbuffer(L, code.data(), code.size(), "=confine.lua") != 0) {
            return Pop();
        }
        const double began = ScriptClockNow();
        int status = 0;
        {
            const ScriptDeadline deadline(L, seconds, "confine test");
            status = lua_pcall(L, 0, 0, 0);
        }
        if (took != nullptr) {
            *took = ScriptClockNow() - began;
        }
        return status == 0 ? std::string() : Pop();
    }

    std::string Pop() {
        std::string text = lua_tostring(L, -1) != nullptr ? lua_tostring(L, -1) : "?";
        lua_pop(L, 1);
        return text;
    }

    std::string Global(const char* name) {
        lua_getglobal(L, name);
        std::string text = lua_tostring(L, -1) != nullptr ? lua_tostring(L, -1) : "nil";
        lua_pop(L, 1);
        return text;
    }

    lua_State* L;
    std::vector<std::string> told;

private:
    util::ReportSink previous_;
};

// Ways out of a time limit: each is stopped soon after the limit, with the
// usual message. The bound on the time taken is generous (the limit is
// 0.05 s); before, these ran for good or for many seconds.
TEST_F(ScriptConfineTest, NoScriptEscapesTheTimeLimit) {
    struct Case {
        const char* name;
        const char* code;
    };
    const Case cases[] = {
        {"an endless message handler given to xpcall",
         "xpcall(function() while true do end end,\n"
         "  function(m) while true do end end)\n"},
        {"a message handler that calls xpcall again",
         "local function h(m) return xpcall(function() while true do end end, h) end\n"
         "xpcall(function() while true do end end, h)\n"},
        {"debug.sethook removing the hook", "debug.sethook()\nwhile true do end\n"},
        {"debug.sethook with a hook of the script's own",
         "debug.sethook(function() end, '', 1000000)\nwhile true do end\n"},
        {"a coroutine made before the limit, resumed under it",
         "local co = made\nlocal ok, e = coroutine.resume(co)\nerror(e, 0)\n"},
        {"a wrapped coroutine made before the limit, called under it", "wrapped()\n"},
        {"costly concatenations of a 16 MiB string",
         "local big = string.rep('x', 16 * 1024 * 1024)\n"
         "while true do local s = big .. 'a' end\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(luaL_dostring(L,
                                "made = coroutine.create(function() while true do end end)\n"
                                "wrapped = coroutine.wrap(function() while true do end end)"),
                  0);
        double took = 0.0;
        const std::string error = RunLimited(c.code, 0.05, &took);
        EXPECT_TRUE(std::regex_search(
            error, std::regex("stopped: ran longer than the time limit of 0\\.05 s$")))
            << error;
        EXPECT_LT(took, 2.0);
    }
}

// Outside a passed limit, the library behaves as the standard one: the
// message handler of xpcall runs, coroutines pass values both ways, a
// wrapped coroutine's error carries the caller's position.
TEST_F(ScriptConfineTest, WithinTheLimitTheLibraryBehavesAsUsual) {
    const std::string code =
        "ok1, m1 = xpcall(function() error('boom', 0) end, function(m) return 'seen ' .. m end)\n"
        "ok1 = tostring(ok1)\n"
        "ok2, m2 = xpcall(function() return 'fine' end, print)\n"
        "local co = coroutine.create(function(a) local b = coroutine.yield(a + 1) return b * 2 "
        "end)\n"
        "local _, y = coroutine.resume(co, 1)\n"
        "local _, r = coroutine.resume(co, 10)\n"
        "local _, dead = coroutine.resume(co)\n"
        "co_values = y .. ' ' .. r .. ' ' .. dead\n"
        "local gen = coroutine.wrap(function() coroutine.yield('a') coroutine.yield('b') end)\n"
        "wrap_values = gen() .. gen()\n"
        "local bad = coroutine.wrap(function() error('inner', 0) end)\n"
        "_, wrap_error = pcall(function() bad() end)\n"
        "hook = tostring(debug.gethook())\n";
    EXPECT_EQ(RunLimited(code, 10.0), "");
    EXPECT_EQ(Global("ok1"), "false");
    EXPECT_EQ(Global("m1"), "seen boom");
    EXPECT_EQ(Global("m2"), "fine");
    EXPECT_EQ(Global("co_values"), "2 20 cannot resume dead coroutine");
    EXPECT_EQ(Global("wrap_values"), "ab");
    EXPECT_EQ(Global("wrap_error"), "confine.lua:12: inner");
    EXPECT_EQ(Global("hook"), "nil");
    EXPECT_EQ(lua_gethook(L), nullptr);
}

// debug.sethook is refused with the script's position, and changes nothing.
TEST_F(ScriptConfineTest, SetHookIsRefusedWithAMessage) {
    EXPECT_EQ(RunLimited("\n\ndebug.sethook(print, 'l')\n", 10.0), "");
    EXPECT_EQ(told, (std::vector<std::string>{
                        "confine.lua:3: debug.sethook is not available to scripts: the game's "
                        "time limits use the hook; nothing was changed"}));
}

// What the debug library keeps: traceback, getinfo and the hook functions.
// The rest reaches values of the engine's (the registry, upvalues and locals
// of its functions, any value's metatable) and is gone.
TEST_F(ScriptConfineTest, TheDebugLibraryKeepsOnlyWhatReachesNoEngineValue) {
    EXPECT_EQ(RunLimited(R"(
        local kept = {}
        for name in pairs(debug) do kept[#kept + 1] = name end
        table.sort(kept)
        names = table.concat(kept, " ")
        assert(debug.getinfo(1, "l").currentline == 6)
        assert(debug.traceback("x"):find("confine.lua:7"))
    )",
                         10.0),
              "");
    EXPECT_EQ(Global("names"), "gethook getinfo sethook traceback");
}

// A native function the engine calls scripts through can be found on the
// call stack (debug.getinfo(level, "f")). Called by the script with a
// pointer of its own, it refuses instead of taking it for its own data.
TEST_F(ScriptConfineTest, TheProtectedCallTrampolineRefusesScriptCalls) {
    struct Body {
        static int Run(lua_State* L, void*) {
            lua_getglobal(L, "probe");
            lua_call(L, 0, 0);
            return 0;
        }
    };
    ASSERT_EQ(RunLimited(R"(
        function probe()
            results = {}
            for level = 1, 20 do
                local info = debug.getinfo(level, "fS")
                if info == nil then break end
                if info.what == "C" then
                    local ok, message = pcall(info.func, io.stdout)
                    results[#results + 1] = tostring(ok) .. " " .. tostring(message)
                end
            end
            found = table.concat(results, "\n")
        end
    )",
                         10.0),
              "");
    ASSERT_EQ(util::ProtectedCall(L, Body::Run, nullptr, 0, 0), 0) << Pop();
    EXPECT_NE(Global("found").find("false the engine's protected call cannot be called from "
                                   "scripts"),
              std::string::npos)
        << Global("found");
}

// The last line: a frame that never finishes ends the game with a message
// naming where it was held, in script code (the hook can say the line) and
// in a finaliser, where hooks are off (the call is named).
TEST(ScriptWatchdogTest, AFrameThatNeverFinishesEndsTheGame) {
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    const auto hold = [](const char* code, double limit) {
        SetScriptWatchdogSeconds(0.3);
        lua_State* L = luaL_newstate();
        luaL_openlibs(L);
        ConfineScriptLibraries(L);
        BeginScriptFrame();
        luaL_loadbuffer(L, code, std::strlen(code), "=held.lua");
        const ScriptDeadline deadline(L, limit, "the held call (held.lua:1)");
        lua_pcall(L, 0, 0, 0);
        std::exit(0);
    };
    EXPECT_EXIT(hold("local n = 0\nwhile true do n = n + 1 end\n", 1000.0),
                testing::ExitedWithCode(1),
                "stopped: a frame did not finish 0\\.3 s after it began; it was held by the "
                "held call \\(held\\.lua:1\\) at held\\.lua:2");
    EXPECT_EXIT(hold("local p = newproxy(true)\n"
                     "getmetatable(p).__gc = function() while true do end end\n"
                     "p = nil\ncollectgarbage()\n",
                     1000.0),
                testing::ExitedWithCode(1),
                "stopped: a frame did not finish 0\\.3 s after it began; it was held by the "
                "held call \\(held\\.lua:1\\)");
    // The time limit stops a finaliser it can reach only through the
    // watchdog as well: hooks are off there.
    EXPECT_EXIT(hold("local p = newproxy(true)\n"
                     "getmetatable(p).__gc = function() while true do end end\n"
                     "p = nil\ncollectgarbage()\n",
                     0.05),
                testing::ExitedWithCode(1), "held by the held call");
}

}  // namespace
