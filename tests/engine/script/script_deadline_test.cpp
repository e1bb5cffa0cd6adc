#include "engine/script/script_deadline.h"

#include <regex>
#include <string>

#include <gtest/gtest.h>

namespace {

// A fresh interpreter with the standard libraries, closed with the test.
class ScriptDeadlineTest : public testing::Test {
protected:
    ScriptDeadlineTest() : L(luaL_newstate()) { luaL_openlibs(L); }
    ~ScriptDeadlineTest() override { lua_close(L); }

    // Runs `code` as the chunk "loop.lua" under a deadline of `seconds`;
    // returns the error text ("" on success).
    std::string RunLimited(const std::string& code, double seconds) {
        if (luaL_loadbuffer(L, code.data(), code.size(), "=loop.lua") != 0) {
            return Pop();
        }
        int status = 0;
        {
            const ScriptDeadline deadline(L, seconds);
            status = lua_pcall(L, 0, 0, 0);
        }
        return status == 0 ? std::string() : Pop();
    }

    std::string Pop() {
        std::string text = lua_tostring(L, -1) != nullptr ? lua_tostring(L, -1) : "?";
        lua_pop(L, 1);
        return text;
    }

    lua_State* L;
};

// Endless script code of several shapes is stopped, with the file and line of
// the code that was running when the limit passed.
TEST_F(ScriptDeadlineTest, EndlessCodeIsStoppedWhereItWas) {
    struct Case {
        const char* name;
        const char* code;
        const char* where;  // a pattern for the position
    };
    const Case cases[] = {
        {"a while loop", "local n = 0\nwhile true do\n  n = n + 1\nend\n", "loop\\.lua:[23]"},
        {"endless recursion in tail calls", "local function f(n)\n  return f(n + 1)\nend\nf(0)\n",
         "loop\\.lua:2"},
        {"a loop that catches every error",
         "while true do\n  pcall(function() while true do end end)\nend\n", "loop\\.lua:2"},
        {"a loop inside a coroutine",
         "local co = coroutine.wrap(function()\n  while true do end\nend)\nco()\n",
         "loop\\.lua:4: loop\\.lua:2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string error = RunLimited(c.code, 0.05);
        EXPECT_TRUE(std::regex_search(
            error, std::regex(std::string("^") + c.where +
                              ": stopped: ran longer than the time limit of 0\\.05 s$")))
            << error;
    }
}

// Code that ends in time runs to its end; afterwards no hook is left, so
// script code outside every deadline runs unchecked.
TEST_F(ScriptDeadlineTest, CodeThatEndsInTimeRunsAndTheHookGoes) {
    EXPECT_EQ(RunLimited("total = 0\nfor i = 1, 100000 do total = total + i end\n", 10.0), "");
    lua_getglobal(L, "total");
    EXPECT_EQ(lua_tonumber(L, -1), 5000050000.0);
    lua_pop(L, 1);
    EXPECT_EQ(lua_gethook(L), nullptr);
    EXPECT_EQ(lua_gethookmask(L), 0);
}

// Runs the chunk at argument 1 under a deadline of the number at argument 2,
// as a handler called from script code would; returns its error or nil.
int RunInner(lua_State* L) {
    const double seconds = lua_tonumber(L, 2);
    lua_pushvalue(L, 1);
    int status = 0;
    {
        const ScriptDeadline deadline(L, seconds);
        status = lua_pcall(L, 0, 0, 0);
    }
    if (status == 0) {
        lua_pushnil(L);
    }
    return 1;
}

// A limited call inside another: the inner one is stopped by its own, shorter
// limit and the outer deadline is back afterwards; a longer inner limit does
// not extend the outer deadline.
TEST_F(ScriptDeadlineTest, NestedDeadlinesKeepTheOuterOne) {
    lua_register(L, "RunInner", RunInner);
    const std::string shorter = RunLimited(
        "inner = RunInner(function()\n  while true do end\nend, 0.05)\n"
        "while true do end\n",
        0.5);
    lua_getglobal(L, "inner");
    const std::string inner = lua_tostring(L, -1) != nullptr ? lua_tostring(L, -1) : "";
    lua_pop(L, 1);
    EXPECT_EQ(inner, "loop.lua:2: stopped: ran longer than the time limit of 0.05 s");
    EXPECT_EQ(shorter, "loop.lua:4: stopped: ran longer than the time limit of 0.5 s");

    const std::string longer = RunLimited(
        "inner = RunInner(function()\n  while true do end\nend, 1000)\n"
        "while true do end\n",
        0.05);
    lua_getglobal(L, "inner");
    const std::string inner2 = lua_tostring(L, -1) != nullptr ? lua_tostring(L, -1) : "";
    lua_pop(L, 1);
    EXPECT_EQ(inner2, "loop.lua:2: stopped: ran longer than the time limit of 0.05 s");
    // The outer deadline has passed when the inner call returns: the outer
    // call stops at its next instruction, the assignment on line 3.
    EXPECT_EQ(longer, "loop.lua:3: stopped: ran longer than the time limit of 0.05 s");
    EXPECT_EQ(lua_gethook(L), nullptr);
}

// A coroutine that inherited the hook and runs again after the deadline has
// gone is not stopped: outside every deadline the hook does nothing.
TEST_F(ScriptDeadlineTest, ACoroutineMadeUnderADeadlineRunsFreelyAfterIt) {
    EXPECT_EQ(RunLimited("co = coroutine.create(function()\n"
                         "  local n = 0\n"
                         "  for i = 1, 200000 do n = n + 1 end\n"
                         "  return n\n"
                         "end)\n",
                         10.0),
              "");
    ASSERT_EQ(luaL_dostring(L, "ok, count = coroutine.resume(co)"), 0);
    lua_getglobal(L, "count");
    EXPECT_EQ(lua_tonumber(L, -1), 200000.0);
    lua_pop(L, 1);
}

}  // namespace
