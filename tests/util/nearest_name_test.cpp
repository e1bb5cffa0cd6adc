/*
 * Checks the edit distance and the nearest-name suggestion against tables of words and expected
 * results, with letter case ignored in both.
 */
#include "util/nearest_name.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

// Each pair is checked in both orders, so the count must not depend on which word comes first; a
// swap of two neighbours counts as one, so "closeBtn" against "cloesBnt" is 2, while "top" against
// "pot" swaps letters that are not neighbours and costs 2.
TEST(EditDistance, CountsOneForEachInsertDeleteChangeOrSwap) {
    const struct {
        const char* a;
        const char* b;
        std::size_t distance;
    } cases[] = {
        {"", "", 0},
        {"left", "left", 0},
        {"Left", "left", 0},
        {"lefft", "left", 1},
        {"lft", "left", 1},
        {"leFT", "left", 0},
        {"widht", "width", 1},
        {"colour", "color", 1},
        {"top", "pot", 2},
        {"", "abc", 3},
        {"abc", "", 3},
        {"alpha", "name", 5},
        {"closeBtn", "cloesBnt", 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(util::EditDistance(c.a, c.b), c.distance) << c.a << " / " << c.b;
        EXPECT_EQ(util::EditDistance(c.b, c.a), c.distance) << c.b << " / " << c.a;
    }
}

// A key is offered only when it is close: "tp" gets "top", but "al", which is three from "alpha",
// gets the empty string, as does any word against no keys.
TEST(NearestName, OffersOnlyCloseNames) {
    const std::vector<std::string> keys = {"name", "left", "top", "width", "height", "alpha"};
    const struct {
        const char* word;
        const char* nearest;
    } cases[] = {
        {"lefft", "left"},  {"Widht", "width"}, {"heigth", "height"}, {"nmae", "name"},
        {"tp", "top"},      {"xyz", ""},        {"colour", ""},       {"al", ""},
        {"alhpa", "alpha"}, {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(util::NearestName(c.word, keys), c.nearest) << c.word;
    }
    EXPECT_EQ(util::NearestName("left", {}), "");
}
