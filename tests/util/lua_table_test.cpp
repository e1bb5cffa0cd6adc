/*
 * Tests the Lua table readers, called straight from C with no protected call around them, on a
 * fresh interpreter for each test. Each reader looks up a field by string or integer key in the
 * table at a given stack position, or at the top when no position is given. It converts the value,
 * or returns false, 0, an empty string or null when the field is absent or of another type. The
 * Check variants also raise a report when the field is absent. Every reader must keep the stack
 * height and report a non-table instead of indexing it.
 */
#include "util/lua_table.h"

#include <algorithm>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "support/assert_capture.h"
#include "util/lua_base.h"

namespace {

// A plain interpreter with the standard libraries; the readers are called from
// C, outside any protected call, as game code calls them.
class LuaTableTest : public testing::Test {
protected:
    LuaTableTest() : L(luaL_newstate()) { luaL_openlibs(L); }
    ~LuaTableTest() override { lua_close(L); }

    // Pushes the value of the Lua expression `expression`.
    void Push(const std::string& expression) {
        // luaL_dostring runs the chunk and leaves its return value on the stack, so each Push adds
        // one value; on failure the error message on top is shown.
        ASSERT_EQ(luaL_dostring(L, ("return " + expression).c_str()), 0) << lua_tostring(L, -1);
        ASSERT_EQ(lua_gettop(L) >= 1, true);
    }

