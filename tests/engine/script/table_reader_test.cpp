// The reader of script tables on a real interpreter: keyed tables read
// strictly (what it takes, what it refuses and how it says so, alone and in
// lists), and the field readers.
#include "engine/script/table_reader.h"

#include <algorithm>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "support/assert_capture.h"
#include "util/lua_base.h"

namespace {

// Order matters: ReadTable fills its value slots in this order, so slot 0 is x and slot 1 is
// count, and the unknown-key message lists the names in this order. The third field marks a key as
// required: {x = 1} is refused as "count is missing", while label may be left out.
const TableKey kKeys[] = {
    {"x", KeyKind::Number, true},
    {"count", KeyKind::Number, true},
    {"label", KeyKind::Text, false},
};
// Derived from the array size, so adding a key to kKeys updates the count passed to ReadTable
// without further changes.
constexpr int kKeyCount = sizeof kKeys / sizeof kKeys[0];

// Only x is kept; the list test checks that entry i (from 0) has x == i + 1, which shows entries
// come back in list order.
struct Entry {
    double x = 0.0;
};

// Used as the per-entry reader for ReadList, so it takes the entry at the top of the stack. On
// refusal it returns false with `problem` set; the list test expects that text with "entry N: " in
// front, e.g. "entry 2: count is missing".
bool ReadEntry(lua_State* L, Entry& entry, TableProblem& problem) {
    TableValues values;
    // The table must be on top when this is called; lua_gettop gives its absolute position.
    if (!ReadTable(L, lua_gettop(L), kKeys, kKeyCount, values, problem)) {
        return false;
    }
    // Safe to read without checking present[0], because x is required and ReadTable returned true.
    entry.x = values.number[0];
    return true;
}

class TableReaderTest : public testing::Test {
protected:
    TableReaderTest() : L(luaL_newstate()) { luaL_openlibs(L); }
    ~TableReaderTest() override { lua_close(L); }

    void Push(const std::string& expression) {
        // Prefixing "return" lets any expression leave exactly one value. If the chunk fails, the
        // assertion prints the Lua error left on top.
        ASSERT_EQ(luaL_dostring(L, ("return " + expression).c_str()), 0) << lua_tostring(L, -1);
    }

    lua_State* L;
};

TEST_F(TableReaderTest, ReadsKnownKeysRawAndRefusesTheFirstProblem) {
    const struct {
        const char* table;
        const char* problem;  // "" when taken
    } cases[] = {
        {"{x = 1, count = 2, label = 'a'}", ""},
        {"{x = 1, count = 2}", ""},
        {"{x = 1, cout = 2}", "unknown key \"cout\" (did you mean count?)"},
        {"{x = 1, count = 2, zzzzzz = 3}", "unknown key \"zzzzzz\" (the keys are x, count, label)"},
        {"{x = 1, count = 2, 7}", "unexpected entry [1]"},
        {"{x = 1, count = 2, [true] = 1}", "unexpected boolean key"},
        {"{x = '1', count = 2}", "x must be a number, got string"},
        {"{x = 1, count = 2, label = 3}", "label must be a string, got number"},
        {"{x = 1/0, count = 2}", "x must be a finite number, got inf"},
        {"{x = 1}", "count is missing"},
        // A metatable plays no part: the key it would give is missing.
        {"setmetatable({x = 1}, {__index = {count = 2}})", "count is missing"},
    };
    // Each case pushes one value and clears the stack at the end, so `top` is 1 for every case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        Push(c.table);
        const int top = lua_gettop(L);
        TableValues values;
        TableProblem problem;
        // The cases show the reader compares keys raw and stops at the first problem. An unknown
        // key close to a known one gets a suggestion ("cout" gives count); one far from all of
        // them ("zzzzzz") gets the full key list.
        const bool taken = ReadTable(L, top, kKeys, kKeyCount, values, problem);
        EXPECT_EQ(taken, std::string(c.problem).empty());
        EXPECT_STREQ(problem.text, c.problem);
        // The stack height must not change whether the table is taken or refused.
        EXPECT_EQ(lua_gettop(L), top);
        if (taken) {
            // In every accepted case x is 1 and count is given, so both values can be checked with
            // the same constants.
            EXPECT_EQ(values.number[0], 1.0);
            EXPECT_TRUE(values.present[1]);
        }
        lua_settop(L, 0);
    }
}

