/*
 * Pins down the container helpers on standard maps and multimaps. Insert reports whether it added
 * an entry, HasKey and GetValue look keys up, and ForEach walks the entries. GetValue on a missing
 * key raises a failed check and returns a reference to one default object shared across calls, so
 * the test compares addresses. Tests that expect reports set up an AssertCapture before calling.
 */
#include "util/container.h"

#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/assert_capture.h"

namespace {

TEST(Container, MapInsertAddsOnceAndKeepsTheFirstValue) {
    std::map<std::string, int> map;
    EXPECT_TRUE(util::Insert(map, {"a", 1}));
    // The key is already present, so the second insert is refused with false and the value 1 stays
    // in place.
    EXPECT_FALSE(util::Insert(map, {"a", 2}));
    EXPECT_EQ(map.size(), 1u);
    EXPECT_EQ(map["a"], 1);
}

TEST(Container, MultimapInsertAlwaysAdds) {
    std::multimap<std::string, int> multimap;
    EXPECT_TRUE(util::Insert(multimap, {"a", 1}));
    EXPECT_TRUE(util::Insert(multimap, {"a", 2}));
    EXPECT_EQ(multimap.count("a"), 2u);
}

// Among equal keys, an entry whose key is not greater than the smallest key
// present goes first; any other goes after the entries of its key.
TEST(Container, MultimapOrderAmongEqualKeys) {
    // The last case traced: a1 alone, then a2 goes before a1 because "a" is the smallest key, b3
    // goes after, and a4 goes first again, giving 4, 2, 1, 3.
    const struct {
        std::vector<std::pair<std::string, int>> inserted;
        std::vector<int> order;
    } cases[] = {
        {{{"", 1}, {"", 2}, {"", 3}}, {3, 2, 1}},
        {{{"a", 1}, {"b", 2}, {"b", 3}}, {1, 2, 3}},
        {{{"b", 1}, {"a", 2}}, {2, 1}},
        {{{"a", 1}, {"a", 2}, {"b", 3}, {"a", 4}}, {4, 2, 1, 3}},
    };
    for (const auto& c : cases) {
        std::multimap<std::string, int> multimap;
        for (const auto& entry : c.inserted) {
            util::Insert(multimap, entry);
        }
        std::vector<int> order;
        for (const auto& entry : multimap) {
            order.push_back(entry.second);
        }
        EXPECT_EQ(order, c.order);
    }
}

TEST(Container, HasKey) {
    std::map<std::string, int> map;
    EXPECT_FALSE(util::HasKey(map, "a"));
    map["a"] = 1;
    EXPECT_TRUE(util::HasKey(map, "a"));
    EXPECT_FALSE(util::HasKey(map, "A"));
}

TEST(Container, GetValueOfMissingKeyReportsAndReturnsOneSharedDefault) {
    AssertCapture capture;
    std::map<std::string, std::string> map;
    std::string& first = util::GetValue(map, "missing");
    std::string& second = util::GetValue(map, "other");
    // Two different missing keys yield the same object, so a write through one reference shows
    // through the other.
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(first, "");
    ASSERT_EQ(capture.Reports().size(), 2u);
    // The reported expression is the literal text false, as from a check that always fails, and
    // the unit is the container header's.
    EXPECT_EQ(capture.Reports()[0], (AssertCapture::Report{"false", "util/container"}));
}

TEST(Container, GetValueReturnsTheStoredValueOrTheFirstOfEqualKeys) {
    AssertCapture capture;
    std::map<std::string, int> map{{"a", 1}};
    util::GetValue(map, "a") = 5;
    EXPECT_EQ(map["a"], 5);
    std::multimap<std::string, int> multimap;
    util::Insert(multimap, {"k", 1});
    util::Insert(multimap, {"k", 2});
    // With two entries under k, GetValue returns the first in iteration order, which by the
    // ordering rule is the later-inserted 2.
    EXPECT_EQ(util::GetValue(multimap, "k"), 2);
    EXPECT_TRUE(capture.Empty());
}

TEST(Container, ForEachVisitsInKeyOrder) {
    std::map<std::string, int> map{{"b", 2}, {"a", 1}, {"c", 3}};
    std::string keys;
    util::ForEach(map,
                  [&keys](const std::pair<const std::string, int>& entry) { keys += entry.first; });
    EXPECT_EQ(keys, "abc");
}

}  // namespace
