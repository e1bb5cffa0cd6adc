#include "engine/game_api/save_store.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/script_widget_test_support.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using scripttest::Messages;
using Value = SaveStore::Value;

std::string Show(const Value& value) {
    if (const auto* text = std::get_if<std::string>(&value)) {
        return "string \"" + *text + "\"";
    }
    if (const auto* number = std::get_if<double>(&value)) {
        return "number " + std::to_string(*number);
    }
    if (const auto* flag = std::get_if<bool>(&value)) {
        return *flag ? "true" : "false";
    }
    return "a table of " + std::to_string(std::get<SaveTable>(value).entries.size()) + " entries";
}

// The files in `folder` whose names start with `prefix`.
std::vector<std::string> FilesStarting(const fs::path& folder, const std::string& prefix) {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) == 0) {
            found.push_back(name);
        }
    }
    return found;
}

TEST(SaveStoreTest, ValuesOfEveryKindComeBackInTheNextRun) {
    TempDir dir;
    const std::string file = dir.File("data/saves/mod.save");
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
        SaveStore store;
        EXPECT_TRUE(store.Open(file));
        for (const auto& c : cases) {
            std::string problem;
            EXPECT_TRUE(store.Set(c.key, c.value, problem)) << c.key << ": " << problem;
        }
    }
    SaveStore next;
    EXPECT_TRUE(next.Open(file));
    EXPECT_EQ(next.Size(), std::size(cases));
    for (const auto& c : cases) {
        const auto got = next.Get(c.key);
        ASSERT_TRUE(got.has_value()) << c.key;
        EXPECT_EQ(*got, c.value) << c.key << ": " << Show(*got) << " for " << Show(c.value);
    }
    // A value replaced and one removed stay so.
    std::string problem;
    EXPECT_TRUE(next.Set("name", 3.0, problem)) << problem;
    EXPECT_TRUE(next.Remove("yes", problem)) << problem;
    EXPECT_TRUE(next.Remove("never there", problem)) << problem;
    ASSERT_TRUE(next.Flush(problem)) << problem;
    SaveStore third;
    EXPECT_TRUE(third.Open(file));
    EXPECT_EQ(third.Get("name"), Value(3.0));
    EXPECT_FALSE(third.Get("yes").has_value());
    // No temporary file is left behind; the lock file stays.
    EXPECT_EQ(FilesStarting(dir.Path() / "data/saves", "mod.save."),
              std::vector<std::string>{"mod.save.lock"});
}

TEST(SaveStoreTest, LimitsRefuseAndKeepTheStoreAsItWas) {
    TempDir dir;
    const std::string file = dir.File("limits.save");
    SaveStore store;
    ASSERT_TRUE(store.Open(file));
    std::string problem;
    ASSERT_TRUE(store.Set("kept", std::string("before"), problem));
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
        problem.clear();
        EXPECT_FALSE(store.Set(c.key, c.value, problem)) << c.name;
        EXPECT_EQ(problem, c.problem) << c.name;
        EXPECT_EQ(store.Get("kept"), Value(std::string("before"))) << c.name;
        EXPECT_EQ(ReadFile(file), before) << c.name;
    }
    // The longest key and string are taken.
    EXPECT_TRUE(store.Set(std::string(256, 'k'), std::string(64 * 1024, 's'), problem)) << problem;
}