// The limit of 3 is passed to ReadList: four entries are refused even though each one is empty. A
// string key or a gap before [3] is refused as a list-shape problem before the entries are read.
TEST_F(TableReaderTest, ListsNameTheEntryAtFault) {
    const struct {
        const char* list;
        int count;            // entries read, or -1 when refused
        const char* problem;  // "" when taken
    } cases[] = {
        {"{}", 0, ""},
        {"{{x = 1, count = 1}, {x = 2, count = 1}}", 2, ""},
        {"{{x = 1, count = 1}, {x = 2}}", -1, "entry 2: count is missing"},
        {"{{x = 1, count = 1}, 5}", -1, "entry 2 must be a table, got number"},
        {"{{x = 1, count = 1}, waves = {}}", -1,
         "the list holds the key \"waves\"; entries go in a list, {{...}, {...}}"},
        {"{{x = 1, count = 1}, [3] = {}}", -1, "the list has a gap before entry [3]"},
        {"{{}, {}, {}, {}}", -1, "the list has 4 entries; at most 3 are taken"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        Push(c.list);
        int count = -1;
        TableProblem problem;
        // An empty list is accepted with count 0 and still returns a non-null pointer; only a
        // refusal gives nullptr. `count` starts at -1 so that a failure to set it would show in
        // the comparison.
        const Entry* entries = ReadList<Entry>(L, 1, 3, count, problem, ReadEntry);
        EXPECT_EQ(entries != nullptr, c.count >= 0);
        EXPECT_STREQ(problem.text, c.problem);
        if (entries != nullptr) {
            EXPECT_EQ(count, c.count);
            for (int i = 0; i < count; ++i) {
                EXPECT_EQ(entries[i].x, i + 1.0);
            }
        }
        lua_settop(L, 0);
    }
}

// For each value and kind, the strict flag says what HoldsKind accepts exactly and the lenient
// flag what the field readers would convert. '3' counts as a Number and 3 as Text, but 'x' is
// never a Number. 1 passes as a Boolean only leniently, and Any accepts a function.
TEST_F(TableReaderTest, LenientKindsTakeWhatTheFieldReadersConvert) {
    const struct {
        const char* value;
        KeyKind kind;
        bool strict;
        bool lenient;
    } cases[] = {
        {"3", KeyKind::Number, true, true},      {"'3'", KeyKind::Number, false, true},
        {"'x'", KeyKind::Number, false, false},  {"3", KeyKind::Text, false, true},
        {"'x'", KeyKind::Text, true, true},      {"1", KeyKind::Boolean, false, true},
        {"false", KeyKind::Boolean, true, true}, {"{}", KeyKind::Table, true, true},
        {"'x'", KeyKind::Table, false, false},   {"print", KeyKind::Any, true, true},
    };
    // Index -1 is the pushed value; settop(0) resets the stack for the next case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        Push(c.value);
        EXPECT_EQ(HoldsKind(L, -1, c.kind, false), c.strict);
        EXPECT_EQ(HoldsKind(L, -1, c.kind, true), c.lenient);
        lua_settop(L, 0);
    }
}

}  // namespace

namespace {

// A plain interpreter with the standard libraries; the readers are called from
// C, outside any protected call, as game code calls them.
class LuaTableTest : public testing::Test {
protected:
    // No confinement and no deadline here, so a raised Lua error outside a protected call would
    // abort the process, which is what the fallback tests depend on.
    LuaTableTest() : L(luaL_newstate()) { luaL_openlibs(L); }
    ~LuaTableTest() override { lua_close(L); }

    // Pushes the value of the Lua expression `expression`.
    void Push(const std::string& expression) {
        ASSERT_EQ(luaL_dostring(L, ("return " + expression).c_str()), 0) << lua_tostring(L, -1);
        // Guards the readers' default form, which reads the table on top of the stack.
        ASSERT_EQ(lua_gettop(L) >= 1, true);
    }

