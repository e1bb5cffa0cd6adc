/*
 * Checks the text format the save store writes and reads back. Each test runs values through
 * SaveStore objects opened one after another on the same file, which stands for one run of the
 * game after another. A store made inside a block is gone before the next one opens, so its
 * changes have to be written when it is destroyed. The tests cover every plain kind of value,
 * damaged lines, nested tables with their exact written text, and a first-version file that is
 * read and then upgraded. ParseSave is also called directly on a string.
 */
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

TEST(SaveFormatTest, ValuesOfEveryKindComeBackInTheNextRun) {
    TempDir dir;
    // None of the folders in this path exist yet, so the first write has to make them; the last
    // check lists the files in that deepest folder.
    const std::string file = dir.File("data/saves/mod.save");
    // Each key is paired with the value expected back. Keys hold tabs and newlines, and one value
    // holds a NUL byte, which the length-6 constructor keeps. So both keys and values must be
    // escaped to stay on one line of three fields.
    const struct {
        std::string key;
        Value value;
    } cases[] = {
        {"name", std::string("Ada")},
        {"empty", std::string()},
        {"escapes", std::string("tab\there\nline\r\\back\\slash")},
        {"control bytes", std::string("a\0b\x01\x1f\x7f", 6)},
        {"utf-8 \xc3\xa9", std::string("\xe6\xbc\xa2\xe5\xad\x97")},
        {"key\twith\ntabs", std::string("v")},
        {"zero", 0.0},
        {"fraction", 0.1},
        {"negative", -12.75},
        {"huge", 1e300},
        {"tiny", 5e-324},
        {"whole", 9007199254740993.0},
        {"infinity", HUGE_VAL},
        {"minus infinity", -HUGE_VAL},
        {"yes", true},
        {"no", false},
    };
    {
        // No Flush in this block: the values reach the file only through the store going away
        // before `next` opens.
        SaveStore store;
        EXPECT_TRUE(store.Open(file));
        for (const auto& c : cases) {
            std::string problem;
            EXPECT_TRUE(store.Set(c.key, c.value, problem)) << c.key << ": " << problem;
        }
    }
    SaveStore next;
    EXPECT_TRUE(next.Open(file));
    // There are sixteen cases. A count of sixteen shows that no key was lost or split, for example
    // the key holding a tab and a newline.
    EXPECT_EQ(next.Size(), std::size(cases));
    for (const auto& c : cases) {
        const auto got = next.Get(c.key);
        ASSERT_TRUE(got.has_value()) << c.key;
        EXPECT_EQ(*got, c.value) << c.key << ": " << Show(*got) << " for " << Show(c.value);
    }
    // A value replaced and one removed stay so.
    std::string problem;
    // This replaces a string with a number, so the key changes kind as well as value.
    EXPECT_TRUE(next.Set("name", 3.0, problem)) << problem;
    EXPECT_TRUE(next.Remove("yes", problem)) << problem;
    // Removing a key that was never saved still succeeds.
    EXPECT_TRUE(next.Remove("never there", problem)) << problem;
    // `next` stays alive while `third` reads, so the write has to be forced here rather than left
    // to the destructor.
    ASSERT_TRUE(next.Flush(problem)) << problem;
    SaveStore third;
    EXPECT_TRUE(third.Open(file));
    EXPECT_EQ(third.Get("name"), Value(3.0));
    EXPECT_FALSE(third.Get("yes").has_value());
    // No temporary file is left behind; the lock file stays.
    EXPECT_EQ(FilesStarting(dir.Path() / "data/saves", "mod.save."),
              std::vector<std::string>{"mod.save.lock"});
}

