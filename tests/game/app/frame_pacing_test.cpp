#include "game/app/frame_pacing.h"

#include <gtest/gtest.h>
#include <SFML/Window/Event.hpp>

#include "engine/input/input_mgr.h"
#include "game/settings/config.h"

TEST(FramePacing, IdleFramesAreCappedAtTheIdleRateUnlessTheCapIsLower) {
    const struct {
        unsigned int configured;
        bool idle;
        unsigned int expected;
    } cases[] = {
        {60, false, 60}, {60, true, 20}, {0, false, 0},   {0, true, 20},  {144, true, 20},
        {20, true, 20},  {15, true, 15}, {15, false, 15}, {21, true, 20},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PacedFrameLimit(c.configured, c.idle), c.expected)
            << c.configured << (c.idle ? " idle" : " moving");
    }
}

// The window's pacing follows the pause and the focus, as the window's
// events tell the input manager about it.
TEST(FramePacing, APausedRoundAndAWindowWithoutFocusArePacedAtTheIdleRate) {
    const int savedLimit = kFrameLimit;
    kFrameLimit = 60;
    sf::Window window(sf::VideoMode(32, 32), "pacing");
    InputManager& input = InputManager::GetInstance();
    sf::Event focus{};
    const auto tell = [&](sf::Event::EventType type) {
        focus.type = type;
        input.OnEvent(focus);
    };
    tell(sf::Event::GainedFocus);
    EXPECT_EQ(PaceFrames(window, false), 60u);
    EXPECT_EQ(PaceFrames(window, true), kIdleFrameRate);
    tell(sf::Event::LostFocus);
    EXPECT_EQ(PaceFrames(window, false), kIdleFrameRate);
    tell(sf::Event::GainedFocus);
    EXPECT_EQ(PaceFrames(window, false), 60u);
    kFrameLimit = 0;
    EXPECT_EQ(PaceFrames(window, true), kIdleFrameRate);
    EXPECT_EQ(PaceFrames(window, false), 0u);
    window.setFramerateLimit(0);
    kFrameLimit = savedLimit;
}
