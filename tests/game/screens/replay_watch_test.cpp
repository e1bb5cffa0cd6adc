#include "game/screens/replay_watch.h"

#include <gtest/gtest.h>

#include "game/game_test_env.h"

namespace {

using game_test::Tap;

// F and S released in a frame change the speed, within its bounds; a new
// watch starts at the speed played.
TEST(ReplayWatch, FAndSDoubleAndHalveTheSpeedWithinItsBounds) {
    ReplayWatch watch;
    watch.Start(Replay(), false);
    const struct {
        sf::Keyboard::Key key;
        float speed;
    } presses[] = {
        {sf::Keyboard::F, 2.0f},  {sf::Keyboard::F, 4.0f},  {sf::Keyboard::F, 8.0f},
        {sf::Keyboard::F, 8.0f},  {sf::Keyboard::S, 4.0f},  {sf::Keyboard::S, 2.0f},
        {sf::Keyboard::S, 1.0f},  {sf::Keyboard::S, 0.5f},  {sf::Keyboard::S, 0.25f},
        {sf::Keyboard::S, 0.25f}, {sf::Keyboard::G, 0.25f}, {sf::Keyboard::F, 0.5f},
    };
    for (const auto& press : presses) {
        for (const sf::Event& event : Tap(press.key)) {
            InputManager::GetInstance().OnEvent(event);
        }
        watch.AnswerSpeedKeys();
        InputManager::GetInstance().ResetFrame();
        EXPECT_EQ(watch.GetSpeed(), press.speed) << press.key;
    }
    watch.Start(Replay(), false);
    EXPECT_EQ(watch.GetSpeed(), 1.0f);
}

// Each round watched reads the replay's steering from its first step, and
// its end says how many steps were read.
TEST(ReplayWatch, EachRoundReadsTheSteeringFromItsFirstStep) {
    Replay replay;
    Steering up;
    up.keys = Steering::kUp;
    replay.changes = {{0, Steering()}, {2, up}};
    ReplayWatch watch;
    EXPECT_FALSE(watch.IsWatching());
    EXPECT_EQ(watch.Watched(), nullptr);
    watch.Start(replay, true);
    ASSERT_NE(watch.Watched(), nullptr);
    EXPECT_TRUE(watch.ReturnsToScores());
    for (int round = 0; round < 2; ++round) {
        watch.BeginRound();
        EXPECT_EQ(watch.NextStep(), Steering());
        EXPECT_EQ(watch.NextStep(), Steering());
        EXPECT_EQ(watch.NextStep(), up);
        EXPECT_EQ(watch.NextStep(), up);
    }
    EXPECT_EQ(watch.EndRound(), 4u);
    EXPECT_FALSE(watch.IsWatching());
    EXPECT_TRUE(watch.ReturnsToScores());
    watch.ForgetScores();
    EXPECT_FALSE(watch.ReturnsToScores());
}

}  // namespace