TEST(SaveStoreTest, EntryCountAndTotalSizeAreBounded) {
    TempDir dir;
    // A store one entry short of full, written as a save would write it.
    SaveStore::Map full;
    for (std::size_t i = 1; i < SaveStore::kMaxEntries; ++i) {
        full["k" + std::to_string(i)] = static_cast<double>(i);
    }
    dir.Write("many.save", SaveStore::Serialize(full));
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
    EXPECT_EQ(again.Size(), SaveStore::kMaxEntries);
    // A file holding more than a store may is not read as one.
    full["k1000"] = 1.0;
    full["k1001"] = 1.0;
    std::map<std::string, Value, std::less<>> into;
    EXPECT_FALSE(SaveStore::Parse(SaveStore::Serialize(full), into, problem));
    EXPECT_EQ(problem, "line 1002: more than the store holds");

    // Strings of 64 KiB under 15 keys fit in the megabyte; a 16th does not.
    SaveStore big;
    ASSERT_TRUE(big.Open(dir.File("big.save")));
    const std::string block(SaveStore::kMaxStringBytes, 'y');
    for (int i = 1; i <= 15; ++i) {
        ASSERT_TRUE(big.Set("s" + std::to_string(i), block, problem)) << i << ": " << problem;
    }
    EXPECT_FALSE(big.Set("s16", block, problem));
    EXPECT_EQ(problem, "the saved data would be over 1048576 bytes");
    EXPECT_TRUE(big.Set("s16", std::string(1000, 'z'), problem)) << problem;
}

// A file that does not read as a store at all is set aside, told, and never
// written over; the store starts empty and saves again.
TEST(SaveStoreTest, UnreadableFileIsSetAsideNotEmptied) {
    const struct {
        const char* name;
        std::string content;
        const char* reason;
    } cases[] = {
        {"another file", "hello\n", "line 1: not a saved-data file"},
        {"a later version", "zarvok-save 3\nb\tx\ttrue\n", "line 1: not a saved-data file"},
        {"no line end at all", "zarvok-save 2", "line 1: not a saved-data file"},
        {"empty", "", "the file is empty"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string file = dir.Write("mod.save", c.content);
        Messages messages;
        SaveStore store;
        EXPECT_FALSE(store.Open(file));
        EXPECT_EQ(store.Size(), 0u);
        const std::vector<std::string> aside = FilesStarting(dir.Path(), "mod.save.bad-");
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadFile(dir.File(aside[0])), c.content);
        ASSERT_EQ(messages.Told().size(), 1u) << messages.All();
        EXPECT_EQ(messages.Told()[0], "saved data " + file + " cannot be read (" + c.reason +
                                          "); it is kept as " + dir.File(aside[0]) +
                                          " and the game starts with no saved data");
        std::string problem;
        EXPECT_TRUE(store.Set("fresh", true, problem)) << problem;
        EXPECT_TRUE(store.Flush(problem)) << problem;
        EXPECT_EQ(ReadFile(dir.File(aside[0])), c.content);
    }
}

