/*
 * Tests PadDirection, which reads the stick and hat axes of the pads a FakePads object reports and
 * returns one direction vector, and IsPadStartButton. Axis values run from -100 to 100 and results
 * from -1 to 1. The cases cover a dead zone, scaling past it, and corners that never read longer
 * than a side. They also cover a hat that adds to the stick within the same limit, and the choice
 * among several pads.
 */
#include "engine/input/gamepad.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "support/fake_pads.h"

namespace {

using Axis = sf::Joystick::Axis;

// If the range past the dead zone is scaled linearly, 62.5 reading 0.5 puts the zone's edge at 25.
// The point (20, -15) has a length of exactly 25 and reads 0.
TEST(PadDirection, StickDeadZoneAndDirectionalPad) {
    struct Case {
        const char* name;
        float x, y, povX, povY;
        float wantX, wantY;
    };
    // NaN axes must read as 0 and must not spread into the result.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {"at rest", 0, 0, 0, 0, 0, 0},
        {"inside the dead zone", 20, -15, 0, 0, 0, 0},
        {"full right", 100, 0, 0, 0, 1, 0},
        {"full up", 0, -100, 0, 0, 0, -1},
        {"half way past the zone", 62.5f, 0, 0, 0, 0.5f, 0},
        {"a corner reads no longer than a side", 100, 100, 0, 0, 0.70710678f, 0.70710678f},
        {"hat left and down", 0, 0, -100, 100, -1, 1},
        {"hat less than half way", 0, 0, 40, -40, 0, 0},
        {"stick and hat the same way stay whole", 100, 0, 100, 0, 1, 0},
        {"stick and hat opposite cancel", 100, 0, -100, 0, 0, 0},
        {"values beyond the range", 400, 0, 0, 0, 1, 0},
        {"not a number", nan, nan, nan, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh FakePads for each case keeps axis values from carrying over between cases.
        FakePads pads;
        pads.Connect(0);
        pads.Set(0, Axis::X, c.x);
        pads.Set(0, Axis::Y, c.y);
        pads.Set(0, Axis::PovX, c.povX);
        pads.Set(0, Axis::PovY, c.povY);
        const sf::Vector2f got = PadDirection(pads);
        EXPECT_NEAR(got.x, c.wantX, 1e-5);
        EXPECT_NEAR(got.y, c.wantY, 1e-5);
    }
}

TEST(PadDirection, TheFirstConnectedPadThatPointsCounts) {
    FakePads pads;
    EXPECT_EQ(PadDirection(pads), sf::Vector2f(0, 0));
    // Axes of a pad that is not connected are not read.
    pads.Set(1, Axis::X, 100);
    EXPECT_EQ(PadDirection(pads), sf::Vector2f(0, 0));
    // A pad plugged in later is read from then on.
    pads.Connect(1);
    EXPECT_EQ(PadDirection(pads), sf::Vector2f(1, 0));
    // A pad at rest before it does not hide it.
    pads.Connect(0);
    // An axis value of 3 lies inside the dead zone, so pad 0 is at rest and pad 1 still decides.
    pads.Set(0, Axis::Y, 3);
    EXPECT_EQ(PadDirection(pads), sf::Vector2f(1, 0));
    // Once pad 0 points, through its hat, it is used in place of pad 1, since it comes first.
    pads.Set(0, Axis::PovY, -100);
    EXPECT_EQ(PadDirection(pads), sf::Vector2f(0, -1));
    pads.Disconnect(0);
    pads.Disconnect(1);
    EXPECT_EQ(PadDirection(pads), sf::Vector2f(0, 0));
    // A pad without axes points nowhere.
    pads.Connect(5);
    EXPECT_EQ(PadDirection(pads), sf::Vector2f(0, 0));
}

TEST(PadDirection, StartButtons) {
    // Among all ButtonCount buttons, only 0, 7 and 9 count as start buttons.
    for (unsigned int button = 0; button < sf::Joystick::ButtonCount; ++button) {
        EXPECT_EQ(IsPadStartButton(button), button == 0 || button == 7 || button == 9) << button;
    }
}

}  // namespace
