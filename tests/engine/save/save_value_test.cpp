/*
 * Tests the limits SaveStore::Set enforces: key and string lengths, NaN numbers, entry count,
 * total saved size and table nesting. Each refused Set must return false, put the expected text in
 * its problem string, and leave the stored value, the file on disk and the pending writes as they
 * were. Stores are opened on files in a TempDir; SerializeSave prepares a file that is already
 * near the entry limit, and ParseSave checks that a file over it is refused.
 */
#include "engine/save/save_value.h"

#include "engine/save/save_format.h"
#include "engine/save/save_store.h"

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/save/save_test_support.h"
#include "engine/script_widget_test_support.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using scripttest::Messages;
using Value = SaveValue;
using savetest::FilesStarting;
using savetest::Nested;
using savetest::Show;
using savetest::Table;

TEST(SaveValueTest, LimitsRefuseAndKeepTheStoreAsItWas) {
    TempDir dir;
    const std::string file = dir.File("limits.save");
    SaveStore store;
    ASSERT_TRUE(store.Open(file));
    std::string problem;
    ASSERT_TRUE(store.Set("kept", std::string("before"), problem));
    // Flushing first puts "before" on disk, so the byte comparison in the loop can show whether a
    // refused Set wrote anything.
    ASSERT_TRUE(store.Flush(problem)) << problem;
    const std::string before = ReadFile(file);
    const struct {
        const char* name;
        std::string key;
        Value value;
        const char* problem;
    } cases[] = {
        {"empty key", "", 1.0, "a key must be 1 to 256 bytes long, got 0"},
        {"long key", std::string(257, 'k'), 1.0, "a key must be 1 to 256 bytes long, got 257"},
        {"long string", "kept", std::string(64 * 1024 + 1, 's'),
         "a string must be at most 65536 bytes long, got 65537"},
        {"NaN", "kept", std::nan(""), "a number must not be NaN"},
    };
    for (const auto& c : cases) {
        // Each case starts from an empty problem string, so its comparison sees only the text from
        // its own Set.
        problem.clear();
        EXPECT_FALSE(store.Set(c.key, c.value, problem)) << c.name;
        EXPECT_EQ(problem, c.problem) << c.name;
        // Two cases target "kept" itself, so a refused replacement must keep the old value.
        EXPECT_EQ(store.Get("kept"), Value(std::string("before"))) << c.name;
        EXPECT_EQ(ReadFile(file), before) << c.name;
    }
    // The longest key and string are taken.
    EXPECT_TRUE(store.Set(std::string(256, 'k'), std::string(64 * 1024, 's'), problem)) << problem;
}

TEST(SaveValueTest, EntryCountAndTotalSizeAreBounded) {
    TempDir dir;
    // A store one entry short of full, written as a save would write it.
    SaveStore::Map full;
    // Keys k1 to k999 when the limit is 1000: one short of full, so the Set of "last" below fills
    // it.
    for (std::size_t i = 1; i < SaveLimits::kMaxEntries; ++i) {
        full["k" + std::to_string(i)] = static_cast<double>(i);
    }
    dir.Write("many.save", SerializeSave(full));
    SaveStore store;
    ASSERT_TRUE(store.Open(dir.File("many.save")));
    std::string problem;
    ASSERT_TRUE(store.Set("last", true, problem)) << problem;
    EXPECT_FALSE(store.Set("one more", 1.0, problem));
    EXPECT_EQ(problem, "the saved data holds 1000 keys already, the most it holds");
    // Replacing a value is no new entry; a removal makes room.
    EXPECT_TRUE(store.Set("k1", std::string("now a string"), problem)) << problem;
    EXPECT_TRUE(store.Remove("k2", problem)) << problem;
    EXPECT_TRUE(store.Set("one more", 1.0, problem)) << problem;
    ASSERT_TRUE(store.Flush(problem)) << problem;
    SaveStore again;
    EXPECT_TRUE(again.Open(dir.File("many.save")));
    EXPECT_EQ(again.Size(), SaveLimits::kMaxEntries);
    // A file holding more than a store may is not read as one.
    full["k1000"] = 1.0;
    full["k1001"] = 1.0;
    std::map<std::string, Value, std::less<>> into;
    EXPECT_FALSE(ParseSave(SerializeSave(full), into, problem));
    EXPECT_EQ(problem, "line 1002: more than the store holds");

    // Strings of 64 KiB under 15 keys fit in the megabyte; a 16th does not.
    SaveStore big;
    ASSERT_TRUE(big.Open(dir.File("big.save")));
    const std::string block(SaveLimits::kMaxStringBytes, 'y');
    // 15 × 65536 = 983040 bytes of strings fit under 1048576; a 16th block would bring the strings
    // alone to 1048576, so it is refused once keys are counted too.
    for (int i = 1; i <= 15; ++i) {
        ASSERT_TRUE(big.Set("s" + std::to_string(i), block, problem)) << i << ": " << problem;
    }
    EXPECT_FALSE(big.Set("s16", block, problem));
    EXPECT_EQ(problem, "the saved data would be over 1048576 bytes");
    // The refused s16 left nothing behind, so a 1000-byte value under the same key still fits.
    EXPECT_TRUE(big.Set("s16", std::string(1000, 'z'), problem)) << problem;
}

TEST(SaveValueTest, TablesBeyondTheLimitsAreRefused) {
    TempDir dir;
    SaveStore store;
    ASSERT_TRUE(store.Open(dir.File("mod.save")));
    SaveTable wide;
    // 131073 small entries; the expected text shows such a table is refused by the total size
    // limit.
    for (int i = 1; i <= 131073; ++i) {
        wide.entries.push_back({static_cast<double>(i), true});
    }
    const struct {
        const char* name;
        Value value;
        const char* problem;
    } cases[] = {
        {"17 deep", Nested(SaveLimits::kMaxDepth + 1), "a table must be nested at most 16 deep"},
        {"NaN inside", Table({{1.0, Table({{std::string("x"), std::nan("")}})}}),
         "a number must not be NaN"},
        {"long string inside", Table({{1.0, std::string(64 * 1024 + 1, 's')}}),
         "a string must be at most 65536 bytes long, got 65537"},
        {"too many entries", wide, "the saved data would be over 1048576 bytes"},
    };
    for (const auto& c : cases) {
        std::string problem;
        EXPECT_FALSE(store.Set("t", c.value, problem)) << c.name;
        EXPECT_EQ(problem, c.problem) << c.name;
        EXPECT_FALSE(store.Get("t").has_value()) << c.name;
    }
    // No refused Set may leave a write waiting for the next Flush.
    EXPECT_FALSE(store.HasPending());
}

}  // namespace
