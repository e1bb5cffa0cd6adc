// The strict reader of keyed script tables on a real interpreter: what it
// takes, what it refuses and how it says so, alone and in lists.
#include "engine/script/table_reader.h"

#include <string>

#include <gtest/gtest.h>

namespace {

const TableKey kKeys[] = {
    {"x", KeyKind::Number, true},
    {"count", KeyKind::Number, true},
    {"label", KeyKind::Text, false},
};
constexpr int kKeyCount = sizeof kKeys / sizeof kKeys[0];

struct Entry {
    double x = 0.0;
};

bool ReadEntry(lua_State* L, Entry& entry, TableProblem& problem) {
    TableValues values;
    if (!ReadTable(L, lua_gettop(L), kKeys, kKeyCount, values, problem)) {
        return false;
    }
    entry.x = values.number[0];
    return true;
}

class TableReaderTest : public testing::Test {
protected:
    TableReaderTest() : L(luaL_newstate()) { luaL_openlibs(L); }
    ~TableReaderTest() override { lua_close(L); }

    void Push(const std::string& expression) {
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
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        Push(c.table);
        const int top = lua_gettop(L);
        TableValues values;
        TableProblem problem;
        const bool taken = ReadTable(L, top, kKeys, kKeyCount, values, problem);
        EXPECT_EQ(taken, std::string(c.problem).empty());
        EXPECT_STREQ(problem.text, c.problem);
        EXPECT_EQ(lua_gettop(L), top);
        if (taken) {
            EXPECT_EQ(values.number[0], 1.0);
            EXPECT_TRUE(values.present[1]);
        }
        lua_settop(L, 0);
    }
}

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
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        Push(c.value);
        EXPECT_EQ(HoldsKind(L, -1, c.kind, false), c.strict);
        EXPECT_EQ(HoldsKind(L, -1, c.kind, true), c.lenient);
        lua_settop(L, 0);
    }
}

}  // namespace