// A line that does not read is left out and told, a copy of the file is kept
// for inspection, and every other value stays; the next write leaves the
// line out of the file itself.
TEST(SaveStoreTest, UnreadableLineIsLeftOutAndTheRestKept) {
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
        EXPECT_FALSE(store.Open(file));
        EXPECT_EQ(store.Get("kept"), Value(true));
        EXPECT_EQ(store.Size(), 1u);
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

TEST(SaveStoreTest, FolderWhereTheFileShouldBeIsSetAsideToo) {
    TempDir dir;
    fs::create_directories(dir.Path() / "mod.save/inside");
    Messages messages;
    SaveStore store;
    EXPECT_FALSE(store.Open(dir.File("mod.save")));
    EXPECT_TRUE(messages.Has("(it is not a regular file); it is kept as")) << messages.All();
    EXPECT_EQ(FilesStarting(dir.Path(), "mod.save.bad-").size(), 1u);
    std::string problem;
    EXPECT_TRUE(store.Set("fresh", 1.0, problem)) << problem;
}

// A save cut short leaves its temporary file; the store read next is the
// last one completed, and the next save writes over the leftover.
TEST(SaveStoreTest, LeftoverTemporaryFileLeavesTheEarlierValues) {
    TempDir dir;
    const std::string file = dir.File("mod.save");
    std::string problem;
    {
        SaveStore store;
        ASSERT_TRUE(store.Open(file));
        ASSERT_TRUE(store.Set("best", 41.5, problem));
    }
    dir.Write("mod.save.tmp", "zarvok-save 1\nn\tbest\t9");
    dir.Write("mod.save.tmp-Ab12Cd", "zarvok-save 2\nn\tbest\t9");
    SaveStore store;
    EXPECT_TRUE(store.Open(file));
    EXPECT_EQ(store.Get("best"), Value(41.5));
    ASSERT_TRUE(store.Set("best", 50.0, problem));
    ASSERT_TRUE(store.Flush(problem)) << problem;
    EXPECT_FALSE(fs::exists(file + ".tmp"));
    EXPECT_FALSE(fs::exists(file + ".tmp-Ab12Cd"));
    SaveStore again;
    EXPECT_TRUE(again.Open(file));
    EXPECT_EQ(again.Get("best"), Value(50.0));
}

// A process killed at any moment of its saves leaves a store that reads,
// holding the values saved before and one whole value of the key it was
// writing.
TEST(SaveStoreTest, KillDuringSavesLeavesTheEarlierValuesIntact) {
    TempDir dir;
    const std::string file = dir.File("mod.save");
    std::string problem;
    {
        SaveStore store;
        ASSERT_TRUE(store.Open(file));
        ASSERT_TRUE(store.Set("before", std::string("kept"), problem));
    }
    for (const int delayMs : {2, 7, 20}) {
        SCOPED_TRACE(delayMs);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            SaveStore store;
            store.Open(file);
            std::string why;
            for (int i = 0;; ++i) {
                const std::string text = std::to_string(i) + ":" + std::string(60000, 'a' + i % 26);
                store.Set("counter", text, why);
                store.Flush(why);
            }
        }
        usleep(delayMs * 1000);
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        Messages messages;
        SaveStore store;
        EXPECT_TRUE(store.Open(file)) << messages.All();
        EXPECT_EQ(store.Get("before"), Value(std::string("kept")));
        if (const auto counter = store.Get("counter")) {
            const std::string& text = std::get<std::string>(*counter);
            const std::size_t colon = text.find(':');
            ASSERT_NE(colon, std::string::npos);
            const int i = std::stoi(text.substr(0, colon));
            EXPECT_EQ(text.substr(colon + 1), std::string(60000, 'a' + i % 26));
        }
    }
}

// A write that fails keeps the value in memory, pending, and says why; the
// next write after the cause is gone writes it.
TEST(SaveStoreTest, FailedWriteKeepsTheValueAndSaysWhy) {
    TempDir dir;
    dir.Write("blocked", "a file where the folder should be");
    SaveStore store;
    EXPECT_TRUE(store.Open(dir.File("blocked/saves/mod.save")));
    std::string problem;
    EXPECT_TRUE(store.Set("best", 1.0, problem)) << problem;
    EXPECT_FALSE(store.Flush(problem));
    EXPECT_NE(problem.find("the folder " + dir.File("blocked/saves") + " cannot be made"),
              std::string::npos)
        << problem;
    EXPECT_FALSE(store.LastFailure().empty());
    EXPECT_EQ(store.Get("best"), Value(1.0));
    EXPECT_TRUE(store.HasPending());
    fs::remove(dir.File("blocked"));
    EXPECT_TRUE(store.Flush(problem)) << problem;
    EXPECT_TRUE(store.LastFailure().empty());
    SaveStore again;
    EXPECT_TRUE(again.Open(dir.File("blocked/saves/mod.save")));
    EXPECT_EQ(again.Get("best"), Value(1.0));
}

TEST(SaveStoreTest, StoreWithoutAFileRefusesEveryChange) {
    SaveStore store;
    EXPECT_FALSE(store.Open("", "saved data has no folder"));
    std::string problem;
    EXPECT_FALSE(store.Set("best", 1.0, problem));
    EXPECT_EQ(problem, "saved data has no folder");
    EXPECT_FALSE(store.Get("best").has_value());
}

// Builds a table from entries given in any order, as a script would.
SaveTable Table(std::vector<SaveEntry> entries) {
    std::sort(entries.begin(), entries.end(),
              [](const SaveEntry& a, const SaveEntry& b) { return a.key < b.key; });
    return SaveTable{std::move(entries)};
}

