/*
 * Checks frame pacing in three ways. PacedFrameLimit is checked as a pure table of configured cap
 * and idleness. PaceFrames is checked on a real window whose focus is told through the input
 * manager's event path. A FramePacer is driven along one timeline and decides, frame by frame,
 * whether to draw and how long the loop may wait. The second test writes the global kFrameLimit
 * and puts it back at the end, and the third feeds all its rows to one pacer in order, so each
 * row's result depends on the rows before it.
 */
#include "game/app/frame_pacing.h"

#include <string>

#include <gtest/gtest.h>
#include <SFML/Window/Event.hpp>

#include "engine/input/input_mgr.h"
#include "game/settings/config.h"

// An idle frame gets the lower of the configured cap and 20, and a cap of 0 counts as none: 144
// idle gives 20, 15 idle stays 15 and 0 idle gives 20, while moving frames keep the cap as it is,
// 0 included.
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
    // The global is restored by hand at the end; a failing EXPECT does not leave the test early,
    // so that restore still runs.
    const int savedLimit = kFrameLimit;
    kFrameLimit = 60;
    sf::Window window(sf::VideoMode(32, 32), "pacing");
    InputManager& input = InputManager::GetInstance();
    sf::Event focus{};
    const auto tell = [&](sf::Event::EventType type) {
        focus.type = type;
        input.OnEvent(focus);
    };
    // Focus is given first because the input manager is a singleton and an earlier test may have
    // left it without focus.
    tell(sf::Event::GainedFocus);
    EXPECT_EQ(PaceFrames(window, false), 60u);
    EXPECT_EQ(PaceFrames(window, true), kIdleFrameRate);
    tell(sf::Event::LostFocus);
    EXPECT_EQ(PaceFrames(window, false), kIdleFrameRate);
    tell(sf::Event::GainedFocus);
    EXPECT_EQ(PaceFrames(window, false), 60u);
    // With no cap, moving frames are left unlimited (0) while idle ones are still held at the idle
    // rate.
    kFrameLimit = 0;
    EXPECT_EQ(PaceFrames(window, true), kIdleFrameRate);
    EXPECT_EQ(PaceFrames(window, false), 0u);
    window.setFramerateLimit(0);
    kFrameLimit = savedLimit;
}

// Frames one after another, each at its time: whether it is drawn, and how
// long the loop may then wait for an event.
TEST(FramePacing, StillAndSlowScreensAreDrawnOnlyWhileAChangeSettlesOrWhenDue) {
    const struct {
        const char* what;
        int at;  // milliseconds
        Motion motion;
        bool events;
        // Seconds until the tooltip needs drawing, and -1 when none is pending: 0.03125 s gives a
        // 31 ms wait, while 0.55 s is held to the 50 ms that settled frames wait.
        double tooltipIn;
        bool drawn;
        int wait;  // milliseconds
    } frames[] = {
        {"a round", 0, Motion::Moving, false, -1, true, 0},
        {"a round", 16, Motion::Moving, false, -1, true, 0},
        {"paused: the pause shows", 33, Motion::Still, true, -1, true, 0},
        {"paused: what follows shows", 83, Motion::Still, false, -1, true, 0},
        {"paused: settled", 283, Motion::Still, false, -1, true, 50},
        {"nothing happened", 333, Motion::Still, false, -1, false, 50},
        {"a key", 400, Motion::Still, true, -1, false, 0},
        {"what the key did", 401, Motion::Still, false, -1, true, 0},
        {"what followed from the key", 451, Motion::Still, false, -1, true, 0},
        {"settled after the key", 651, Motion::Still, false, -1, true, 50},
        {"nothing happened", 701, Motion::Still, false, -1, false, 50},
        {"the pointer on a button", 730, Motion::Still, true, 0.8, false, 0},
        {"the hover", 731, Motion::Still, false, 0.8, true, 0},
        {"the hover settled", 981, Motion::Still, false, 0.55, true, 50},
        {"the tooltip waits", 1500, Motion::Still, false, 0.03125, false, 31},
        {"the tooltip fades in", 1532, Motion::Still, false, 0, true, 0},
        {"the tooltip fades in", 1581, Motion::Still, false, 0, true, 0},
        {"the tooltip stands", 1700, Motion::Still, false, -1, true, 0},
        {"the tooltip settled", 1950, Motion::Still, false, -1, true, 50},
        {"a second without a change", 2900, Motion::Still, false, -1, false, 50},
        {"drawn again after a second", 2950, Motion::Still, false, -1, true, 50},
        {"the fail screen: its background", 3000, Motion::Slow, true, -1, false, 0},
        {"the fail screen", 3001, Motion::Slow, false, -1, true, 0},
        {"the fail screen settled", 3251, Motion::Slow, false, -1, true, 50},
        {"the fail screen", 3301, Motion::Slow, false, -1, false, 50},
        {"the fail screen", 3451, Motion::Slow, false, -1, false, 50},
        {"the fail screen: a quarter second on", 3501, Motion::Slow, false, -1, true, 50},
        {"a round again", 3600, Motion::Moving, true, -1, false, 0},
        {"a round", 3616, Motion::Moving, false, -1, true, 0},
    };
    // One pacer for every row, because whether a frame is drawn depends on what earlier EndFrame
    // calls recorded.
    FramePacer pacer;
    for (const auto& frame : frames) {
        SCOPED_TRACE(std::string(frame.what) + " at " + std::to_string(frame.at) + " ms");
        const sf::Time at = sf::milliseconds(frame.at);
        // Draws is asked before EndFrame, as in the loop, so a frame with events is not drawn
        // itself but the next one is (a key at 400, a draw at 401). With nothing changing, a Still
        // screen is drawn again a second after its last draw (1950, then 2950) and a Slow one a
        // quarter second after (3251, then 3501).
        EXPECT_EQ(pacer.Draws(at), frame.drawn);
        // asMilliseconds truncates, so the tooltip's 31.25 ms is expected as 31.
        EXPECT_EQ(pacer.EndFrame(frame.motion, frame.events, frame.tooltipIn, at).asMilliseconds(),
                  frame.wait);
    }
}
