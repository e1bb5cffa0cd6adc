// A round played with scripts that draw from math.random and run timers and
// "update" handlers is kept as a replay; played again at any frame rate, or
// verified as fast as it goes, it comes to the same end. A result changed by
// hand does not match.
#include "game/screens/replay_check.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/game_api/game_events.h"
#include "engine/game_api/timers.h"
#include "engine/save/save_store.h"
#include "engine/script_widget_test_support.h"
#include "game/game_test_env.h"
#include "game/records/records.h"
#include "game/round/replay_files.h"
#include "game/round/round_plan.h"
#include "game/round/step_clock.h"
#include "game/screens/world.h"
#include "game/settings/config.h"
#include "support/temp_dir.h"

namespace {

using game_test::Frame;
using game_test::HeldKeys;
using game_test::Tap;
using scripttest::Number;
using scripttest::RunLua;

class ReplayCheckTest : public game_test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        ClearGameEvents();
        ClearTimers();
        ClearRoundPlan();
        kBaseBulletNumber = 4;
        SetReplayFolder(dir_.Path().string() + "/replays/");
        // Bullets from random places at every timer's turn, and a count of
        // the steps the scripts heard.
        ASSERT_EQ(RunLua(R"(
            updates = 0
            local spawner
            Game.On("update", function(dt) updates = updates + 1 end)
            Game.On("roundStart", function()
                updates = 0
                spawner = Game.Every(0.2, function()
                    Game.SpawnBullet{x = math.random(0, 760), y = 1, vx = math.random(-60, 60),
                                     vy = 140}
                end)
            end)
            Game.On("roundEnd", function() Game.Cancel(spawner) end))"),
                  "");
    }
    void TearDown() override {
        SetReplayFolder("");
        ClearGameEvents();
        ClearTimers();
        ClearRoundPlan();
        GameTest::TearDown();
    }

    // Plays a round at 60 frames a second, steering left and right in turns
    // and tapping up now and then, until it ends; returns its replay.
    Replay PlayRound() {
        World world;
        Frame(world, kStep);
        Frame(world, kStep, Tap(sf::Keyboard::Space));
        EXPECT_EQ(world.GetScreen(), Screen::Play);
        HeldKeys keys;
        for (int frame = 0; frame < 60 * 120 && world.GetScreen() == Screen::Play; ++frame) {
            keys.Set({(frame / 40) % 2 == 0 ? sf::Keyboard::Left : sf::Keyboard::Right});
            if (frame % 97 == 0) {
                Frame(world, 1.0f / 60, Tap(sf::Keyboard::Up));
            } else {
                Frame(world, 1.0f / 60);
            }
        }
        EXPECT_EQ(world.GetScreen(), Screen::Fail) << "the round did not end";
        played_ = world.GetLastResult();
        updatesHeard_ = Number("updates");
        Replay replay;
        std::string problem;
        EXPECT_TRUE(
            ReadReplayFile(dir_.Path().string() + "/replays/" + kLastReplayName, replay, problem))
            << problem;
        return replay;
    }

    TempDir dir_;
    game_test::LogCapture log_;
    ReplayResult played_;
    double updatesHeard_ = 0;
};

TEST_F(ReplayCheckTest, ARoundPlayedAgainAtAnyFrameRateEndsTheSame) {
    const Replay replay = PlayRound();
    ASSERT_GT(replay.result.steps, 60u);
    EXPECT_EQ(replay.result, played_);
    EXPECT_EQ(updatesHeard_, replay.result.steps);
    // Some steering changed, the rest is left out.
    EXPECT_GT(replay.changes.size(), 3u);
    EXPECT_LT(replay.changes.size(), replay.result.steps / 10);

    // 30 and 144 frames a second, and uneven frames as an uncapped game has.
    const std::vector<std::vector<float>> paces = {
        {1.0f / 30}, {1.0f / 144}, {0.004f, 0.031f, 0.0167f, 0.011f, 0.2f, 0.0009f}};
    for (const std::vector<float>& pace : paces) {
        SCOPED_TRACE("frames of " + std::to_string(pace.front()) + " s first");
        ClearTimers();
        World world;
        ASSERT_TRUE(world.WatchReplay(replay));
        EXPECT_EQ(world.GetScreen(), Screen::Play);
        HeldKeys others{sf::Keyboard::Down};  // the player's keys do not steer a replay
        for (std::size_t frame = 0; frame < 100000 && world.IsWatching(); ++frame) {
            Frame(world, pace[frame % pace.size()]);
        }
        EXPECT_FALSE(world.IsWatching());
        EXPECT_EQ(world.GetScreen(), Screen::Fail);
        EXPECT_EQ(world.GetLastResult(), replay.result);
        // A watched round is not counted again.
        EXPECT_EQ(world.GetRecords().Get().rounds, 0);
    }
}

