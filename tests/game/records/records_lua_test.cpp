/*
 * Tests the Lua side of the game's records: Game.GetRecords returns bestTime, mostPackets, rounds
 * and the top table, and Game.Save refuses keys under "zarvok.". Each test opens GameSaveStore on
 * a temporary file and reopens it with an empty path and a reason at the end, so that later tests
 * find no store.
 */
#include "game/records/records_lua.h"

#include <string>

#include <gtest/gtest.h>

#include "engine/script_widget_test_support.h"
#include "game/records/records.h"
#include "support/temp_dir.h"

namespace {

using scripttest::Messages;
using scripttest::RunLua;

// Builds one table row; any other TopResult fields keep their defaults.
TopResult Round(double time, int packets, int maxBullets, const char* date) {
    TopResult result;
    result.time = time;
    result.packets = packets;
    result.maxBullets = maxBullets;
    result.date = date;
    return result;
}

// The game's records read back through Game.GetRecords, all 0 with none
// kept; its reserved keys are readable but not writable by scripts.
TEST(RecordsLuaTest, ScriptsReadThemButCannotWriteTheirKeys) {
    TempDir dir;
    ASSERT_TRUE(GameSaveStore().Open(dir.File("records.save")));
    ASSERT_EQ(RunLua(R"(
        local r = Game.GetRecords()
        assert(r.bestTime == 0 and r.mostPackets == 0 and r.rounds == 0)
    )"),
              "");
    // One round added to empty records gives best 42.5, most packets 3 and rounds 1, the values
    // the script then checks.
    ASSERT_TRUE(WriteRecords(GameSaveStore(), WithRound(Records(), 42.5, 3)));
    Messages messages;
    // The chunk name "@records.lua" makes the refusal message start with "records.lua:5", the
    // script line of the refused Game.Save. "zarvok" without the dot is still savable.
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
    // An unchanged best time shows that the refused save wrote nothing.
    EXPECT_DOUBLE_EQ(ReadRecords(GameSaveStore()).bestTime, 42.5);
    GameSaveStore().Open("", "no store in tests");
}

// Game.GetRecords gives the table too, best first.
TEST(RecordsLuaTest, ScriptsReadTheTable) {
    TempDir dir;
    ASSERT_TRUE(GameSaveStore().Open(dir.File("records.save")));
    Records merged;
    RoundMarks marks;
    std::string problem;
    // The rows rank by time, so 7.25 comes first and 4.5 second. mostPackets comes out as 2, taken
    // from the 4.5 row.
    ASSERT_TRUE(CommitRounds(GameSaveStore(),
                             {Round(4.5, 2, 9, "2026-02-03 04:05"), Round(7.25, 1, 11, "x")},
                             merged, marks, problem))
        << problem;
    ASSERT_EQ(RunLua(R"(
        local r = Game.GetRecords()
        assert(r.rounds == 2 and r.bestTime == 7.25 and r.mostPackets == 2)
        assert(#r.top == 2)
        local t = r.top[2]
        assert(t.time == 4.5 and t.packets == 2 and t.maxBullets == 9 and t.date == "2026-02-03 04:05")
        assert(r.top[1].time == 7.25)
    )"),
              "");
    GameSaveStore().Open("", "no store in tests");
    // With no store open, GetRecords still answers, with an empty top table.
    ASSERT_EQ(RunLua("assert(#Game.GetRecords().top == 0)"), "");
}

}  // namespace
