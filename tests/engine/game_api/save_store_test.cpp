#include "engine/game_api/save_store.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>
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
    return std::get<bool>(value) ? "true" : "false";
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
    SaveStore third;
    EXPECT_TRUE(third.Open(file));
    EXPECT_EQ(third.Get("name"), Value(3.0));
    EXPECT_FALSE(third.Get("yes").has_value());
    // No temporary file is left behind.
    EXPECT_TRUE(FilesStarting(dir.Path() / "data/saves", "mod.save.").empty());
}

TEST(SaveStoreTest, LimitsRefuseAndKeepTheStoreAsItWas) {
    TempDir dir;
    const std::string file = dir.File("limits.save");
    SaveStore store;
    ASSERT_TRUE(store.Open(file));
    std::string problem;
    ASSERT_TRUE(store.Set("kept", std::string("before"), problem));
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

// A file that does not read as a store is set aside, told, and never
// written over; the store starts empty and saves again.
TEST(SaveStoreTest, UnreadableFileIsSetAsideNotEmptied) {
    const struct {
        const char* name;
        std::string content;
        const char* reason;
    } cases[] = {
        {"another file", "hello\n", "line 1: not a saved-data file"},
        {"empty", "", "the file is empty"},
        {"cut short", "zarvok-save 1\ns\tname\tAd", "line 2 has no line end"},
        {"two fields", "zarvok-save 1\ns\tname\n", "line 2: not three fields"},
        {"four fields", "zarvok-save 1\ns\tname\tA\tB\n", "line 2: not three fields"},
        {"unknown tag", "zarvok-save 1\nf\tname\tf()\n", "line 2: an unknown kind of value"},
        {"boolean", "zarvok-save 1\nb\tname\tyes\n", "line 2: an unknown kind of value"},
        {"number", "zarvok-save 1\nn\tname\t12abc\n", "line 2: not a number"},
        {"NaN", "zarvok-save 1\nn\tname\tnan\n", "line 2: not a number"},
        {"escape", "zarvok-save 1\ns\tname\t\\q\n", "line 2: a badly escaped string"},
        {"short hex", "zarvok-save 1\ns\tname\t\\x4\n", "line 2: a badly escaped string"},
        {"raw control byte", "zarvok-save 1\ns\tna\x01me\tA\n", "line 2: a badly escaped key"},
        {"empty key", "zarvok-save 1\nb\t\ttrue\n", "line 2: a key or value beyond the limits"},
        {"twice", "zarvok-save 1\nb\tx\ttrue\nb\tx\tfalse\n", "line 3: a key given twice"},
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
        EXPECT_EQ(ReadFile(dir.File(aside[0])), c.content);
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
    SaveStore store;
    EXPECT_TRUE(store.Open(file));
    EXPECT_EQ(store.Get("best"), Value(41.5));
    ASSERT_TRUE(store.Set("best", 50.0, problem));
    EXPECT_FALSE(fs::exists(file + ".tmp"));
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

TEST(SaveStoreTest, FailedWriteKeepsTheValueAndSaysWhy) {
    TempDir dir;
    dir.Write("blocked", "a file where the folder should be");
    SaveStore store;
    EXPECT_TRUE(store.Open(dir.File("blocked/saves/mod.save")));
    std::string problem;
    EXPECT_FALSE(store.Set("best", 1.0, problem));
    EXPECT_NE(problem.find("the folder " + dir.File("blocked/saves") + " cannot be made"),
              std::string::npos)
        << problem;
    EXPECT_FALSE(store.Get("best").has_value());
}

TEST(SaveStoreTest, StoreWithoutAFileRefusesEveryChange) {
    SaveStore store;
    EXPECT_FALSE(store.Open("", "saved data has no folder"));
    std::string problem;
    EXPECT_FALSE(store.Set("best", 1.0, problem));
    EXPECT_EQ(problem, "saved data has no folder");
    EXPECT_FALSE(store.Get("best").has_value());
}

}  // namespace
