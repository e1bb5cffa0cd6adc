#include "engine/save/save_store.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/save/save_test_support.h"
#include "engine/script_widget_test_support.h"
#include "support/read_only_mount.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using scripttest::Messages;
using Value = SaveStore::Value;
using savetest::FilesStarting;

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

// Holds the lock of the store at `file` as another copy of the game would,
// until the object goes.
class OtherCopyLock {
public:
    explicit OtherCopyLock(const std::string& file)
        : fd_(::open((file + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
        EXPECT_GE(fd_, 0);
        EXPECT_EQ(::flock(fd_, LOCK_EX), 0);
    }
    ~OtherCopyLock() { Release(); }
    void Release() {
        if (fd_ >= 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }

private:
    int fd_;
};

// Another copy holding the lock longer than any write waits, from before the
// opening: the store is read as it is, at once; changes are kept and written
// once the lock is free, next to the other copy's values.
TEST(SaveStoreTest, OpeningReadsTheStoreWhileAnotherCopyHoldsTheLock) {
    TempDir dir;
    const std::string file = dir.File("mod.save");
    std::string problem;
    {
        SaveStore earlier;
        ASSERT_TRUE(earlier.Open(file));
        ASSERT_TRUE(earlier.Set("best", 41.5, problem));
    }
    OtherCopyLock other(file);
    Messages messages;
    SaveStore store;
    const auto began = std::chrono::steady_clock::now();
    EXPECT_TRUE(store.Open(file));
    EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::milliseconds(500));
    EXPECT_EQ(store.Get("best"), Value(41.5));
    ASSERT_TRUE(store.Set("mine", true, problem)) << problem;
    std::this_thread::sleep_for(SaveStore::kWriteInterval + std::chrono::milliseconds(20));
    store.FlushIfDue();  // gives way, quietly
    EXPECT_TRUE(store.HasPending());
    EXPECT_TRUE(messages.Told().empty()) << messages.All();
    // The other copy writes a value of its own and lets go.
    dir.Write("mod.save", "zarvok-save 2\nn\tbest\t41.5\nb\ttheirs\ttrue\n");
    other.Release();
    std::this_thread::sleep_for(SaveStore::kWriteInterval + std::chrono::milliseconds(20));
    store.FlushIfDue();
    EXPECT_FALSE(store.HasPending());
    SaveStore again;
    ASSERT_TRUE(again.Open(file));
    EXPECT_EQ(again.Get("mine"), Value(true));
    EXPECT_EQ(again.Get("theirs"), Value(true));
    EXPECT_EQ(again.Get("best"), Value(41.5));
}

// A store with a line that does not read is copied aside once in a run,
// with one message, however often it is read before the write that mends it
// (at the opening and again under the lock of that write); also when another
// copy held the lock at the opening.
TEST(SaveStoreTest, ADamagedStoreIsSetAsideOnceARun) {
    for (const bool lockedAtOpening : {false, true}) {
        SCOPED_TRACE(lockedAtOpening ? "lock held at the opening" : "lock free");
        TempDir dir;
        const std::string content =
            "zarvok-save 2\nb\tkept\ttrue\n" + std::string(100000, 'x') + "\n";
        const std::string file = dir.Write("mod.save", content);
        Messages messages;
        SaveStore store;
        {
            std::optional<OtherCopyLock> other;
            if (lockedAtOpening) {
                other.emplace(file);
            }
            EXPECT_FALSE(store.Open(file));
        }
        EXPECT_EQ(store.Get("kept"), Value(true));
        std::string problem;
        ASSERT_TRUE(store.Set("more", 1.0, problem)) << problem;
        ASSERT_TRUE(store.Flush(problem)) << problem;
        ASSERT_TRUE(store.Set("more", 2.0, problem)) << problem;
        ASSERT_TRUE(store.Flush(problem)) << problem;
        const std::vector<std::string> aside = FilesStarting(dir.Path(), "mod.save.bad-");
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadFile(dir.File(aside[0])), content);
        EXPECT_EQ(messages.Told().size(), 1u) << messages.All();
        EXPECT_EQ(ReadFile(file), "zarvok-save 2\nb\tkept\ttrue\nn\tmore\t2\n");
    }
}

// Set-aside copies do not pile up: the three newest are kept, the oldest go;
// a link or a folder with such a name is left alone.
TEST(SaveStoreTest, AtMostThreeSetAsideCopiesAreKept) {
    TempDir dir;
    for (const char* old : {"mod.save.bad-1000", "mod.save.bad-1001", "mod.save.bad-1002-2",
                            "mod.save.bad-999", "mod.save.bad-1002"}) {
        dir.Write(old, "old\n");
    }
    fs::create_directory(dir.Path() / "mod.save.bad-5");
    fs::create_symlink(dir.File("mod.save.bad-999"), dir.Path() / "mod.save.bad-6");
    const std::string file = dir.Write("mod.save", "not a store\n");
    Messages messages;
    SaveStore store;
    EXPECT_FALSE(store.Open(file));
    std::vector<std::string> kept = FilesStarting(dir.Path(), "mod.save.bad-1");
    std::sort(kept.begin(), kept.end());
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_EQ(kept[0], "mod.save.bad-1002");
    EXPECT_EQ(kept[1], "mod.save.bad-1002-2");
    EXPECT_EQ(ReadFile(dir.File(kept[2])), "not a store\n");
    EXPECT_TRUE(fs::is_directory(dir.Path() / "mod.save.bad-5"));
    EXPECT_TRUE(fs::is_symlink(dir.Path() / "mod.save.bad-6"));
}

// A store that cannot be written for now (a read-only folder, a lock that
// cannot be taken) is read and shown all the same; changes are kept, every
// write tries again and says why in a few words, and once the folder can be
// written the next gathered write writes everything pending.
TEST(SaveStoreTest, AStoreThatCannotBeWrittenIsReadAndWrittenLater) {
    const struct {
        const char* name;
        const char* cause;  // LastFailure
    } cases[] = {
        {"read-only folder", "the folder is read-only"},
        {"lock file a folder", "the lock file is not a file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string file = dir.File("saves/mod.save");
        std::string problem;
        {
            SaveStore seed;
            ASSERT_TRUE(seed.Open(file));
            ASSERT_TRUE(seed.Set("best", 41.5, problem));
        }
        std::optional<ReadOnlyMount> readOnly;
        if (std::string(c.name) == "read-only folder") {
            readOnly.emplace(dir.File("saves"));
            if (!readOnly->Made()) {
                GTEST_SKIP() << "no read-only bind mount here";
            }
        } else {
            fs::remove(file + ".lock");
            fs::create_directory(file + ".lock");
        }
        Messages messages;
        SaveStore store;
        EXPECT_TRUE(store.Open(file));
        EXPECT_EQ(store.Get("best"), Value(41.5));
        EXPECT_TRUE(messages.Has("saved data " + file + " can be read but not written now"))
            << messages.All();
        ASSERT_TRUE(store.Set("later", true, problem)) << problem;
        EXPECT_FALSE(store.Flush(problem));
        EXPECT_EQ(store.LastFailure(), c.cause);
        std::this_thread::sleep_for(SaveStore::kWriteInterval + std::chrono::milliseconds(20));
        store.FlushIfDue();
        EXPECT_TRUE(store.HasPending());
        EXPECT_EQ(ReadFile(file), "zarvok-save 2\nn\tbest\t41.5\n");
        if (readOnly) {
            readOnly->Lift();
        } else {
            fs::remove(file + ".lock");
        }
        std::this_thread::sleep_for(SaveStore::kWriteInterval + std::chrono::milliseconds(20));
        store.FlushIfDue();
        EXPECT_FALSE(store.HasPending());
        EXPECT_TRUE(store.LastFailure().empty());
        EXPECT_EQ(ReadFile(file), "zarvok-save 2\nn\tbest\t41.5\nb\tlater\ttrue\n");
    }
}

// Links planted where the store keeps its files: a store file that is a link
// refuses every change for the run; a lock file that is a link lets the store
// be read and keep changes in memory, but no write goes through (each one
// says why); an old fixed temporary name that is a link is told and left
// alone. Nothing is ever written through a link.
TEST(SaveStoreTest, LinksAreRefusedAndNeverWrittenThrough) {
    const struct {
        const char* name;
        const char* link;
        bool kept;     // Set keeps the change
        bool written;  // Flush writes it
        const char* message;
    } cases[] = {
        {"store", "mod.save", false, true,
         "is a link; it is not followed; nothing is saved in this run"},
        {"lock", "mod.save.lock", true, false,
         "mod.save.lock is a link; saved data is never written"},
        {"old temporary name", "mod.save.tmp", true, true,
         "mod.save.tmp is a link; it is left alone and never written through"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string target = dir.Write("precious.txt", "keep me\n");
        fs::create_symlink(target, dir.Path() / c.link);
        Messages messages;
        SaveStore store;
        EXPECT_EQ(store.Open(dir.File("mod.save")), c.kept);
        std::string problem;
        EXPECT_EQ(store.Set("key", 1.0, problem), c.kept) << problem;
        EXPECT_EQ(store.HasPending(), c.kept);
        problem.clear();
        EXPECT_EQ(store.Flush(problem), c.written) << problem;
        EXPECT_TRUE(messages.Has(c.message) || problem.find(c.message) != std::string::npos)
            << messages.All() << problem;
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

}  // namespace