SaveTable Nested(int depth) {
    SaveTable table;
    for (int i = 1; i < depth; ++i) {
        table = SaveTable{{SaveEntry{1.0, std::move(table)}}};
    }
    return table;
}

TEST(SaveStoreTest, TablesComeBackNestedAndReadable) {
    TempDir dir;
    const std::string file = dir.File("mod.save");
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
        {"deepest", Nested(SaveStore::kMaxDepth)},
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
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "zarvok-save 2");
    EXPECT_EQ(lines[1],
              "t\tboard\t{[-0.5]=-inf,[1]={[\"name\"]=\"Ada \\x22A\\x22 \\t\",[\"score\"]=12.5},"
              "[2]={[\"name\"]=\"Bo\",[\"score\"]=3},[\"empty\"]={},[\"updated\"]=true}");
    EXPECT_EQ(lines[3], "t\tempty\t{}");
}

TEST(SaveStoreTest, TablesBeyondTheLimitsAreRefused) {
    TempDir dir;
    SaveStore store;
    ASSERT_TRUE(store.Open(dir.File("mod.save")));
    SaveTable wide;
    for (int i = 1; i <= 131073; ++i) {
        wide.entries.push_back({static_cast<double>(i), true});
    }
    const struct {
        const char* name;
        Value value;
        const char* problem;
    } cases[] = {
        {"17 deep", Nested(SaveStore::kMaxDepth + 1), "a table must be nested at most 16 deep"},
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
    EXPECT_FALSE(store.HasPending());
}

// Saves are kept in memory and written together: many of them cost one
// write, FlushIfDue writes at most every half second, and a store going away
// writes what is left.
TEST(SaveStoreTest, SavesAreGatheredIntoFewWrites) {
    TempDir dir;
    const std::string file = dir.File("saves/mod.save");
    SaveStore store;
    ASSERT_TRUE(store.Open(file));
    std::string problem;
    for (int i = 0; i < 1000; ++i) {
        ASSERT_TRUE(store.Set("k" + std::to_string(i), static_cast<double>(i), problem)) << problem;
    }
    EXPECT_TRUE(store.HasPending());
    store.FlushIfDue();  // opened just now: not yet
    EXPECT_FALSE(fs::exists(file));
    std::this_thread::sleep_for(SaveStore::kWriteInterval + std::chrono::milliseconds(20));
    store.FlushIfDue();
    EXPECT_FALSE(store.HasPending());
    SaveStore other;
    ASSERT_TRUE(other.Open(file));
    EXPECT_EQ(other.Size(), 1000u);
    // Right after a write, the next change waits for the interval.
    ASSERT_TRUE(store.Set("k0", std::string("changed"), problem));
    store.FlushIfDue();
    EXPECT_TRUE(store.HasPending());
    ASSERT_TRUE(store.Remove("k1", problem));
    ASSERT_TRUE(store.Flush(problem)) << problem;
    ASSERT_TRUE(other.Open(file));
    EXPECT_EQ(other.Get("k0"), Value(std::string("changed")));
    EXPECT_FALSE(other.Get("k1").has_value());
}

// A game killed while saving every few milliseconds loses at most the last
// second: what the file holds afterwards was saved less than a second before
// the kill.
TEST(SaveStoreTest, AKilledGameLosesAtMostTheLastSecond) {
    TempDir dir;
    const std::string file = dir.File("mod.save");
    const auto wallSeconds = [] {
        return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    };
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SaveStore store;
        store.Open(file);
        std::string why;
        for (;;) {
            store.Set("saved at", wallSeconds(), why);
            store.FlushIfDue();  // as the game's frame loop does
            usleep(4000);
        }
    }
    usleep(1700 * 1000);
    kill(child, SIGKILL);
    const double killed = wallSeconds();
    int status = 0;
    waitpid(child, &status, 0);
    SaveStore store;
    ASSERT_TRUE(store.Open(file));
    const auto saved = store.Get("saved at");
    ASSERT_TRUE(saved.has_value());
    const double lost = killed - std::get<double>(*saved);
    EXPECT_LT(lost, 1.0);
    EXPECT_GE(lost, 0.0);
}

