#include "engine/script/script_memory.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "util/report.h"

namespace {

// An interpreter allocating through ScriptAllocator with a bound of
// `megabytes`, closed with the test.
class ScriptMemoryTest : public testing::Test {
protected:
    void Open(std::size_t megabytes) {
        memory.limit = megabytes << 20;
        L = lua_newstate(ScriptAllocator, &memory);
        ASSERT_NE(L, nullptr);
        memory.L = L;
        luaL_openlibs(L);
        previous_ = util::SetReportSink([this](const std::string& m) { told.push_back(m); });
    }
    ~ScriptMemoryTest() override {
        util::SetReportSink(previous_);
        if (L != nullptr) {
            memory.L = nullptr;
            lua_close(L);
        }
        EXPECT_EQ(memory.used, 0u);
    }

    // Runs `code` as the chunk "memory.lua"; the error text or "".
    std::string Run(const std::string& code) {
        if (luaL_loadbuffer(L, code.data(), code.size(), "=memory.lua") != 0 ||
            lua_pcall(L, 0, 0, 0) != 0) {
            std::string text = lua_tostring(L, -1) != nullptr ? lua_tostring(L, -1) : "?";
            lua_pop(L, 1);
            return text;
        }
        return "";
    }

    ScriptMemory memory;
    lua_State* L = nullptr;
    std::vector<std::string> told;

private:
    util::ReportSink previous_;
};

// Ways a script grows without end: each is refused at the bound with the
// interpreter's "not enough memory", told once with the script's position,
// and the interpreter goes on working afterwards.
TEST_F(ScriptMemoryTest, GrowthPastTheBoundIsRefusedAndTheScriptGoesOn) {
    Open(32);
    struct Case {
        const char* name;
        const char* code;
        const char* where;
    };
    const Case cases[] = {
        {"distinct strings kept in a table",
         "keep = {}\nlocal i = 0\nwhile true do\n  i = i + 1\n"
         "  keep[i] = string.rep('x', 4096) .. i\nend\n",
         "memory.lua:5: "},
        {"one string doubled", "local s = 'x'\nwhile true do\n  s = s .. s\nend\n",
         "memory.lua:3: "},
        {"a table of numbers", "local t = {}\nfor i = 1, 1e9 do t[i] = i end\n", "memory.lua:2: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        told.clear();
        EXPECT_EQ(Run(c.code), "not enough memory");
        EXPECT_LE(memory.used, memory.limit);
        EXPECT_TRUE(TellScriptMemoryRefusal(memory));
        EXPECT_FALSE(TellScriptMemoryRefusal(memory));
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0], std::string(c.where) +
                               "not enough memory: scripts may hold at most 32 MiB together "
                               "(kScriptMemory); the script goes on without what it asked for");
        // Letting go needs no memory.
        lua_pushnil(L);
        lua_setglobal(L, "keep");
        lua_gc(L, LUA_GCCOLLECT, 0);
        EXPECT_EQ(Run("small = {1, 2, 3}\n"), "");
        EXPECT_LT(memory.used, std::size_t{8} << 20);
    }
}

// A script that catches the refusal with pcall goes on; the refusal is
// still told, since the script may not say anything itself.
TEST_F(ScriptMemoryTest, ARefusalCaughtByTheScriptIsStillTold) {
    Open(16);
    EXPECT_EQ(Run("ok, e = pcall(function()\n  return string.rep('x', 64 * 1024 * 1024)\nend)\n"
                  "assert(not ok and e == 'not enough memory')\n"),
              "");
    EXPECT_TRUE(TellScriptMemoryRefusal(memory));
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].rfind("memory.lua:2: not enough memory", 0), 0u) << told[0];
}

// A bound lowered below what the scripts hold refuses every growth but lets
// them free memory.
TEST_F(ScriptMemoryTest, ALowerBoundKeepsWhatIsHeld) {
    Open(64);
    ASSERT_EQ(Run("held = string.rep('y', 8 * 1024 * 1024)"), "");
    lua_gc(L, LUA_GCCOLLECT, 0);
    memory.limit = memory.used + (std::size_t{256} << 10);
    EXPECT_EQ(Run("more = string.rep('z', 1024 * 1024)"), "not enough memory");
    TellScriptMemoryRefusal(memory);
    EXPECT_EQ(Run("held = nil\ncollectgarbage()"), "");
    EXPECT_EQ(Run("more = string.rep('z', 1024 * 1024)"), "");
}

}  // namespace