    lua_State* L;
};

// With three values on the stack, -1 maps to 3 and -3 maps to 1, and a positive index stays as it
// is. Index 0 is no position, so it raises the "index != 0" check in util/lua_base, which
// AssertCapture records.
TEST_F(LuaTableTest, AbsIndexCountsNegativeIndicesFromTheTop) {
    lua_pushnil(L);
    lua_pushnil(L);
    lua_pushnil(L);
    EXPECT_EQ(util::AbsIndex(L, -1), 3);
    EXPECT_EQ(util::AbsIndex(L, -3), 1);
    EXPECT_EQ(util::AbsIndex(L, 2), 2);
    AssertCapture capture;
    util::AbsIndex(L, 0);
    EXPECT_TRUE(capture.Only("index != 0", "util/lua_base"));
}

// True for true, for nonzero numbers and for the numeric string '1'. False for 0, for 'yes', for
// false, for a table, and for a missing key.
TEST_F(LuaTableTest, BoolFieldTakesBooleansAndNumbers) {
    Push("{ t = true, one = 1, zero = 0, digit = '1', word = 'yes', f = false, tab = {} }");
    const struct {
        const char* key;
        bool expected;
    } cases[] = {{"t", true},     {"one", true}, {"zero", false}, {"digit", true},
                 {"word", false}, {"f", false},  {"tab", false},  {"absent", false}};
    for (const auto& c : cases) {
        EXPECT_EQ(GetBoolField(L, c.key), c.expected) << c.key;
    }
}

// Numeric strings convert like numbers. The expected integers show halves rounding to the even
// neighbour: 17.5 gives 18, 2.5 gives 2, -3.5 gives -4 and '1.5' gives 2, while 24.6 gives 25.
// Anything else gives 0.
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
        EXPECT_EQ(GetIntField(L, c.key), c.asInt) << c.key;
        EXPECT_DOUBLE_EQ(GetNumberField(L, c.key), c.asNumber) << c.key;
    }
}

// Numbers come back as text ("5", "1.5"). The 'a\0b' case shows the length comes from Lua, so
// embedded zeros are kept. Tables, booleans and missing keys give "".
TEST_F(LuaTableTest, StringFieldTakesStringsAndNumbers) {
    Push("{ five = 5, frac = 1.5, text = 'hi there', zero = 'a\\0b', tab = {}, b = true }");
    EXPECT_EQ(GetStringField(L, "five"), "5");
    EXPECT_EQ(GetStringField(L, "frac"), "1.5");
    EXPECT_EQ(GetStringField(L, "text"), "hi there");
    EXPECT_EQ(GetStringField(L, "zero"), std::string("a\0b", 3));
    EXPECT_EQ(GetStringField(L, "tab"), "");
    EXPECT_EQ(GetStringField(L, "b"), "");
    EXPECT_EQ(GetStringField(L, "absent"), "");
}

// GetLightUserdataField returns only light userdata, so it gives nullptr for the io.stdout block.
// GetUserdataField returns the address of either kind, matching lua_touserdata.
TEST_F(LuaTableTest, UserdataFieldsTellLightFromFull) {
    int variable = 0;
    Push("{ full = io.stdout, text = 'x' }");
    lua_pushlightuserdata(L, &variable);
    lua_setfield(L, -2, "light");
    // The full userdata's block address is taken straight from Lua, to compare with what
    // GetUserdataField returns.
    void* const full = [&] {
        lua_getfield(L, -1, "full");
        void* block = lua_touserdata(L, -1);
        lua_pop(L, 1);
        return block;
    }();
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(GetLightUserdataField(L, "light"), &variable);
    EXPECT_EQ(GetLightUserdataField(L, "full"), nullptr);
    EXPECT_EQ(GetLightUserdataField(L, "text"), nullptr);
    EXPECT_EQ(GetUserdataField(L, "light"), &variable);
    EXPECT_EQ(GetUserdataField(L, "full"), full);
    EXPECT_EQ(GetUserdataField(L, "text"), nullptr);
    EXPECT_EQ(GetUserdataField(L, "absent"), nullptr);
}

// `n = nil` in a constructor creates no key, so it reads the same as a missing one. A stored false
// counts as present.
TEST_F(LuaTableTest, HasFieldCountsFalseAsPresentAndNilAsAbsent) {
    Push("{ [1] = false, [3] = 'x', f = false, n = nil }");
    EXPECT_TRUE(HasField(L, "f"));
    EXPECT_FALSE(HasField(L, "n"));
    EXPECT_FALSE(HasField(L, "absent"));
    EXPECT_TRUE(HasField(L, 1));
    EXPECT_FALSE(HasField(L, 2));
    EXPECT_TRUE(HasField(L, 3));
}

