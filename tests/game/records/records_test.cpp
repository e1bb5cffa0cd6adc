#include "game/records/records.h"

#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "engine/script_widget_test_support.h"
#include "support/temp_dir.h"

namespace {

using scripttest::Messages;
using scripttest::RunLua;

TEST(RecordsTest, ReservedKeysAreThoseOfTheGamesPrefix) {
    EXPECT_TRUE(IsReservedKey("zarvok.bestTime"));
    EXPECT_TRUE(IsReservedKey("zarvok."));
    EXPECT_FALSE(IsReservedKey("zarvok"));
    EXPECT_FALSE(IsReservedKey("Zarvok.bestTime"));
    EXPECT_FALSE(IsReservedKey("best.zarvok."));
    EXPECT_FALSE(IsReservedKey(""));
}

TEST(RecordsTest, RoundsAddUpAndKeepTheBest) {
    Records records;
    records = WithRound(records, 12.5, 2);
    records = WithRound(records, 8.0, 4);
    records = WithRound(records, 20.25, 1);
    EXPECT_DOUBLE_EQ(records.bestTime, 20.25);
    EXPECT_EQ(records.mostPackets, 4);
    EXPECT_EQ(records.rounds, 3);
}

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
    store.Open("", "no folder for records here");
    Messages messages;
    EXPECT_FALSE(WriteRecords(store, WithRound(Records(), 1.0, 0)));
    EXPECT_TRUE(messages.Has("the records were not saved: no folder for records here"))
        << messages.All();
}

TopResult Round(double time, int packets, int maxBullets, const char* date) {
    TopResult result;
    result.time = time;
    result.packets = packets;
    result.maxBullets = maxBullets;
    result.date = date;
    return result;
}

// The table keeps the ten best rounds, best first: the longest time, then
// the most packets, then the earliest; a tie with a round already there
// ranks after it.
TEST(RecordsTest, TheTableKeepsTheTenBestRoundsInOrder) {
    Records records;
    for (int i = 1; i <= 12; ++i) {
        records = WithRound(records, Round(i, 12 - i, i, "2026-01-01 10:00"));
    }
    ASSERT_EQ(records.top.size(), 10u);
    EXPECT_DOUBLE_EQ(records.top.front().time, 12.0);
    EXPECT_DOUBLE_EQ(records.top.back().time, 3.0);
    EXPECT_EQ(records.rounds, 12);
    const struct {
        const char* name;
        TopResult result;
        int place;
    } cases[] = {
        {"best of all", Round(13, 0, 0, "2026-01-02 10:00"), 1},
        {"between", Round(7.5, 0, 0, "2026-01-02 10:00"), 6},
        {"same time, more packets", Round(7, 9, 0, "2026-01-02 10:00"), 6},
        {"same time and packets, later", Round(7, 5, 0, "2026-01-02 10:00"), 7},
        {"same time and packets, earlier", Round(7, 5, 0, "2025-12-31 10:00"), 6},
        {"just in", Round(3.5, 0, 0, "2026-01-02 10:00"), 10},
        {"a tie with the last", Round(3, 9, 0, "2026-01-02 10:00"), 0},
        {"out", Round(1, 0, 0, "2026-01-02 10:00"), 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TopPlace(records.top, c.result), c.place) << c.name;
        const Records next = WithRound(records, c.result);
        ASSERT_EQ(next.top.size(), 10u) << c.name;
        if (c.place > 0) {
            EXPECT_EQ(next.top[c.place - 1].date, c.result.date) << c.name;
            EXPECT_DOUBLE_EQ(next.top[c.place - 1].time, c.result.time) << c.name;
        }
        EXPECT_TRUE(std::is_sorted(next.top.begin(), next.top.end(), RanksBefore)) << c.name;
    }
}