// A line that does not read is left out and told, a copy of the file is kept
// for inspection, and every other value stays; the next write leaves the
// line out of the file itself.
TEST(SaveFormatTest, UnreadableLineIsLeftOutAndTheRestKept) {
    // Each case adds one bad line after a header and a good line "kept". The reason is the exact
    // text the message must carry in parentheses.
    const struct {
        const char* name;
        std::string lines;
        const char* reason;
    } cases[] = {
        {"cut short", "s\tname\tAd", "line 3 has no line end"},
        {"two fields", "s\tname\n", "line 3: not three fields"},
        {"four fields", "s\tname\tA\tB\n", "line 3: not three fields"},
        {"unknown tag", "f\tname\tf()\n", "line 3: an unknown kind of value"},
        {"boolean", "b\tname\tyes\n", "line 3: an unknown kind of value"},
        {"number", "n\tname\t12abc\n", "line 3: not a number"},
        {"NaN", "n\tname\tnan\n", "line 3: not a number"},
        {"escape", "s\tname\t\\q\n", "line 3: a badly escaped string"},
        {"short hex", "s\tname\t\\x4\n", "line 3: a badly escaped string"},
        {"raw control byte", "s\tna\x01me\tA\n", "line 3: a badly escaped key"},
        {"empty key", "b\t\ttrue\n", "line 3: a key or value beyond the limits"},
        {"twice", "b\tkept\tfalse\n", "line 3: a key given twice"},
        {"table cut short", "t\tname\t{[1]=2\n", "line 3: not a table"},
        {"table key of no kind", "t\tname\t{[true]=2}\n", "line 3: not a table"},
        {"table key twice", "t\tname\t{[1]=2,[1]=3}\n", "line 3: not a table"},
        {"table NaN", "t\tname\t{[1]=nan}\n", "line 3: not a table"},
        {"table junk after", "t\tname\t{}x\n", "line 3: not a table"},
        {"table too deep", "t\tname\t" + std::string(17, '{') + std::string(17, '}') + "\n",
         "line 3: not a table"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string content = "zarvok-save 2\nb\tkept\ttrue\n" + c.lines;
        const std::string file = dir.Write("mod.save", content);
        Messages messages;
        SaveStore store;
        // Open returns false even though "kept" was read, because one line was dropped.
        EXPECT_FALSE(store.Open(file));
        EXPECT_EQ(store.Get("kept"), Value(true));
        EXPECT_EQ(store.Size(), 1u);
        // Exactly one copy is set aside, and it holds the original bytes including the bad line.
        const std::vector<std::string> aside = FilesStarting(dir.Path(), "mod.save.bad-");
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadFile(dir.File(aside[0])), content);
        ASSERT_EQ(messages.Told().size(), 1u) << messages.All();
        EXPECT_EQ(messages.Told()[0], "saved data " + file + ": a line cannot be read (" +
                                          c.reason + "); a copy of the file is kept as " +
                                          dir.File(aside[0]) + " and every other value is kept");
        // The file is written again without the line, once.
        EXPECT_TRUE(store.HasPending());
        std::string problem;
        ASSERT_TRUE(store.Flush(problem)) << problem;
        EXPECT_EQ(ReadFile(file), "zarvok-save 2\nb\tkept\ttrue\n");
    }
}

TEST(SaveFormatTest, TablesComeBackNestedAndReadable) {
    TempDir dir;
    const std::string file = dir.File("mod.save");
    // The table mixes number keys (including -0.5) with string keys, and holds -inf, nested tables
    // and an empty table.
    const SaveTable board = Table({
        {1.0,
         Table({{std::string("name"), std::string("Ada \"A\" \t")}, {std::string("score"), 12.5}})},
        {2.0, Table({{std::string("name"), std::string("Bo")}, {std::string("score"), 3.0}})},
        {std::string("updated"), true},
        {-0.5, -HUGE_VAL},
        {std::string("empty"), SaveTable{}},
    });
    const struct {
        std::string key;
        Value value;
    } cases[] = {
        {"board", board},
        {"empty", SaveTable{}},
        {"deepest", Nested(SaveLimits::kMaxDepth)},
    };
    std::string problem;
    {
        SaveStore store;
        ASSERT_TRUE(store.Open(file));
        for (const auto& c : cases) {
            EXPECT_TRUE(store.Set(c.key, c.value, problem)) << c.key << ": " << problem;
        }
    }
    SaveStore next;
    EXPECT_TRUE(next.Open(file));
    for (const auto& c : cases) {
        EXPECT_EQ(next.Get(c.key), c.value) << c.key;
    }
    // One line a key, a Lua-like table a player can read.
    const std::vector<std::string> lines = ReadLines(file);
    // A header plus one line for each of the three keys, written in key order: board, deepest,
    // empty.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "zarvok-save 2");
    // Inside a table, number keys come first in ascending order (-0.5, 1, 2), then string keys
    // (empty, updated). 3.0 is written as 3 while 12.5 keeps its fraction. A quote inside a string
    // becomes \x22 and a tab becomes \t.
    EXPECT_EQ(lines[1],
              "t\tboard\t{[-0.5]=-inf,[1]={[\"name\"]=\"Ada \\x22A\\x22 \\t\",[\"score\"]=12.5},"
              "[2]={[\"name\"]=\"Bo\",[\"score\"]=3},[\"empty\"]={},[\"updated\"]=true}");
    EXPECT_EQ(lines[3], "t\tempty\t{}");
}

// A file of the first version (no tables) reads as it did and is written in
// the current one.
TEST(SaveFormatTest, FirstVersionFileIsReadAndRewritten) {
    TempDir dir;
    const std::string file = dir.Write("mod.save", "zarvok-save 1\nn\tbest\t12.5\ns\tname\tAda\n");
    SaveStore store;
    EXPECT_TRUE(store.Open(file));
    EXPECT_EQ(store.Get("best"), Value(12.5));
    // The file was read without fault, but it is pending so that the header gets rewritten in the
    // current version.
    EXPECT_TRUE(store.HasPending());
    std::string problem;
    ASSERT_TRUE(store.Flush(problem)) << problem;
    // Only the header line changes; the values and their order stay as they were.
    EXPECT_EQ(ReadFile(file), "zarvok-save 2\nn\tbest\t12.5\ns\tname\tAda\n");
    // A table line in a first-version file is none of its kinds.
    SaveStore::Map into;
    EXPECT_FALSE(ParseSave("zarvok-save 1\nt\tx\t{}\n", into, problem));
    EXPECT_EQ(problem, "line 2: an unknown kind of value");
}

}  // namespace