// Stack: first table at 1, second at 2, nil at 3. -3 therefore reaches the first table, where '20'
// converts to 20. The second table has no [1], so reading it gives "".
TEST_F(LuaTableTest, IntegerKeysAndTablePositionsReachTheRightTable) {
    Push("{ 10, '20', 30.5, name = 'first' }");
    Push("{ name = 'second' }");
    lua_pushnil(L);  // something above both tables
    EXPECT_EQ(GetIntField(L, 1, 1), 10);
    EXPECT_EQ(GetIntField(L, -3, 2), 20);
    EXPECT_DOUBLE_EQ(GetNumberField(L, 1, 3), 30.5);
    EXPECT_EQ(GetStringField(L, 1, "name"), "first");
    EXPECT_EQ(GetStringField(L, -2, "name"), "second");
    EXPECT_EQ(GetStringField(L, 2, 1), "");
    lua_pop(L, 1);
    // With the nil popped, the forms without a position read the second table, which has no key 1,
    // so the int read gives 0.
    EXPECT_EQ(GetStringField(L, "name"), "second");
    EXPECT_EQ(GetIntField(L, 1), 0);
}

// Present fields are read with no report. Each absent read returns the same fallback as the
// lenient readers and raises a "false" check in engine/table_reader.
TEST_F(LuaTableTest, StrictReadersReportAbsentFields) {
    Push("{ b = true, i = 7, n = 2.5, s = 'x', [1] = 4 }");
    {
        AssertCapture capture;
        EXPECT_TRUE(CheckBoolField(L, "b"));
        EXPECT_EQ(CheckIntField(L, "i"), 7);
        EXPECT_DOUBLE_EQ(CheckNumberField(L, "n"), 2.5);
        EXPECT_EQ(CheckStringField(L, "s"), "x");
        EXPECT_EQ(CheckIntField(L, 1), 4);
        EXPECT_EQ(CheckIntField(L, -1, 1), 4);
        EXPECT_TRUE(capture.Empty());
    }
    const std::function<void()> absentReads[] = {
        [&] { EXPECT_FALSE(CheckBoolField(L, "missing")); },
        [&] { EXPECT_FALSE(CheckBoolField(L, 9)); },
        [&] { EXPECT_EQ(CheckIntField(L, "missing"), 0); },
        [&] { EXPECT_EQ(CheckIntField(L, -1, 9), 0); },
        [&] { EXPECT_DOUBLE_EQ(CheckNumberField(L, "missing"), 0.0); },
        [&] { EXPECT_DOUBLE_EQ(CheckNumberField(L, 9), 0.0); },
        [&] { EXPECT_EQ(CheckStringField(L, "missing"), ""); },
        [&] { EXPECT_EQ(CheckStringField(L, 1, 9), ""); },
    };
    for (const auto& read : absentReads) {
        AssertCapture capture;
        read();
        EXPECT_TRUE(capture.Only("false", "engine/table_reader"));
    }
}

// Every reader and test, with and without a table position, by both key kinds.
std::vector<std::function<void(lua_State*, int)>> AllReaders() {
    using L = lua_State*;
    // Each lambda is called with a table position. The last four ignore it and read the table on
    // top of the stack.
    return {
        [](L s, int at) { HasField(s, at, "k"); },
        [](L s, int at) { HasField(s, at, 1); },
        [](L s, int at) { GetBoolField(s, at, "k"); },
        [](L s, int at) { GetBoolField(s, at, 1); },
        [](L s, int at) { GetIntField(s, at, "k"); },
        [](L s, int at) { GetIntField(s, at, 1); },
        [](L s, int at) { GetNumberField(s, at, "k"); },
        [](L s, int at) { GetNumberField(s, at, 1); },
        [](L s, int at) { GetStringField(s, at, "k"); },
        [](L s, int at) { GetStringField(s, at, 1); },
        [](L s, int at) { GetLightUserdataField(s, at, "k"); },
        [](L s, int at) { GetUserdataField(s, at, "k"); },
        [](L s, int at) { CheckBoolField(s, at, "k"); },
        [](L s, int at) { CheckIntField(s, at, 1); },
        [](L s, int at) { CheckNumberField(s, at, "k"); },
        [](L s, int at) { CheckStringField(s, at, 1); },
        [](L s, int) { GetIntField(s, "k"); },
        [](L s, int) { GetStringField(s, 1); },
        [](L s, int) { CheckStringField(s, "k"); },
        [](L s, int) { HasField(s, 2); },
    };
}