// What the fail screen marks: nothing for the first round ever; then a new
// best time, a new most packets and a place in the table each on its own.
TEST(RecordsTest, MarksSayWhatARoundBeat) {
    Records before;
    before = WithRound(before, Round(10, 4, 5, "2026-01-01 10:00"));
    const struct {
        const char* name;
        Records before;
        TopResult result;
        bool newBest;
        bool newMostPackets;
        int topPlace;
    } cases[] = {
        {"first round ever", Records(), Round(5, 5, 5, "d"), false, false, 0},
        {"longer", before, Round(11, 1, 1, "d"), true, false, 1},
        {"more packets", before, Round(3, 5, 1, "d"), false, true, 2},
        {"equal", before, Round(10, 4, 1, "d"), false, false, 2},
    };
    for (const auto& c : cases) {
        const RoundMarks marks = MarksFor(c.before, c.result);
        EXPECT_EQ(marks.newBest, c.newBest) << c.name;
        EXPECT_EQ(marks.newMostPackets, c.newMostPackets) << c.name;
        EXPECT_EQ(marks.topPlace, c.topPlace) << c.name;
        EXPECT_TRUE(marks.saved) << c.name;
    }
}

// Two copies of the game play at once, each from the records it read at its
// start; each writes its rounds merged into what is stored: every round is
// counted, the best of both is kept and the table holds the rounds of both.
TEST(RecordsTest, TwoCopiesWritingInTurnLoseNoRound) {
    TempDir dir;
    const std::string file = dir.File("records.save");
    SaveStore first;
    SaveStore second;
    ASSERT_TRUE(first.Open(file));
    ASSERT_TRUE(second.Open(file));
    Records merged;
    RoundMarks marks;
    std::string problem;
    ASSERT_TRUE(
        CommitRounds(first, {Round(18.48, 3, 20, "2026-01-01 10:00")}, merged, marks, problem))
        << problem;
    // The second copy still believes nothing is kept; its worse round does
    // not lower the best, and counts.
    ASSERT_TRUE(
        CommitRounds(second, {Round(12.16, 7, 15, "2026-01-01 10:01")}, merged, marks, problem))
        << problem;
    EXPECT_FALSE(marks.newBest);
    EXPECT_TRUE(marks.newMostPackets);
    EXPECT_EQ(marks.topPlace, 2);
    ASSERT_TRUE(CommitRounds(
        first, {Round(1.5, 0, 2, "2026-01-01 10:02"), Round(2.5, 1, 3, "2026-01-01 10:03")}, merged,
        marks, problem))
        << problem;
    SaveStore after;
    ASSERT_TRUE(after.Open(file));
    const Records records = ReadRecords(after);
    EXPECT_DOUBLE_EQ(records.bestTime, 18.48);
    EXPECT_EQ(records.mostPackets, 7);
    EXPECT_EQ(records.rounds, 4);
    ASSERT_EQ(records.top.size(), 4u);
    EXPECT_DOUBLE_EQ(records.top[0].time, 18.48);
    EXPECT_DOUBLE_EQ(records.top[1].time, 12.16);
    EXPECT_EQ(records.top[1].maxBullets, 15);
    EXPECT_EQ(records.top[1].date, "2026-01-01 10:01");
    EXPECT_DOUBLE_EQ(records.top[3].time, 1.5);
    EXPECT_EQ(merged.rounds, 4);
}

// A round of the table that is not {time, packets, maxBullets, date} is
// told and left out; the others stay.
TEST(RecordsTest, UnreadableRoundsOfTheTableAreLeftOut) {
    TempDir dir;
    const std::string file = dir.Write(
        "records.save",
        "zarvok-save 2\n"
        "t\tzarvok.top\t{[1]={[\"date\"]=\"a\",[\"maxBullets\"]=3,[\"packets\"]=2,[\"time\"]=9},"
        "[2]={[\"date\"]=\"b\",[\"maxBullets\"]=3,[\"packets\"]=\"many\",[\"time\"]=8},"
        "[3]=5,"
        "[4]={[\"date\"]=\"c\",[\"maxBullets\"]=1,[\"packets\"]=1,[\"time\"]=-1}}\n");
    SaveStore store;
    ASSERT_TRUE(store.Open(file));
    Messages messages;
    const Records records = ReadRecords(store);
    ASSERT_EQ(records.top.size(), 1u);
    EXPECT_EQ(records.top[0].date, "a");
    EXPECT_TRUE(messages.Has("the record \"zarvok.top\" in " + file + " cannot be read"))
        << messages.All();
}

}  // namespace

