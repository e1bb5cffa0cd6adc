#include "engine/script/script_finalisers.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/script/script_confine.h"
#include "engine/script/script_deadline.h"
#include "util/report.h"

namespace {

// What the finalisers noted, through the native function note(text): kept
// outside the interpreter, so it can be read after lua_close.
std::string gNotes;

int Note(lua_State* L) {
    gNotes += luaL_checkstring(L, 1);
    gNotes += ' ';
    return 0;
}

// A fresh interpreter with the standard libraries, confined, with note();
// what is told goes to `told`.
class ScriptFinalisersTest : public testing::Test {
protected:
    ScriptFinalisersTest() : L(luaL_newstate()) {
        luaL_openlibs(L);
        ConfineScriptLibraries(L);
        lua_register(L, "note", Note);
        gNotes.clear();
        previous_ = util::SetReportSink([this](const std::string& m) { told.push_back(m); });
    }
    ~ScriptFinalisersTest() override {
        util::SetReportSink(previous_);
        if (L != nullptr) {
            lua_close(L);
        }
    }

    std::string Run(const std::string& code) {
        if (luaL_loadbuffer(L, code.data(), code.size(), "=gc.lua") != 0 ||
            lua_pcall(L, 0, 0, 0) != 0) {
            std::string text = lua_tostring(L, -1);
            lua_pop(L, 1);
            return text;
        }
        return "";
    }

    bool Told(const std::string& text) const {
        for (const std::string& m : told) {
            if (m.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    lua_State* L;
    std::vector<std::string> told;

private:
    util::ReportSink previous_;
};

// Newest first, as the interpreter's own close runs them; one that never
// returns is stopped by its limit and told, the others still run; one made
// by a finaliser runs in turn; a proxy sharing another's metatable gets the
// same finaliser. Closing the interpreter afterwards runs none of them again.
TEST_F(ScriptFinalisersTest, EachRunsOnceUnderItsLimitBeforeTheClose) {
    ASSERT_EQ(Run(R"(
        local function proxy(name, finaliser)
            local p = newproxy(true)
            getmetatable(p).__gc = finaliser or function() note(name) end
            return p
        end
        keep = {}
        keep.a = proxy("a")
        keep.loop = proxy("loop", function() while true do end end) -- line 9
        keep.b = proxy("b", function()
            note("b")
            keep.c = proxy("c")
        end)
        keep.shared = newproxy(keep.a)
        keep.plain = newproxy(false)
        keep.dropped = proxy("dropped")
        keep.dropped = nil
    )"),
              "");
    const double began = ScriptClockNow();
    RunScriptFinalisers(L, 0.25, 5.0);
    const double took = ScriptClockNow() - began;
    EXPECT_LT(took, 2.0);
    // The unreachable one is finalised first, by the collector.
    const std::string notes = gNotes;
    EXPECT_EQ(notes, "dropped a b a c ");
    EXPECT_TRUE(
        Told("a script finaliser failed at exit: gc.lua:9: stopped: ran longer than the "
             "time limit of 0.25 s"))
        << (told.empty() ? "" : told.front());
    lua_close(L);
    L = nullptr;
    EXPECT_EQ(gNotes, notes);
}

// All finalisers together stay within their bound: past it the rest are not
// run (told once), and the close runs none of them.
TEST_F(ScriptFinalisersTest, TheWholeRunIsBounded) {
    ASSERT_EQ(Run(R"(
        keep = {}
        for i = 1, 40 do
            local p = newproxy(true)
            getmetatable(p).__gc = function() note("x") while true do end end
            keep[i] = p
        end
    )"),
              "");
    const double began = ScriptClockNow();
    RunScriptFinalisers(L, 0.1, 0.5);
    EXPECT_LT(ScriptClockNow() - began, 1.5);
    EXPECT_TRUE(Told("script finalisers at exit took their 0.5 s; the rest were not run"));
    const std::string notes = gNotes;
    EXPECT_LT(notes.size(), 2u * 40u);
    lua_close(L);
    L = nullptr;
    EXPECT_EQ(gNotes, notes);
}

}  // namespace