    lua_State* L;
};

TEST_F(LuaTableTest, AbsIndexCountsNegativeIndicesFromTheTop) {
    lua_pushnil(L);
    lua_pushnil(L);
    lua_pushnil(L);
    // Three values are on the stack, so -1 is position 3 and -3 is position 1, while a positive
    // index comes back unchanged.
    EXPECT_EQ(util::AbsIndex(L, -1), 3);
    EXPECT_EQ(util::AbsIndex(L, -3), 1);
    EXPECT_EQ(util::AbsIndex(L, 2), 2);
    AssertCapture capture;
    // Zero names no stack slot, so AbsIndex reports it.
    util::AbsIndex(L, 0);
    EXPECT_TRUE(capture.Only("index != 0", "util/lua_base"));
}

TEST_F(LuaTableTest, BoolFieldTakesBooleansAndNumbers) {
    // Numbers read true only when nonzero; the string '1' converts as a number and reads true,
    // while 'yes' does not convert and reads false, as does a table.
    Push("{ t = true, one = 1, zero = 0, digit = '1', word = 'yes', f = false, tab = {} }");
    const struct {
        const char* key;
        bool expected;
    } cases[] = {{"t", true},     {"one", true}, {"zero", false}, {"digit", true},
                 {"word", false}, {"f", false},  {"tab", false},  {"absent", false}};
    for (const auto& c : cases) {
        EXPECT_EQ(util::GetBoolField(L, c.key), c.expected) << c.key;
    }
}

TEST_F(LuaTableTest, NumberFieldsConvertNumbersAndNumericStrings) {
    Push(
        "{ digits = '12', letters = 'ab', up = 24.6, tie = 17.5, tie2 = 2.5, neg = -3.5, "
        "half = '1.5', tab = {} }");
    const struct {
        const char* key;
        int asInt;
        double asNumber;
    } cases[] = {
        {"digits", 12, 12.0}, {"letters", 0, 0.0}, {"up", 25, 24.6},
        {"tie", 18, 17.5},    {"tie2", 2, 2.5},    {"neg", -4, -3.5},
        {"half", 2, 1.5},     {"tab", 0, 0.0},     {"absent", 0, 0.0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(util::GetIntField(L, c.key), c.asInt) << c.key;
        EXPECT_DOUBLE_EQ(util::GetNumberField(L, c.key), c.asNumber) << c.key;
    }
}

TEST_F(LuaTableTest, StringFieldTakesStringsAndNumbers) {
    // The value with an embedded zero byte checks that the full length is kept, not cut at the
    // zero; booleans and tables read as empty.
    Push("{ five = 5, frac = 1.5, text = 'hi there', zero = 'a\\0b', tab = {}, b = true }");
    EXPECT_EQ(util::GetStringField(L, "five"), "5");
    EXPECT_EQ(util::GetStringField(L, "frac"), "1.5");
    EXPECT_EQ(util::GetStringField(L, "text"), "hi there");
    EXPECT_EQ(util::GetStringField(L, "zero"), std::string("a\0b", 3));
    EXPECT_EQ(util::GetStringField(L, "tab"), "");
    EXPECT_EQ(util::GetStringField(L, "b"), "");
    EXPECT_EQ(util::GetStringField(L, "absent"), "");
}

TEST_F(LuaTableTest, UserdataFieldsTellLightFromFull) {
    int variable = 0;
    Push("{ full = io.stdout, text = 'x' }");
    lua_pushlightuserdata(L, &variable);
    lua_setfield(L, -2, "light");
    // io.stdout is a full userdata; the lambda fetches its block address for comparison and pops
    // it, leaving the table on top.
    void* const full = [&] {
        lua_getfield(L, -1, "full");
        void* block = lua_touserdata(L, -1);
        lua_pop(L, 1);
        return block;
    }();
    ASSERT_NE(full, nullptr);
    // GetLightUserdataField accepts only light userdata, while GetUserdataField returns the
    // address for either kind.
    EXPECT_EQ(util::GetLightUserdataField(L, "light"), &variable);
    EXPECT_EQ(util::GetLightUserdataField(L, "full"), nullptr);
    EXPECT_EQ(util::GetLightUserdataField(L, "text"), nullptr);
    EXPECT_EQ(util::GetUserdataField(L, "light"), &variable);
    EXPECT_EQ(util::GetUserdataField(L, "full"), full);
    EXPECT_EQ(util::GetUserdataField(L, "text"), nullptr);
    EXPECT_EQ(util::GetUserdataField(L, "absent"), nullptr);
}

TEST_F(LuaTableTest, HasFieldCountsFalseAsPresentAndNilAsAbsent) {
    // A field holding false counts as present, while n = nil never enters the table at all.
    Push("{ [1] = false, [3] = 'x', f = false, n = nil }");
    EXPECT_TRUE(util::HasField(L, "f"));
    EXPECT_FALSE(util::HasField(L, "n"));
    EXPECT_FALSE(util::HasField(L, "absent"));
    EXPECT_TRUE(util::HasField(L, 1));
    EXPECT_FALSE(util::HasField(L, 2));
    EXPECT_TRUE(util::HasField(L, 3));
}

TEST_F(LuaTableTest, IntegerKeysAndTablePositionsReachTheRightTable) {
    Push("{ 10, '20', 30.5, name = 'first' }");
    Push("{ name = 'second' }");
    // With the nil on top, the two tables sit at positions 1 and 2, that is -3 and -2.
    lua_pushnil(L);  // something above both tables
    // In the three-argument form the second argument is the table position and the third the key;
    // the string '20' converts to 20.
    EXPECT_EQ(util::GetIntField(L, 1, 1), 10);
    EXPECT_EQ(util::GetIntField(L, -3, 2), 20);
    EXPECT_DOUBLE_EQ(util::GetNumberField(L, 1, 3), 30.5);
    EXPECT_EQ(util::GetStringField(L, 1, "name"), "first");
    EXPECT_EQ(util::GetStringField(L, -2, "name"), "second");
    // Position 2 is the second table, which has no integer key 1.
    EXPECT_EQ(util::GetStringField(L, 2, 1), "");
    lua_pop(L, 1);
    EXPECT_EQ(util::GetStringField(L, "name"), "second");
    // After the pop the second table is on top, and reads without a position use the top.
    EXPECT_EQ(util::GetIntField(L, 1), 0);
}

TEST_F(LuaTableTest, StrictReadersReportAbsentFields) {
    Push("{ b = true, i = 7, n = 2.5, s = 'x', [1] = 4 }");
    {
        AssertCapture capture;
        EXPECT_TRUE(util::CheckBoolField(L, "b"));
        EXPECT_EQ(util::CheckIntField(L, "i"), 7);
        EXPECT_DOUBLE_EQ(util::CheckNumberField(L, "n"), 2.5);
        EXPECT_EQ(util::CheckStringField(L, "s"), "x");
        EXPECT_EQ(util::CheckIntField(L, 1), 4);
        // Position -1 and the default position name the same table here, the only value on the
        // stack.
        EXPECT_EQ(util::CheckIntField(L, -1, 1), 4);
        EXPECT_TRUE(capture.Empty());
    }
    const std::function<void()> absentReads[] = {
        [&] { EXPECT_FALSE(util::CheckBoolField(L, "missing")); },
        [&] { EXPECT_FALSE(util::CheckBoolField(L, 9)); },
        [&] { EXPECT_EQ(util::CheckIntField(L, "missing"), 0); },
        [&] { EXPECT_EQ(util::CheckIntField(L, -1, 9), 0); },
        [&] { EXPECT_DOUBLE_EQ(util::CheckNumberField(L, "missing"), 0.0); },
        [&] { EXPECT_DOUBLE_EQ(util::CheckNumberField(L, 9), 0.0); },
        [&] { EXPECT_EQ(util::CheckStringField(L, "missing"), ""); },
        [&] { EXPECT_EQ(util::CheckStringField(L, 1, 9), ""); },
    };
    for (const auto& read : absentReads) {
        AssertCapture capture;
        read();
        // Each strict read of an absent key raises the same report, an unconditional false from
        // the table module.
        EXPECT_TRUE(capture.Only("false", "util/lua_table"));
    }
}

// Every reader and test, with and without a table position, by both key kinds.
std::vector<std::function<void(lua_State*, int)>> AllReaders() {
    using L = lua_State*;
    // Each entry takes the state and a table position; the last four use the form without a
    // position and ignore it, reading the top.
    return {
        [](L s, int at) { util::HasField(s, at, "k"); },
        [](L s, int at) { util::HasField(s, at, 1); },
        [](L s, int at) { util::GetBoolField(s, at, "k"); },
        [](L s, int at) { util::GetBoolField(s, at, 1); },
        [](L s, int at) { util::GetIntField(s, at, "k"); },
        [](L s, int at) { util::GetIntField(s, at, 1); },
        [](L s, int at) { util::GetNumberField(s, at, "k"); },
        [](L s, int at) { util::GetNumberField(s, at, 1); },
        [](L s, int at) { util::GetStringField(s, at, "k"); },
        [](L s, int at) { util::GetStringField(s, at, 1); },
        [](L s, int at) { util::GetLightUserdataField(s, at, "k"); },
        [](L s, int at) { util::GetUserdataField(s, at, "k"); },
        [](L s, int at) { util::CheckBoolField(s, at, "k"); },
        [](L s, int at) { util::CheckIntField(s, at, 1); },
        [](L s, int at) { util::CheckNumberField(s, at, "k"); },
        [](L s, int at) { util::CheckStringField(s, at, 1); },
        [](L s, int) { util::GetIntField(s, "k"); },
        [](L s, int) { util::GetStringField(s, 1); },
        [](L s, int) { util::CheckStringField(s, "k"); },
        [](L s, int) { util::HasField(s, 2); },
    };
}

TEST_F(LuaTableTest, ReadersLeaveTheStackAsFound) {
    Push("{ k = 'v', 12, 'two', nested = { 1 } }");
    lua_pushinteger(L, 99);
    Push("{ k = 5, 'one' }");
    // The capture collects the reports the strict readers raise for keys these tables lack.
    AssertCapture capture;  // strict readers of absent fields report
    // Positions 3 and -1 name the top table, and 1 and -3 the bottom one, with the integer 99
    // between them.
    for (const int at : {1, -1, -3, 3}) {
        for (const auto& read : AllReaders()) {
            const int height = lua_gettop(L);
            read(L, at);
            EXPECT_EQ(lua_gettop(L), height) << "position " << at;
        }
    }
}

TEST_F(LuaTableTest, AReaderGivenNoTableReportsAndReturnsTheFallback) {
    // Each of these, indexed from C outside a protected call, would abort the
    // process; the readers must not look inside.
    for (const char* value : {"5", "nil", "'text'", "true", "print", "io.stdout"}) {
        // Each value stands alone on the stack, so both position 1 and -1 name it.
        Push(value);
        const int height = lua_gettop(L);
        {
            AssertCapture capture;
            EXPECT_EQ(util::GetIntField(L, -1, "k"), 0) << value;
            EXPECT_EQ(util::GetStringField(L, 1), "") << value;
            EXPECT_FALSE(util::GetBoolField(L, "k")) << value;
            EXPECT_EQ(util::GetUserdataField(L, "k"), nullptr) << value;
            EXPECT_FALSE(util::HasField(L, 1)) << value;
            // Five reads above, five reports, each naming the same istable check.
            EXPECT_EQ(capture.Reports().size(), 5u);
            for (const auto& report : capture.Reports()) {
                EXPECT_EQ(report,
                          (AssertCapture::Report{"lua_istable(L, tableIndex)", "util/lua_table"}));
            }
        }
        for (const auto& read : AllReaders()) {
            AssertCapture capture;
            read(L, -1);
            EXPECT_TRUE(capture.Has("lua_istable(L, tableIndex)", "util/lua_table"));
            EXPECT_EQ(lua_gettop(L), height);
        }
        // Clearing the stack leaves the next value alone at position 1 again.
        lua_settop(L, 0);
    }
}

TEST_F(LuaTableTest, PositionsOutsideTheStackCountAsNoTable) {
    Push("{ k = 1 }");
    // 2 and 7 lie above the one-value stack and -2 and -50 below it, so none of them names a
    // table.
    for (const int at : {2, 7, -2, -50}) {
        AssertCapture capture;
        EXPECT_EQ(util::GetIntField(L, at, "k"), 0) << at;
        EXPECT_TRUE(capture.Only("lua_istable(L, tableIndex)", "util/lua_table")) << at;
    }
    AssertCapture capture;
    // Position 0 fails the AbsIndex check and then the table check, yet the single table stays on
    // the stack.
    EXPECT_EQ(util::GetIntField(L, 0, "k"), 0);
    EXPECT_TRUE(capture.Has("index != 0", "util/lua_base"));
    EXPECT_TRUE(capture.Has("lua_istable(L, tableIndex)", "util/lua_table"));
    EXPECT_EQ(lua_gettop(L), 1);
}

TEST_F(LuaTableTest, MetatablesTakePartAndTheirErrorsAreContained) {
    Push("setmetatable({}, { __index = { x = 7, [2] = 'two' } })");
    // Lookups go through metatables, so __index supplies x and key 2 to a table that holds
    // neither.
    EXPECT_EQ(util::GetIntField(L, "x"), 7);
    EXPECT_EQ(util::GetStringField(L, 2), "two");
    EXPECT_TRUE(util::HasField(L, "x"));
    lua_pop(L, 1);

    // An __index that raises: called from C outside a protected call, the
    // error would abort the process.
    Push("setmetatable({ own = 3 }, { __index = function() error('boom') end })");
    // The raising __index leaves its message on standard error; the read returns its fallback and
    // the stack keeps its height.
    testing::internal::CaptureStderr();
    EXPECT_EQ(util::GetIntField(L, "x"), 0);
    EXPECT_FALSE(util::HasField(L, 1));
    // A field the table holds itself never reaches __index, so it reads normally.
    EXPECT_EQ(util::GetIntField(L, "own"), 3);
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("boom"), std::string::npos) << errors;
    EXPECT_EQ(lua_gettop(L), 1);
}

// The one protected lookup under the readers, on a table and on the table of
// globals (pseudo-index), names the failing read as its caller asks.
TEST_F(LuaTableTest, ProtectedLookupNamesTheFailingReadAndGivesNil) {
    ASSERT_EQ(luaL_dostring(L,
                            "plain = 5\n"
                            "setmetatable(_G, { __index = function(_, key)\n"
                            "  if key == 'bad' then error('no ' .. key) end end })"),
              0);
    // top records the height so each pass can restore it after pushing copies and results.
    const int top = lua_gettop(L);
    for (const int table : {LUA_GLOBALSINDEX, -1}) {
        SCOPED_TRACE(table);
        if (table == -1) {
            // In the second pass a copy of the globals table goes on the stack; once the key is
            // pushed it sits at -2.
            lua_pushvalue(L, LUA_GLOBALSINDEX);
        }
        lua_pushstring(L, "plain");
        // The key is on top when GetTableProtected runs, and its result is read from -1.
        util::GetTableProtected(L, table == -1 ? -2 : table, "reading plain");
        EXPECT_EQ(lua_tonumber(L, -1), 5);
        lua_pop(L, 1);
        testing::internal::CaptureStderr();
        lua_pushstring(L, "bad");
        // The description passed in is echoed before " failed: " in the error text, followed by
        // the Lua error itself.
        const std::string what = "reading bad from table " + std::to_string(table);
        util::GetTableProtected(L, table == -1 ? -2 : table, what.c_str());
        EXPECT_TRUE(lua_isnil(L, -1));
        lua_pop(L, 1);
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_NE(errors.find(what + " failed: "), std::string::npos) << errors;
        EXPECT_NE(errors.find("no bad"), std::string::npos) << errors;
        lua_settop(L, top);
    }
}

TEST_F(LuaTableTest, DumpTablePrintsTypesIndentedByStackLevel) {
    Push("{ { x = 'a' }, 5 }");
    testing::internal::CaptureStdout();
    // DumpTable returns 1 here; each line gives the key type, then the value type, and a nested
    // table's entries are indented four spaces further.
    EXPECT_EQ(util::DumpTable(L), 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "number - table\n"
              "    string - string\n"
              "number - number\n");
    EXPECT_EQ(lua_gettop(L), 1);

    // The same table two places higher: every line two pairs of spaces deeper.
    lua_pushnil(L);
    lua_pushnil(L);
    lua_pushvalue(L, 1);
    testing::internal::CaptureStdout();
    // At position 4 every line gains six spaces, two for each position above the first.
    util::DumpTable(L);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "      number - table\n"
              "          string - string\n"
              "      number - number\n");
    EXPECT_EQ(lua_gettop(L), 4);
}

