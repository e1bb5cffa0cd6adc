#include "game/app/frame_pacing.h"

#include <string>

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

// Frames one after another, each at its time: whether it is drawn, and how
// long the loop may then wait for an event.
TEST(FramePacing, StillAndSlowScreensAreDrawnOnlyAfterChangesOrWhenDue) {
    const struct {
        const char* what;
        int at;  // milliseconds
        Motion motion;
        bool events;
        double tooltipIn;
        bool drawn;
        int wait;  // milliseconds
    } frames[] = {
        {"a round", 0, Motion::Moving, false, -1, true, 0},
        {"a round", 16, Motion::Moving, false, -1, true, 0},
        {"paused: the pause shows", 33, Motion::Still, true, -1, true, 0},
        {"paused: the overlay drawn", 50, Motion::Still, false, -1, true, 50},
        {"nothing happened", 100, Motion::Still, false, -1, false, 50},
        {"nothing happened", 150, Motion::Still, false, -1, false, 50},
        {"a key", 160, Motion::Still, true, -1, false, 0},
        {"what the key did", 161, Motion::Still, false, -1, true, 50},
        {"nothing happened", 211, Motion::Still, false, -1, false, 50},
        {"the pointer on a button", 230, Motion::Still, true, 0.8, false, 0},
        {"the hover", 231, Motion::Still, false, 0.8, true, 50},
        {"the tooltip waits", 281, Motion::Still, false, 0.75, false, 50},
        {"the tooltip waits", 1000, Motion::Still, false, 0.03125, false, 31},
        {"the tooltip fades in", 1032, Motion::Still, false, 0, true, 0},
        {"the tooltip fades in", 1081, Motion::Still, false, 0, true, 0},
        {"the tooltip stands", 1200, Motion::Still, false, -1, true, 0},
        {"the tooltip drawn whole", 1216, Motion::Still, false, -1, true, 50},
        {"a second without a change", 2150, Motion::Still, false, -1, false, 50},
        {"drawn again after a second", 2216, Motion::Still, false, -1, true, 50},
        {"the fail screen: its background", 2250, Motion::Slow, true, -1, false, 0},
        {"the fail screen", 2251, Motion::Slow, false, -1, true, 50},
        {"the fail screen", 2301, Motion::Slow, false, -1, false, 50},
        {"the fail screen", 2451, Motion::Slow, false, -1, false, 50},
        {"the fail screen: a quarter second on", 2501, Motion::Slow, false, -1, true, 50},
        {"a round again", 2600, Motion::Moving, true, -1, false, 0},
        {"a round", 2616, Motion::Moving, false, -1, true, 0},
    };
    FramePacer pacer;
    for (const auto& frame : frames) {
        SCOPED_TRACE(std::string(frame.what) + " at " + std::to_string(frame.at) + " ms");
        const sf::Time at = sf::milliseconds(frame.at);
        EXPECT_EQ(pacer.Draws(at), frame.drawn);
        EXPECT_EQ(pacer.EndFrame(frame.motion, frame.events, frame.tooltipIn, at).asMilliseconds(),
                  frame.wait);
    }
}
