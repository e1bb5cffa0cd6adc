// Lua's math.random in a new interpreter starts from a seed drawn from the
// game's random source: another seed of the game gives other numbers, the
// same seed the same ones, and math.randomseed still decides afterwards.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/interpreter/script_mgr.h"
#include "util/random.h"

namespace {

// The first `count` numbers of math.random(1000000) in a fresh interpreter
// with the whole script surface, after running `before`.
std::vector<double> FirstNumbers(int count, const std::string& before = "") {
    lua_State* L = luaL_newstate();
    EXPECT_NE(L, nullptr);
    OpenScriptSurface(L);
    EXPECT_EQ(luaL_dostring(L, before.c_str()), 0);
    std::vector<double> numbers;
    for (int i = 0; i < count; ++i) {
        EXPECT_EQ(luaL_dostring(L, "return math.random(1000000)"), 0);
        numbers.push_back(lua_tonumber(L, -1));
        lua_pop(L, 1);
    }
    lua_close(L);
    return numbers;
}

TEST(ScriptRandom, SeededFromTheGamesRandomSource) {
    util::SeedRandom(1u);
    const std::vector<double> one = FirstNumbers(5);
    util::SeedRandom(2u);
    const std::vector<double> two = FirstNumbers(5);
    util::SeedRandom(1u);
    EXPECT_EQ(FirstNumbers(5), one) << "the same seed of the game gives the same numbers";
    EXPECT_NE(one, two) << "another seed of the game gives other numbers";
    // Seeding does not draw from the game's generator: its own numbers stay
    // what the seed makes them.
    util::SeedRandom(1u);
    const float gameFirst = util::Random(0.0f, 1.0f);
    util::SeedRandom(1u);
    FirstNumbers(1);
    EXPECT_EQ(util::Random(0.0f, 1.0f), gameFirst);
}

TEST(ScriptRandom, RandomseedStillDecides) {
    util::SeedRandom(3u);
    const std::vector<double> a = FirstNumbers(5, "math.randomseed(42)");
    util::SeedRandom(4u);
    const std::vector<double> b = FirstNumbers(5, "math.randomseed(42)");
    EXPECT_EQ(a, b);
}

}  // namespace