namespace {

// Saved data from before cleared rounds and scores reads as it did: no
// cleared rounds, no scores, and writing it again adds neither key. A round
// cleared or with a score keeps that in its row and counts in the records.
TEST(RecordsTest, ClearedRoundsAndScoresKeepOldDataAsItWas) {
    TempDir dir;
    const std::string file = dir.File("records.save");
    {
        SaveStore store;
        ASSERT_TRUE(store.Open(file));
        std::string problem;
        SaveTable row;
        row.entries.push_back({std::string("date"), std::string("2025-01-01 10:00")});
        row.entries.push_back({std::string("maxBullets"), 12.0});
        row.entries.push_back({std::string("packets"), 2.0});
        row.entries.push_back({std::string("time"), 9.5});
        SaveTable top;
        top.entries.push_back({1.0, row});
        ASSERT_TRUE(store.Set(kRoundsKey, 3.0, problem)) << problem;
        ASSERT_TRUE(store.Set(kTopKey, top, problem)) << problem;
        Messages messages;
        const Records old = ReadRecords(store);
        EXPECT_EQ(messages.All(), "");
        EXPECT_EQ(old.rounds, 3);
        EXPECT_EQ(old.cleared, 0);
        EXPECT_FALSE(old.scored);
        ASSERT_EQ(old.top.size(), 1u);
        EXPECT_FALSE(old.top[0].cleared);
        EXPECT_FALSE(old.top[0].hasScore);
        ASSERT_TRUE(WriteRecords(store, WithRound(old, 4.0, 1)));
        EXPECT_EQ(store.Values().count(kClearedKey), 0u);
        EXPECT_EQ(store.Values().count(kScoredKey), 0u);

        TopResult cleared = Round(2.0, 0, 0, "2025-01-02 10:00");
        cleared.cleared = true;
        cleared.hasScore = true;
        cleared.score = -7.25;
        ASSERT_TRUE(WriteRecords(store, WithRound(ReadRecords(store), cleared)));
    }
    SaveStore again;
    ASSERT_TRUE(again.Open(file));
    const Records records = ReadRecords(again);
    EXPECT_EQ(records.rounds, 5);
    EXPECT_EQ(records.cleared, 1);
    EXPECT_TRUE(records.scored);
    // A round with a score ranks before those without, whatever its time.
    ASSERT_EQ(records.top.size(), 2u);
    EXPECT_TRUE(records.top[0].cleared);
    EXPECT_TRUE(records.top[0].hasScore);
    EXPECT_EQ(records.top[0].score, -7.25);
    EXPECT_EQ(records.top[1].time, 9.5);
}

// A count of cleared rounds or a mark of scores of the wrong kind is told
// and counts as none; a row with a cleared or score of the wrong kind is
// left out, told.
TEST(RecordsTest, UnreadableClearedAndScoresAreTold) {
    const struct {
        const char* key;
        SaveStore::Value value;
    } cases[] = {
        {kClearedKey, std::string("two")},
        {kClearedKey, -1.0},
        {kScoredKey, 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        TempDir dir;
        const std::string file = dir.File("bad.save");
        SaveStore store;
        ASSERT_TRUE(store.Open(file));
        std::string problem;
        ASSERT_TRUE(store.Set(c.key, c.value, problem)) << problem;
        Messages messages;
        const Records records = ReadRecords(store);
        EXPECT_EQ(records.cleared, 0);
        EXPECT_FALSE(records.scored);
        EXPECT_TRUE(messages.Has("the record \"" + std::string(c.key) + "\" in " + file +
                                 " cannot be read"))
            << messages.All();
    }
    for (const char* field : {"cleared", "score"}) {
        SCOPED_TRACE(field);
        TempDir dir;
        SaveStore store;
        ASSERT_TRUE(store.Open(dir.File("row.save")));
        SaveTable row;
        row.entries.push_back({std::string(field), std::string("yes")});
        row.entries.push_back({std::string("date"), std::string("2025-01-01 10:00")});
        row.entries.push_back({std::string("maxBullets"), 1.0});
        row.entries.push_back({std::string("packets"), 1.0});
        row.entries.push_back({std::string("time"), 1.0});
        SaveTable top;
        top.entries.push_back({1.0, row});
        std::string problem;
        ASSERT_TRUE(store.Set(kTopKey, top, problem)) << problem;
        Messages messages;
        EXPECT_TRUE(ReadRecords(store).top.empty());
        EXPECT_TRUE(messages.Has("the record \"zarvok.top\"")) << messages.All();
    }
}

}  // namespace