// Stack: table at 1, the integer 99 at 2, second table at 3. So -3 reaches the first table, and
// both 3 and -1 reach the second.
TEST_F(LuaTableTest, ReadersLeaveTheStackAsFound) {
    Push("{ k = 'v', 12, 'two', nested = { 1 } }");
    lua_pushinteger(L, 99);
    Push("{ k = 5, 'one' }");
    AssertCapture capture;  // strict readers of absent fields report
    for (const int at : {1, -1, -3, 3}) {
        for (const auto& read : AllReaders()) {
            const int height = lua_gettop(L);
            read(L, at);
            EXPECT_EQ(lua_gettop(L), height) << "position " << at;
        }
    }
}

// After settop(0) the value is the only thing on the stack, so positions 1 and -1 are the same
// value. Each of the five reads adds exactly one report.
TEST_F(LuaTableTest, AReaderGivenNoTableReportsAndReturnsTheFallback) {
    // Each of these, indexed from C outside a protected call, would abort the
    // process; the readers must not look inside.
    for (const char* value : {"5", "nil", "'text'", "true", "print", "io.stdout"}) {
        Push(value);
        const int height = lua_gettop(L);
        {
            AssertCapture capture;
            EXPECT_EQ(GetIntField(L, -1, "k"), 0) << value;
            EXPECT_EQ(GetStringField(L, 1), "") << value;
            EXPECT_FALSE(GetBoolField(L, "k")) << value;
            EXPECT_EQ(GetUserdataField(L, "k"), nullptr) << value;
            EXPECT_FALSE(HasField(L, 1)) << value;
            EXPECT_EQ(capture.Reports().size(), 5u);
            for (const auto& report : capture.Reports()) {
                EXPECT_EQ(report, (AssertCapture::Report{"lua_istable(L, tableIndex)",
                                                         "engine/table_reader"}));
            }
        }
        // Every reader in AllReaders must also refuse this value without touching the stack.
        for (const auto& read : AllReaders()) {
            AssertCapture capture;
            read(L, -1);
            EXPECT_TRUE(capture.Has("lua_istable(L, tableIndex)", "engine/table_reader"));
            EXPECT_EQ(lua_gettop(L), height);
        }
        lua_settop(L, 0);
    }
}

// With one value on the stack, positions 2, 7, -2 and -50 all miss it and give a single
// table-check report each.
TEST_F(LuaTableTest, PositionsOutsideTheStackCountAsNoTable) {
    Push("{ k = 1 }");
    for (const int at : {2, 7, -2, -50}) {
        AssertCapture capture;
        EXPECT_EQ(GetIntField(L, at, "k"), 0) << at;
        EXPECT_TRUE(capture.Only("lua_istable(L, tableIndex)", "engine/table_reader")) << at;
    }
    // Position 0 fails twice: once in AbsIndex, then in the table check, because the position it
    // yields is not a table.
    AssertCapture capture;
    EXPECT_EQ(GetIntField(L, 0, "k"), 0);
    EXPECT_TRUE(capture.Has("index != 0", "util/lua_base"));
    EXPECT_TRUE(capture.Has("lua_istable(L, tableIndex)", "engine/table_reader"));
    EXPECT_EQ(lua_gettop(L), 1);
}

// Unlike ReadTable, which reads raw, these readers go through __index, so keys from the metatable
// are found.
TEST_F(LuaTableTest, MetatablesTakePartAndTheirErrorsAreContained) {
    Push("setmetatable({}, { __index = { x = 7, [2] = 'two' } })");
    EXPECT_EQ(GetIntField(L, "x"), 7);
    EXPECT_EQ(GetStringField(L, 2), "two");
    EXPECT_TRUE(HasField(L, "x"));
    lua_pop(L, 1);

    // An __index that raises: called from C outside a protected call, the
    // error would abort the process.
    Push("setmetatable({ own = 3 }, { __index = function() error('boom') end })");
    // The raised error is printed to stderr and the read gives its fallback. The table's own keys
    // are still read normally afterwards.
    testing::internal::CaptureStderr();
    EXPECT_EQ(GetIntField(L, "x"), 0);
    EXPECT_FALSE(HasField(L, 1));
    EXPECT_EQ(GetIntField(L, "own"), 3);
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("boom"), std::string::npos) << errors;
    EXPECT_EQ(lua_gettop(L), 1);
}