// Two copies of the game on one store, writing in turn: neither drops the
// other's keys, a removal stays a removal, and for a key both changed the
// last write wins.
TEST(SaveStoreTest, TwoStoresOnOneFileKeepEachOthersKeys) {
    TempDir dir;
    const std::string file = dir.File("mod.save");
    SaveStore first;
    SaveStore second;
    ASSERT_TRUE(first.Open(file));
    ASSERT_TRUE(second.Open(file));
    std::string problem;
    ASSERT_TRUE(first.Set("first", 1.0, problem));
    ASSERT_TRUE(first.Set("shared", std::string("from the first"), problem));
    ASSERT_TRUE(first.Set("doomed", true, problem));
    ASSERT_TRUE(first.Flush(problem)) << problem;
    ASSERT_TRUE(second.Set("second", 2.0, problem));
    ASSERT_TRUE(second.Set("shared", std::string("from the second"), problem));
    ASSERT_TRUE(second.Flush(problem)) << problem;
    // The second copy now holds the first one's keys too.
    EXPECT_EQ(second.Get("first"), Value(1.0));
    ASSERT_TRUE(first.Remove("doomed", problem));
    ASSERT_TRUE(first.Flush(problem)) << problem;
    EXPECT_EQ(first.Get("second"), Value(2.0));
    EXPECT_EQ(first.Get("shared"), Value(std::string("from the second")));
    SaveStore after;
    ASSERT_TRUE(after.Open(file));
    EXPECT_EQ(after.Get("first"), Value(1.0));
    EXPECT_EQ(after.Get("second"), Value(2.0));
    EXPECT_EQ(after.Get("shared"), Value(std::string("from the second")));
    EXPECT_FALSE(after.Get("doomed").has_value());
}

