/*
 * Checks that ReadColor and ReadVector2f copy numbers from the Lua table on top of the stack into
 * a value the caller already holds, and leave the stack as it was. Each case pushes a table built
 * from a Lua expression, reads it into a preset value and compares the result. Components the
 * table lacks keep their preset value. A non-table on top leaves the value alone and reports the
 * failed check lua_istable(L, -1).
 */
#include "engine/script/util_lua.h"

#include <string>

#include <gtest/gtest.h>

#include "support/assert_capture.h"

namespace {

class UtilLuaTest : public testing::Test {
protected:
    // Each test gets a fresh state with the standard libraries, which the io.stdout case needs,
    // and the destructor closes it.
    UtilLuaTest() : L(luaL_newstate()) { luaL_openlibs(L); }
    ~UtilLuaTest() override { lua_close(L); }

    void Push(const std::string& expression) {
        // The expression runs as a returned chunk, so its one value stays on top of the stack; on
        // failure the error text on top is printed with the assertion.
        ASSERT_EQ(luaL_dostring(L, ("return " + expression).c_str()), 0) << lua_tostring(L, -1);
    }

    lua_State* L;
};

TEST_F(UtilLuaTest, ReadColorTakesPositionalThenNamedComponents) {
    // In the expected colours, entries 1 to 4 fill r, g, b and a, and named keys win over them.
    // Values wrap modulo 256 (300 to 44, -1 to 255, 256 to 0), and halves go to the even neighbour
    // (12.5 to 12, 13.5 to 14). Numeric strings convert, and other values read as 0.
    const struct {
        const char* table;
        sf::Color start;
        sf::Color expected;
    } cases[] = {
        {"{ 10, 20, 30 }", sf::Color::White, sf::Color(10, 20, 30, 255)},
        {"{ 255, 0, 0, r = 7 }", sf::Color(1, 2, 3, 4), sf::Color(7, 0, 0, 4)},
        {"{ 300 }", sf::Color::Black, sf::Color(44, 0, 0, 255)},
        {"{ -1, 256, 12.5, 13.5 }", sf::Color::White, sf::Color(255, 0, 12, 14)},
        {"{ g = 9, a = '128' }", sf::Color(1, 2, 3, 4), sf::Color(1, 9, 3, 128)},
        {"{ 'red', {} }", sf::Color(1, 2, 3, 4), sf::Color(0, 0, 3, 4)},
        {"{}", sf::Color(1, 2, 3, 4), sf::Color(1, 2, 3, 4)},
    };
    for (const auto& c : cases) {
        Push(c.table);
        sf::Color color = c.start;
        ReadColor(L, color);
        EXPECT_EQ(color, c.expected) << c.table;
        EXPECT_EQ(lua_gettop(L), 1) << c.table;
        lua_settop(L, 0);
    }
}

TEST_F(UtilLuaTest, ReadVector2fKeepsAbsentComponents) {
    // Only indices 1 and 2 are read: x and y keys are ignored, and a missing index keeps the
    // preset 4 or 5.
    const struct {
        const char* table;
        sf::Vector2f expected;
    } cases[] = {
        {"{ 1.5 }", {1.5f, 5.0f}},
        {"{ 1.5, -2 }", {1.5f, -2.0f}},
        {"{ [2] = '3.25' }", {4.0f, 3.25f}},
        {"{ x = 9, y = 9 }", {4.0f, 5.0f}},
    };
    for (const auto& c : cases) {
        Push(c.table);
        sf::Vector2f vec(4.0f, 5.0f);
        ReadVector2f(L, vec);
        EXPECT_EQ(vec, c.expected) << c.table;
        EXPECT_EQ(lua_gettop(L), 1) << c.table;
        lua_settop(L, 0);
    }
}

TEST_F(UtilLuaTest, WithoutATableOnTopTheValueStaysAndIsReported) {
    {
        AssertCapture capture;
        sf::Color color(1, 2, 3, 4);
        sf::Vector2f vec(4.0f, 5.0f);
        ReadColor(L, color);  // empty stack
        ReadVector2f(L, vec);
        EXPECT_EQ(color, sf::Color(1, 2, 3, 4));
        EXPECT_EQ(vec, sf::Vector2f(4.0f, 5.0f));
        EXPECT_EQ(capture.Reports().size(), 2u);
        EXPECT_TRUE(capture.Has("lua_istable(L, -1)", "engine/util_lua"));
    }
    // These cover a number, a string, nil and a userdata.
    for (const char* value : {"7", "'text'", "nil", "io.stdout"}) {
        Push(value);
        AssertCapture capture;
        sf::Color color(1, 2, 3, 4);
        sf::Vector2f vec(4.0f, 5.0f);
        ReadColor(L, color);
        ReadVector2f(L, vec);
        EXPECT_EQ(color, sf::Color(1, 2, 3, 4)) << value;
        EXPECT_EQ(vec, sf::Vector2f(4.0f, 5.0f)) << value;
        EXPECT_EQ(capture.Reports().size(), 2u) << value;
        EXPECT_TRUE(capture.Has("lua_istable(L, -1)", "engine/util_lua")) << value;
        EXPECT_EQ(lua_gettop(L), 1);
        lua_settop(L, 0);
    }
}

}  // namespace
