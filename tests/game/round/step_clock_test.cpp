// Frames' time into the round's fixed steps: one step a frame at 60 frames a
// second however the frames jitter, the right number of steps at other
// rates, a long frame counted as the longest, and nothing from bad times.
#include "game/round/step_clock.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

TEST(StepClockTest, FramesGiveTheStepsTheirTimeHolds) {
    const struct {
        const char* what;
        std::vector<float> frames;  // repeated in turn
        int count;                  // frames
        float speed;
        int steps;         // in all
        int mostPerFrame;  // in any one frame
    } cases[] = {
        {"60 a second, jittering by a millisecond",
         {0.0162f, 0.0172f, 0.0166f, 0.0167f},
         600,
         1,
         600,
         1},
        {"30 a second", {1.0f / 30}, 300, 1, 600, 2},
        {"144 a second", {1.0f / 144}, 1440, 1, 600, 1},
        {"uneven", {0.004f, 0.031f, 0.0167f, 0.011f}, 400, 1, 376, 2},
        {"a 5 s frame counts as 0.1 s", {5.0f}, 1, 1, 6, 6},
        {"watched 8 times as fast", {1.0f / 60}, 60, 8, 480, 8},
        {"watched a quarter as fast", {1.0f / 60}, 60, 0.25f, 15, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StepClock clock;
        int steps = 0, most = 0;
        for (int i = 0; i < c.count; ++i) {
            const int now =
                clock.Take(c.frames[static_cast<std::size_t>(i) % c.frames.size()], c.speed);
            steps += now;
            most = std::max(most, now);
        }
        EXPECT_EQ(steps, c.steps);
        EXPECT_EQ(most, c.mostPerFrame);
    }
}

TEST(StepClockTest, BadTimesGiveNoStepAndDropForgetsWhatWasCarried) {
    StepClock clock;
    for (const float bad : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        EXPECT_EQ(clock.Take(bad), 0) << bad;
    }
    EXPECT_EQ(clock.Take(0.5f * kStep), 0);
    EXPECT_EQ(clock.Take(0.5f * kStep), 1);
    EXPECT_EQ(clock.Take(0.7f * kStep), 0);
    clock.Drop();
    EXPECT_EQ(clock.Take(0.7f * kStep), 0);
    EXPECT_EQ(clock.Take(0.5f * kStep), 1);
}

}  // namespace