// Two processes saving as fast as they can: the store always reads whole,
// nothing is set aside, and in the end it holds every key of both.
TEST(SaveStoreTest, TwoProcessesSavingAtOnceLoseNothing) {
    TempDir dir;
    const std::string file = dir.File("shared/mod.save");
    constexpr int kSaves = 80;
    pid_t children[2];
    for (int c = 0; c < 2; ++c) {
        children[c] = fork();
        ASSERT_GE(children[c], 0);
        if (children[c] == 0) {
            SaveStore store;
            store.Open(file);
            std::string why;
            bool ok = true;
            for (int i = 0; i < kSaves; ++i) {
                ok = store.Set("copy" + std::to_string(c) + "." + std::to_string(i),
                               static_cast<double>(i), why) &&
                     ok;
                ok = store.Set("shared", static_cast<double>(c), why) && ok;
                ok = store.Flush(why) && ok;
            }
            _exit(ok ? 0 : 1);
        }
    }
    for (const pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    Messages messages;
    SaveStore store;
    ASSERT_TRUE(store.Open(file)) << messages.All();
    EXPECT_EQ(store.Size(), 2u * kSaves + 1);
    for (int c = 0; c < 2; ++c) {
        for (int i = 0; i < kSaves; ++i) {
            EXPECT_EQ(store.Get("copy" + std::to_string(c) + "." + std::to_string(i)),
                      Value(static_cast<double>(i)));
        }
    }
    EXPECT_TRUE(FilesStarting(dir.Path() / "shared", "mod.save.bad-").empty());
    EXPECT_TRUE(FilesStarting(dir.Path() / "shared", "mod.save.tmp").empty());
    EXPECT_TRUE(messages.Told().empty()) << messages.All();
}

// Another copy holding the lock: a gathered write gives way at once, quietly,
// and is tried again; a write that must happen now waits for the lock.
TEST(SaveStoreTest, AWriteWaitsForAnotherCopyHoldingTheLock) {
    TempDir dir;
    const std::string file = dir.File("mod.save");
    SaveStore store;
    ASSERT_TRUE(store.Open(file));
    const int other = ::open((file + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_EX), 0);
    std::this_thread::sleep_for(SaveStore::kWriteInterval + std::chrono::milliseconds(20));
    Messages messages;
    std::string problem;
    ASSERT_TRUE(store.Set("k", 1.0, problem));  // due: tries to write
    store.FlushIfDue();
    EXPECT_TRUE(store.HasPending());
    EXPECT_FALSE(fs::exists(file));
    EXPECT_TRUE(messages.Told().empty()) << messages.All();
    std::thread release([other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        ::close(other);
    });
    EXPECT_TRUE(store.Flush(problem)) << problem;
    release.join();
    SaveStore again;
    ASSERT_TRUE(again.Open(file));
    EXPECT_EQ(again.Get("k"), Value(1.0));
}

// Links planted where the store keeps its files: the store file and the lock
// file are refused with a message, and nothing is written through any link;
// an old fixed temporary name that is a link is told and left alone.
TEST(SaveStoreTest, LinksAreRefusedAndNeverWrittenThrough) {
    const struct {
        const char* name;
        const char* link;
        bool refused;
        const char* message;
    } cases[] = {
        {"store", "mod.save", true, "is a link; it is not followed; nothing is saved in this run"},
        {"lock", "mod.save.lock", true, "mod.save.lock is a link; saved data is never written"},
        {"old temporary name", "mod.save.tmp", false,
         "mod.save.tmp is a link; it is left alone and never written through"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string target = dir.Write("precious.txt", "keep me\n");
        fs::create_symlink(target, dir.Path() / c.link);
        Messages messages;
        SaveStore store;
        EXPECT_EQ(store.Open(dir.File("mod.save")), !c.refused);
        std::string problem;
        EXPECT_EQ(store.Set("key", 1.0, problem), !c.refused) << problem;
        EXPECT_EQ(store.HasPending(), !c.refused);
        EXPECT_TRUE(store.Flush(problem)) << problem;
        EXPECT_TRUE(messages.Has(c.message)) << messages.All();
        EXPECT_EQ(ReadFile(target), "keep me\n");
        EXPECT_TRUE(fs::is_symlink(dir.Path() / c.link));
    }
}

// A link planted at the store after it was opened is refused at the write.
TEST(SaveStoreTest, ALinkPlantedLaterIsRefusedAtTheWrite) {
    TempDir dir;
    const std::string target = dir.Write("precious.txt", "keep me\n");
    SaveStore store;
    ASSERT_TRUE(store.Open(dir.File("mod.save")));
    fs::create_symlink(target, dir.Path() / "mod.save");
    std::string problem;
    ASSERT_TRUE(store.Set("key", 1.0, problem));
    EXPECT_FALSE(store.Flush(problem));
    EXPECT_NE(problem.find("is a link; it is not followed"), std::string::npos) << problem;
    EXPECT_EQ(store.LastFailure(), "the store is a link");
    EXPECT_EQ(ReadFile(target), "keep me\n");
}

// A file of the first version (no tables) reads as it did and is written in
// the current one.
TEST(SaveStoreTest, FirstVersionFileIsReadAndRewritten) {
    TempDir dir;
    const std::string file = dir.Write("mod.save", "zarvok-save 1\nn\tbest\t12.5\ns\tname\tAda\n");
    SaveStore store;
    EXPECT_TRUE(store.Open(file));
    EXPECT_EQ(store.Get("best"), Value(12.5));
    EXPECT_TRUE(store.HasPending());
    std::string problem;
    ASSERT_TRUE(store.Flush(problem)) << problem;
    EXPECT_EQ(ReadFile(file), "zarvok-save 2\nn\tbest\t12.5\ns\tname\tAda\n");
    // A table line in a first-version file is none of its kinds.
    SaveStore::Map into;
    EXPECT_FALSE(SaveStore::Parse("zarvok-save 1\nt\tx\t{}\n", into, problem));
    EXPECT_EQ(problem, "line 2: an unknown kind of value");
}

}  // namespace
