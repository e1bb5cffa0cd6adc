/*
 * Checks the game's records: which save keys the game reserves, how WithRound folds one round into
 * a Records value, and how WriteRecords and ReadRecords carry records through a SaveStore file.
 * Bad stored values and a store that refuses are reported through Messages rather than failing.
 * The last test opens the shared GameSaveStore for scripts and puts it back afterwards.
 */
#include "game/records.h"

#include <string>

#include <gtest/gtest.h>

#include "engine/script_widget_test_support.h"
#include "support/temp_dir.h"

namespace {

using scripttest::Messages;
using scripttest::RunLua;

// A key is reserved when it begins with the exact, case-sensitive prefix "zarvok." including its
// dot: the prefix alone counts, the bare name without the dot does not, and the prefix anywhere
// but the start does not.
TEST(RecordsTest, ReservedKeysAreThoseOfTheGamesPrefix) {
    EXPECT_TRUE(IsReservedKey("zarvok.bestTime"));
    EXPECT_TRUE(IsReservedKey("zarvok."));
    EXPECT_FALSE(IsReservedKey("zarvok"));
    EXPECT_FALSE(IsReservedKey("Zarvok.bestTime"));
    EXPECT_FALSE(IsReservedKey("best.zarvok."));
    EXPECT_FALSE(IsReservedKey(""));
}

// WithRound returns a new value: bestTime keeps the largest time (20.25 over 12.5 and 8.0),
// mostPackets the largest count (4), and rounds adds one a call.
TEST(RecordsTest, RoundsAddUpAndKeepTheBest) {
    Records records;
    records = WithRound(records, 12.5, 2);
    records = WithRound(records, 8.0, 4);
    records = WithRound(records, 20.25, 1);
    EXPECT_DOUBLE_EQ(records.bestTime, 20.25);
    EXPECT_EQ(records.mostPackets, 4);
    EXPECT_EQ(records.rounds, 3);
}

// The first store ends with the inner block, so the second read comes from a store opened afresh
// on the same file; a new file reads as all zeros.
TEST(RecordsTest, WrittenRecordsReadBackFromTheFile) {
    TempDir dir;
    const std::string file = dir.File("records.save");
    {
        SaveStore store;
        ASSERT_TRUE(store.Open(file));
        EXPECT_DOUBLE_EQ(ReadRecords(store).bestTime, 0.0);
        EXPECT_EQ(ReadRecords(store).rounds, 0);
        EXPECT_TRUE(WriteRecords(store, WithRound(Records(), 33.75, 5)));
    }
    SaveStore again;
    ASSERT_TRUE(again.Open(file));
    const Records records = ReadRecords(again);
    EXPECT_DOUBLE_EQ(records.bestTime, 33.75);
    EXPECT_EQ(records.mostPackets, 5);
    EXPECT_EQ(records.rounds, 1);
}

// A value of the wrong kind or below 0 is told, naming the key and the file,
// and counts as none; the others still read.
TEST(RecordsTest, UnreadableValuesAreToldAndCountAsNone) {
    const struct {
        const char* name;
        SaveStore::Value value;
    } cases[] = {
        {"a string", std::string("long")},
        {"a boolean", true},
        {"a negative number", -3.0},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string file = dir.File("bad" + std::to_string(++n) + ".save");
        SaveStore store;
        ASSERT_TRUE(store.Open(file));
        std::string problem;
        ASSERT_TRUE(store.Set(kBestTimeKey, c.value, problem)) << problem;
        // A good rounds value beside the bad one shows that one unreadable key does not spoil the
        // rest.
        ASSERT_TRUE(store.Set(kRoundsKey, 4.0, problem)) << problem;
        Messages messages;
        const Records records = ReadRecords(store);
        EXPECT_DOUBLE_EQ(records.bestTime, 0.0);
        EXPECT_EQ(records.rounds, 4);
        ASSERT_EQ(messages.Told().size(), 1u) << messages.All();
        EXPECT_TRUE(messages.Has("the record \"zarvok.bestTime\" in " + file + " cannot be read"))
            << messages.All();
    }
}

TEST(RecordsTest, AStoreThatRefusesIsTold) {
    SaveStore store;
    // An empty path with a reason leaves the store refusing, and WriteRecords repeats that reason
    // in its message.
    store.Open("", "no folder for records here");
    Messages messages;
    EXPECT_FALSE(WriteRecords(store, WithRound(Records(), 1.0, 0)));
    EXPECT_TRUE(messages.Has("the records were not saved: no folder for records here"))
        << messages.All();
}

// The game's records read back through Game.GetRecords, all 0 with none
// kept; its reserved keys are readable but not writable by scripts.
TEST(RecordsTest, ScriptsReadThemButCannotWriteTheirKeys) {
    InstallGameRecords();
    TempDir dir;
    ASSERT_TRUE(GameSaveStore().Open(dir.File("records.save")));
    ASSERT_EQ(RunLua(R"(
        local r = Game.GetRecords()
        assert(r.bestTime == 0 and r.mostPackets == 0 and r.rounds == 0)
    )"),
              "");
    ASSERT_TRUE(WriteRecords(GameSaveStore(), WithRound(Records(), 42.5, 3)));
    Messages messages;
    ASSERT_EQ(RunLua(R"(
        local r = Game.GetRecords()
        assert(r.bestTime == 42.5 and r.mostPackets == 3 and r.rounds == 1)
        assert(Game.Load("zarvok.bestTime") == 42.5)
        refused = Game.Save("zarvok.bestTime", 1000)
        assert(Game.Save("zarvok", 1))
    )",
                     "@records.lua"),
              "");
    EXPECT_FALSE(scripttest::Bool("refused"));
    EXPECT_TRUE(
        messages.Has("records.lua:5: Game.Save: keys starting with \"zarvok.\" belong "
                     "to the game (records and settings); \"zarvok.bestTime\" not saved"))
        << messages.All();
    EXPECT_DOUBLE_EQ(ReadRecords(GameSaveStore()).bestTime, 42.5);
    // Puts the shared store back to refusing and clears the reader, so later tests do not read
    // this test's file.
    GameSaveStore().Open("", "no store in tests");
    InstallRecordsReader(nullptr);
}

}  // namespace