TEST_F(LuaTableTest, DumpTableEndsOnCyclesAndDeepNesting) {
    // t[2] refers back to t and so does t[3].back; a table already being printed is listed but not
    // entered again.
    Push("(function() local t = { 1 }; t[2] = t; t[3] = { back = t }; return t end)()");
    testing::internal::CaptureStdout();
    util::DumpTable(L);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "number - number\n"
              "number - table\n"
              "number - table\n"
              "    string - table\n");
    lua_settop(L, 0);

    // 300 levels of nesting print exactly 300 lines, one entry per level, since the innermost
    // table is empty.
    Push("(function() local t = {}; for i = 1, 300 do t = { t } end; return t end)()");
    testing::internal::CaptureStdout();
    util::DumpTable(L);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 300);
    EXPECT_EQ(lua_gettop(L), 1);
}

TEST_F(LuaTableTest, DumpTableWithoutATableReports) {
    AssertCapture capture;
    testing::internal::CaptureStdout();
    // An empty stack and a number on top both fail the check and print nothing.
    util::DumpTable(L);
    lua_pushinteger(L, 3);
    util::DumpTable(L);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(capture.Reports().size(), 2u);
    EXPECT_TRUE(capture.Has("lua_istable(L, -1)", "util/lua_table"));
    EXPECT_EQ(lua_gettop(L), 1);
}

}  // namespace