// The one protected lookup under the readers, on a table and on the table of
// globals (pseudo-index), names the failing read as its caller asks.
TEST_F(LuaTableTest, ProtectedLookupNamesTheFailingReadAndGivesNil) {
    // The erroring __index on the globals covers the pseudo-index path; 'plain' is a real global,
    // so it never reaches __index.
    ASSERT_EQ(luaL_dostring(L,
                            "plain = 5\n"
                            "setmetatable(_G, { __index = function(_, key)\n"
                            "  if key == 'bad' then error('no ' .. key) end end })"),
              0);
    const int top = lua_gettop(L);
    // The same lookups run on the pseudo-index and on a stack copy of the globals. For the copy,
    // the pushed key sits above it, so the table is at -2.
    for (const int table : {LUA_GLOBALSINDEX, -1}) {
        SCOPED_TRACE(table);
        if (table == -1) {
            lua_pushvalue(L, LUA_GLOBALSINDEX);
        }
        lua_pushstring(L, "plain");
        // The key pushed just before is replaced by the value, so one pop after each lookup
        // restores the stack.
        GetTableProtected(L, table == -1 ? -2 : table, "reading plain");
        EXPECT_EQ(lua_tonumber(L, -1), 5);
        lua_pop(L, 1);
        testing::internal::CaptureStderr();
        lua_pushstring(L, "bad");
        const std::string what = "reading bad from table " + std::to_string(table);
        GetTableProtected(L, table == -1 ? -2 : table, what.c_str());
        EXPECT_TRUE(lua_isnil(L, -1));
        lua_pop(L, 1);
        const std::string errors = testing::internal::GetCapturedStderr();
        // The failure is reported as the caller's description followed by " failed: " and the Lua
        // error, and the result is nil.
        EXPECT_NE(errors.find(what + " failed: "), std::string::npos) << errors;
        EXPECT_NE(errors.find("no bad"), std::string::npos) << errors;
        lua_settop(L, top);
    }
}

// Each line shows key type, " - ", value type, and a nested table's entries are indented four more
// spaces. The base indent is two spaces for each stack slot below the table: with the table at
// position 4, 3 × 2 gives 6 spaces.
TEST_F(LuaTableTest, DumpTablePrintsTypesIndentedByStackLevel) {
    Push("{ { x = 'a' }, 5 }");
    testing::internal::CaptureStdout();
    EXPECT_EQ(DumpTable(L), 1);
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
    DumpTable(L);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "      number - table\n"
              "          string - string\n"
              "      number - number\n");
    EXPECT_EQ(lua_gettop(L), 4);
}

// t[2] points back to t, so it is listed but not entered. t[3] is entered, but its `back` entry is
// not, which keeps the output at four lines.
TEST_F(LuaTableTest, DumpTableEndsOnCyclesAndDeepNesting) {
    Push("(function() local t = { 1 }; t[2] = t; t[3] = { back = t }; return t end)()");
    testing::internal::CaptureStdout();
    DumpTable(L);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "number - number\n"
              "number - table\n"
              "number - table\n"
              "    string - table\n");
    lua_settop(L, 0);

    // 300 nested wrappers, each holding one entry, give exactly 300 lines, so nesting that deep is
    // printed in full and the printing still ends.
    Push("(function() local t = {}; for i = 1, 300 do t = { t } end; return t end)()");
    testing::internal::CaptureStdout();
    DumpTable(L);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 300);
    EXPECT_EQ(lua_gettop(L), 1);
}

// An empty stack and a number on top each give no output and one table-check report. The number
// pushed for the second call stays on the stack.
TEST_F(LuaTableTest, DumpTableWithoutATableReports) {
    AssertCapture capture;
    testing::internal::CaptureStdout();
    DumpTable(L);
    lua_pushinteger(L, 3);
    DumpTable(L);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(capture.Reports().size(), 2u);
    EXPECT_TRUE(capture.Has("lua_istable(L, -1)", "engine/table_reader"));
    EXPECT_EQ(lua_gettop(L), 1);
}

}  // namespace