TEST_F(ReplayCheckTest, VerifyingSaysWhetherTheRoundMatches) {
    const Replay replay = PlayRound();
    {
        ClearTimers();
        World world;
        const ReplayCheck check = CheckReplay(world, replay);
        EXPECT_TRUE(check.ended);
        EXPECT_TRUE(check.matches);
        EXPECT_EQ(DescribeCheck(check, replay).substr(DescribeCheck(check, replay).size() - 9),
                  ": matches");
    }
    Replay claimed = replay;
    claimed.result.packets += 3;
    ClearTimers();
    World world;
    const ReplayCheck check = CheckReplay(world, claimed);
    EXPECT_TRUE(check.ended);
    EXPECT_FALSE(check.matches);
    const std::string line = DescribeCheck(check, claimed);
    EXPECT_NE(line.find(": does not match ("), std::string::npos) << line;
    EXPECT_NE(line.find(std::to_string(claimed.result.packets) + " packets"), std::string::npos)
        << line;
}

}  // namespace

namespace {

// Each row of the table of best rounds keeps its replay while it stays in
// the table; on the Scores screen Down and Return watch one, and the Scores
// screen comes back at its end, nothing counted.
TEST_F(ReplayCheckTest, RowsOfTheTableKeepTheirReplaysAndAreWatchedFromTheScores) {
    ASSERT_TRUE(GameSaveStore().Open(dir_.File("records.save")));
    kBaseBulletNumber = 30;
    World world;
    Frame(world, kStep);
    const std::string folder = dir_.Path().string() + "/replays/";
    const auto topFiles = [&folder] {
        int files = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            files += entry.path().filename().string().rfind("top-", 0) == 0;
        }
        return files;
    };
    for (int round = 0; round < kTopSize + 2; ++round) {
        Frame(world, kStep, Tap(sf::Keyboard::Space));
        ASSERT_EQ(world.GetScreen(), Screen::Play);
        for (int i = 0; i < 60 * 60 && world.GetScreen() == Screen::Play; ++i) {
            Frame(world, kStep);
        }
        ASSERT_EQ(world.GetScreen(), Screen::Fail);
    }
    const Records records = world.GetRecords().Get();
    ASSERT_EQ(records.top.size(), static_cast<std::size_t>(kTopSize));
    // The rounds pushed out took theirs along (equal rows share one).
    EXPECT_LE(topFiles(), kTopSize);
    for (const TopResult& row : records.top) {
        EXPECT_NE(TopReplayFile(row), "") << row.time;
    }

    Frame(world, kStep, Tap(sf::Keyboard::H));
    ASSERT_EQ(world.GetScreen(), Screen::Scores);
    Frame(world, kStep, Tap(sf::Keyboard::Down));
    Frame(world, kStep, Tap(sf::Keyboard::Down));
    EXPECT_EQ(world.GetScoresScreen().GetChosenRow(), 1);
    Frame(world, kStep, Tap(sf::Keyboard::Return));
    ASSERT_TRUE(world.IsWatching());
    EXPECT_EQ(world.GetScreen(), Screen::Play);
    for (int i = 0; i < 60 * 120 && world.GetScreen() != Screen::Scores; ++i) {
        Frame(world, 1.0f / 30);
    }
    EXPECT_EQ(world.GetScreen(), Screen::Scores);
    EXPECT_FALSE(world.IsWatching());
    EXPECT_EQ(world.GetLastResult().timeSurvived, static_cast<float>(records.top[1].time));
    EXPECT_EQ(world.GetRecords().Get().rounds, records.rounds);
    GameSaveStore().Open("", "no store in tests");
}

}  // namespace
