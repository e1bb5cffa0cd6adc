// Bullets a script steers, over a real world and the engine's one
// interpreter: acceleration, turning, lives, tags as groups, the player's hit
// radius and speed, the pace of the round's time, the refusals of bad values,
// and a round using all of them kept and verified as a replay.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/game_api/game_events.h"
#include "engine/game_api/timers.h"
#include "engine/script_widget_test_support.h"
#include "game/app/screen.h"
#include "game/game_test_env.h"
#include "game/round/replay_files.h"
#include "game/round/round_plan.h"
#include "game/round/step_clock.h"
#include "game/screens/replay_check.h"
#include "game/screens/world.h"
#include "game/settings/config.h"
#include "support/temp_dir.h"

namespace {

using game_test::Frame;
using game_test::HeldKeys;
using game_test::Tap;
using scripttest::Messages;
using scripttest::Number;
using scripttest::RunLua;

// Set as kBaseBulletNumber in SetUp, so a round starts with no bullets of its own and each test
// counts only what its scripts spawn.
constexpr int kNoBullets = -100;  // every built-in wave has n <= 0
constexpr float kPi = 3.14159265f;

class BulletBehaviourTest : public game_test::GameTest {
protected:
    BulletBehaviourTest() : GameTest(11u) {}
    // Events, timers and the round plan are cleared before and after each test so handlers, timers
    // and waves set by one test's scripts cannot reach the next.
    void SetUp() override {
        GameTest::SetUp();
        ClearGameEvents();
        ClearTimers();
        ClearRoundPlan();
        kBaseBulletNumber = kNoBullets;
    }
    void TearDown() override {
        ClearGameEvents();
        ClearTimers();
        ClearRoundPlan();
        GameTest::TearDown();
    }

    // The Space tap on this frame starts a round; as ASSERT_EQ in a void helper only returns from
    // the helper, a failure here is recorded but the calling test goes on.
    static void StartQuietRound(World& world) {
        Frame(world, kStep, Tap(sf::Keyboard::Space));
        ASSERT_EQ(world.GetScreen(), Screen::Play);
    }
    // Each frame advances kStep; the cases count 60 such steps as one second of round time.
    static void Steps(World& world, int steps) {
        for (int i = 0; i < steps; ++i) {
            Frame(world, kStep);
        }
    }
    // Direction scaled by speed, compared below with the vx and vy a script gives.
    static sf::Vector2f Velocity(const Bullet& bullet) {
        return bullet.GetDirection() * bullet.GetSpeed();
    }

    game_test::LogCapture log_;
    HeldKeys noKeys_;
};

// One bullet's flight over a second of steps: where it ends and its velocity.
TEST_F(BulletBehaviourTest, AccelerationAndTurningShapeTheFlight) {
    // Positions follow the speed after each step: at rest with accel 60 the speed after step k is
    // k pixels a second, so the bullet covers the sum of k / 60 for k from 1 to 60, 30.5 pixels,
    // ending at 130.5. The slowing case runs 120 steps to show the bullet stays at rest rather
    // than reversing, and the turning cases get a wider margin for the stepwise arc.
    const struct {
        const char* name;
        const char* spawn;
        int steps;
        float x, y;    // where it ends, within `near`
        float vx, vy;  // its velocity then
        float near;
    } cases[] = {
        // 60 + 2 k pixels a second in step k: 60 + 61 pixels in a second.
        {"speeds up", "{x = 100, y = 100, vx = 60, vy = 0, accel = 120}", 60, 221.0f, 100.0f,
         180.0f, 0.0f, 0.05f},
        // Stops after half a second, 60 x 0.5 / 2 = 15 pixels on, and stays.
        {"slows to a stop and stays", "{x = 100, y = 100, vx = 60, vy = 0, accel = -120}", 120,
         115.0f, 100.0f, 0.0f, 0.0f, 0.6f},
        {"at rest sets off along +x", "{x = 100, y = 100, vx = 0, vy = 0, accel = 60}", 60, 130.5f,
         100.0f, 60.0f, 0.0f, 0.05f},
        // A quarter turn clockwise in a second: from right to down, along a
        // quarter circle of radius 100 / (pi / 2).
        {"turns clockwise", "{x = 100, y = 100, vx = 100, vy = 0, turn = 90}", 60,
         100.0f + 200.0f / kPi, 100.0f + 200.0f / kPi, 0.0f, 100.0f, 1.5f},
        {"turns anticlockwise", "{x = 100, y = 300, vx = 100, vy = 0, turn = -90}", 60,
         100.0f + 200.0f / kPi, 300.0f - 200.0f / kPi, 0.0f, -100.0f, 1.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        StartQuietRound(world);
        // The table follows SpawnBullet directly, Lua's call with a table constructor as the one
        // argument.
        ASSERT_EQ(RunLua(std::string("assert(Game.SpawnBullet") + c.spawn + ")"), "");
        Steps(world, c.steps);
        // One bullet in flight shows no wave added any and the spawned one was not removed.
        ASSERT_EQ(world.GetRound().BulletsInFlight(), 1);
        const Bullet& bullet = world.GetRound().Bullets()[0];
        EXPECT_NEAR(bullet.GetPosition().x, c.x, c.near);
        EXPECT_NEAR(bullet.GetPosition().y, c.y, c.near);
        EXPECT_NEAR(Velocity(bullet).x, c.vx, 0.05f);
        EXPECT_NEAR(Velocity(bullet).y, c.vy, 0.05f);
    }
}

// A bullet with a life leaves at its end; the others stay.
TEST_F(BulletBehaviourTest, ALifeRemovesTheBullet) {
    World world;
    StartQuietRound(world);
    ASSERT_EQ(RunLua("assert(Game.SpawnBullet{x = 100, y = 100, vx = 0, vy = 0, life = 0.5})\n"
                     "assert(Game.SpawnBullet{x = 200, y = 100, vx = 0, vy = 0})\n"
                     "assert(Game.SpawnPattern{kind = 'ring', x = 300, y = 100, count = 4, "
                     "speed = 0, life = 1})"),
              "");
    // The 0.5 life ends at step 30 and the ring's life of 1 at step 60, so the counts are taken a
    // few steps either side: 6 after 27, 5 after 33, and after 63 only the bullet without a life,
    // which never moved.
    Steps(world, 27);
    EXPECT_EQ(world.GetRound().BulletsInFlight(), 6);
    Steps(world, 6);
    EXPECT_EQ(world.GetRound().BulletsInFlight(), 5);
    Steps(world, 30);
    ASSERT_EQ(world.GetRound().BulletsInFlight(), 1);
    EXPECT_EQ(world.GetRound().Bullets()[0].GetPosition(), sf::Vector2f(200.0f, 100.0f));
}

// Tags: counted, cleared, read and changed as groups.
TEST_F(BulletBehaviourTest, TaggedBulletsActAsGroups) {
    World world;
    StartQuietRound(world);
    // Counts: 6 + 3 + 2 = 11 in all and 0 for a tag no bullet has; clearing 'b' removes 3 and
    // leaves 8; GetBullets takes an optional maximum and returns nothing for the cleared tag.
    ASSERT_EQ(RunLua("assert(Game.SpawnPattern{kind = 'ring', x = 100, y = 100, count = 6, "
                     "speed = 30, tag = 'a'} == 6)\n"
                     "assert(Game.SpawnPattern{kind = 'ring', x = 600, y = 100, count = 3, "
                     "speed = 30, tag = 'b'} == 3)\n"
                     "assert(Game.SpawnBullet{x = 50, y = 400, vx = 0, vy = 0})\n"
                     "assert(Game.SpawnBullet{x = 60, y = 400, vx = 0, vy = 0})\n"
                     "all, a, b, none = Game.CountBullets(), Game.CountBullets('a'), "
                     "Game.CountBullets('b'), Game.CountBullets('c')\n"
                     "clearedB = Game.ClearBullets('b')\n"
                     "left = Game.CountBullets()\n"
                     "four = #Game.GetBullets('a', 4)\n"
                     "six = #Game.GetBullets('a')\n"
                     "zero = #Game.GetBullets('b')\n"
                     "first = Game.GetBullets('a')[1]"),
              "");
    EXPECT_EQ(Number("all"), 11);
    EXPECT_EQ(Number("a"), 6);
    EXPECT_EQ(Number("b"), 3);
    EXPECT_EQ(Number("none"), 0);
    EXPECT_EQ(Number("clearedB"), 3);
    EXPECT_EQ(Number("left"), 8);
    EXPECT_EQ(Number("four"), 4);
    EXPECT_EQ(Number("six"), 6);
    EXPECT_EQ(Number("zero"), 0);
    // first was taken before any step, so it still holds the ring's first bullet at its centre.
    ASSERT_EQ(RunLua("fx, fy, fvx, fvy = first.x, first.y, first.vx, first.vy"), "");
    EXPECT_EQ(Number("fx"), 100);
    EXPECT_EQ(Number("fy"), 100);
    EXPECT_NEAR(Number("fvx"), 30, 1e-4);  // the ring's first bullet, along angle 0
    EXPECT_NEAR(Number("fvy"), 0, 1e-4);

    // Delayed aim: each bullet of the tag heads for the player, at its speed.
    Steps(world, 30);
    // After 30 steps the ring has spread, so each bullet needs its own direction to the player;
    // aim keeps each speed at 30 and returns how many it changed.
    ASSERT_EQ(RunLua("aimed = Game.SetBullets('a', {aim = true})"), "");
    EXPECT_EQ(Number("aimed"), 6);
    const sf::Vector2f player = world.GetRound().GetPlayer().GetPosition();
    int tagged = 0;
    for (const Bullet& bullet : world.GetRound().Bullets()) {
        const sf::Vector2f v = Velocity(bullet);
        if (v == sf::Vector2f(0.0f, 0.0f)) {
            continue;  // the untagged ones, at rest
        }
        ++tagged;
        const sf::Vector2f to = player - bullet.GetPosition();
        const float length = std::hypot(to.x, to.y);
        EXPECT_NEAR(v.x, 30.0f * to.x / length, 1e-3f);
        EXPECT_NEAR(v.y, 30.0f * to.y / length, 1e-3f);
    }
    EXPECT_EQ(tagged, 6);

    // Speed and angle together, then the velocity itself.
    ASSERT_EQ(RunLua("n = Game.SetBullets('a', {speed = 10, angle = 90, accel = 5, turn = 0, "
                     "color = {255, 0, 0}, face = 'flight'})"),
              "");
    EXPECT_EQ(Number("n"), 6);
    // Angles are in degrees with 90 along +y, so speed 10 at 90 reads back as vx 0, vy 10.
    ASSERT_EQ(RunLua("v = Game.GetBullets('a', 1)[1]; vx, vy = v.vx, v.vy"), "");
    EXPECT_NEAR(Number("vx"), 0, 1e-4);
    EXPECT_NEAR(Number("vy"), 10, 1e-4);
    // vx and vy replace the velocity whole; a tag no bullet has changes nothing and returns 0
    // rather than an error.
    ASSERT_EQ(RunLua("n = Game.SetBullets('a', {vx = -20, vy = 0, accel = 0})\n"
                     "v = Game.GetBullets('a', 1)[1]; vx, vy = v.vx, v.vy\n"
                     "unknown = Game.SetBullets('zz', {speed = 1})"),
              "");
    EXPECT_NEAR(Number("vx"), -20, 1e-4);
    EXPECT_NEAR(Number("vy"), 0, 1e-4);
    EXPECT_EQ(Number("unknown"), 0);

    // Without a tag ClearBullets removes everything, as always.
    ASSERT_EQ(RunLua("everything = Game.ClearBullets()"), "");
    // The 6 of tag 'a' and the 2 untagged ones; with no bullet left no behaviour stays active.
    EXPECT_EQ(Number("everything"), 8);
    EXPECT_FALSE(world.GetRound().Behaviours().Active());
}

// A small hit radius lets a bullet pass that the game's own would stop;
// a new round has the game's radius again.
TEST_F(BulletBehaviourTest, ASmallPlayerHitboxLetsANearBulletPass) {
    // The bullet sits 15 pixels right of the player's centre: with 9.5 on both it hits, with a
    // player radius of 2 (11.5 in all) it passes, and a bullet radius of 3 beside the player's 9.5
    // (12.5) passes too.
    const struct {
        const char* setup;  // run before the bullet comes
        bool hit;
    } cases[] = {
        {"", true},  // centres 15 pixels apart, within 9.5 + 9.5
        {"r = Game.SetPlayerHitbox(2)", false},
        {"r = Game.SetPlayerHitbox(2); Game.SetPlayerHitbox()", true},
        {"", false},  // the bullet's own radius, below
    };
    int i = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(i);
        World world;
        StartQuietRound(world);
        ASSERT_EQ(RunLua(c.setup), "");
        const sf::Vector2f p = world.GetRound().GetPlayer().GetPosition();
        // Only the fourth case, with i at 3, gives the bullet its own radius.
        const std::string radius = i == 3 ? ", radius = 3" : "";
        ASSERT_EQ(RunLua("assert(Game.SpawnBullet{x = " + std::to_string(p.x + 15.0f) +
                         ", y = " + std::to_string(p.y) + ", vx = 0, vy = 0" + radius + "})"),
                  "");
        // One frame is enough for the overlap to end the round.
        Frame(world, kStep);
        EXPECT_EQ(world.GetScreen() == Screen::Fail, c.hit);
        ++i;
    }
    World world;
    StartQuietRound(world);
    // SetPlayerHitbox returns the radius now in use, the game's 9.5 when called without one.
    ASSERT_EQ(RunLua("small = Game.SetPlayerHitbox(2); back = Game.SetPlayerHitbox()"), "");
    EXPECT_EQ(Number("small"), 2);
    EXPECT_EQ(Number("back"), 9.5);
    // EndRound moves to Fail on the next frame; Space then starts a round that has the game's
    // radius again despite the 1 set before.
    ASSERT_EQ(RunLua("Game.SetPlayerHitbox(1); Game.EndRound()"), "");
    Frame(world, kStep);
    ASSERT_EQ(world.GetScreen(), Screen::Fail);
    Frame(world, kStep, Tap(sf::Keyboard::Space));
    ASSERT_EQ(world.GetScreen(), Screen::Play);
    EXPECT_EQ(world.GetRound().GetPlayerHitbox(), 9.5f);
}

// The player's speed for this round: pixels a second in play.
TEST_F(BulletBehaviourTest, SetPlayerSpeedChangesThePlayersPace) {
    // Right is held for 30 steps: the default covers 180 pixels in that half second, 60 a second
    // covers 30, and a call without a value returns to the default.
    const struct {
        const char* call;
        float covered;  // pixels in half a second to the right
    } cases[] = {
        {"", 180.0f},  // twice kPlayerSpeed (180) a second
        {"speed = Game.SetPlayerSpeed(60)", 30.0f},
        {"Game.SetPlayerSpeed(60); speed = Game.SetPlayerSpeed()", 180.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        World world;
        StartQuietRound(world);
        ASSERT_EQ(RunLua(c.call), "");
        const float x = world.GetRound().GetPlayer().GetPosition().x;
        // Right is held only while this object lives, for the 30 steps of this case.
        HeldKeys right{sf::Keyboard::Right};
        Steps(world, 30);
        EXPECT_NEAR(world.GetRound().GetPlayer().GetPosition().x - x, c.covered, 0.01f);
    }
    // Without a round in play: refused.
    ASSERT_EQ(RunLua("speed = Game.SetPlayerSpeed(60)"), "");
    EXPECT_EQ(scripttest::Text("speed"), "");
}

// Half the time scale: half the distance a step, half the round's clock,
// timers and "update" at half pace.
TEST_F(BulletBehaviourTest, SetTimeScaleSlowsTheRoundItsTimersAndUpdate) {
    World world;
    StartQuietRound(world);
    // Scale 0.5 turns 60 steps into 0.5 s of round time: the 0.3 s timer has not fired after 30
    // steps (0.25 s) but has after 60, and the dt given to update adds up to 0.5.
    ASSERT_EQ(RunLua("scale = Game.SetTimeScale(0.5)\n"
                     "fired = false; Game.After(0.3, function() fired = true end)\n"
                     "heard = 0; Game.On('update', function(dt) heard = heard + dt end)\n"
                     "assert(Game.SpawnBullet{x = 100, y = 100, vx = 120, vy = 0, turn = 90})\n"
                     "assert(Game.SpawnBullet{x = 100, y = 300, vx = 120, vy = 0})"),
              "");
    EXPECT_EQ(Number("scale"), 0.5);
    const float before = world.GetRound().GetTime();
    Steps(world, 30);
    EXPECT_EQ(RunLua("assert(not fired)"), "");
    Steps(world, 30);
    EXPECT_EQ(RunLua("assert(fired)"), "");
    EXPECT_NEAR(world.GetRound().GetTime() - before, 0.5f, 1e-4f);
    EXPECT_NEAR(Number("heard"), 0.5, 1e-4);
    const Round& round = world.GetRound();
    // The plain bullet covered 60 pixels, one a step; the turning one a
    // quarter of its turn.
    EXPECT_NEAR(round.Bullets()[1].GetPosition().x, 160.0f, 1e-3f);
    // At 120 pixels a second for 0.5 s the plain bullet moves 60; the other turns 90 x 0.5 = 45
    // degrees, read from its velocity.
    const sf::Vector2f v = Velocity(round.Bullets()[0]);
    EXPECT_NEAR(std::atan2(v.y, v.x) * 180.0f / kPi, 45.0f, 0.05f);
    // SetTimeScale returns the scale now in use, 1 when called without one.
    ASSERT_EQ(RunLua("fast = Game.SetTimeScale(2); back = Game.SetTimeScale()"), "");
    EXPECT_EQ(Number("fast"), 2);
    EXPECT_EQ(Number("back"), 1);
    // A scale set in one round does not carry into the next, which starts at 1.
    ASSERT_EQ(RunLua("Game.SetTimeScale(3); Game.EndRound()"), "");
    Frame(world, kStep);
    Frame(world, kStep, Tap(sf::Keyboard::Space));
    ASSERT_EQ(world.GetScreen(), Screen::Play);
    EXPECT_EQ(world.GetRound().GetTimeScale(), 1.0f);
}

// Bad values are refused with the calling line and a false or nil result;
// only a wrong argument type is an error.
TEST_F(BulletBehaviourTest, BadValuesAreRefused) {
    World world;
    StartQuietRound(world);
    const struct {
        const char* call;
        const char* message;
    } cases[] = {
        {"Game.SpawnBullet{x = 1, y = 2, vx = 0, vy = 0, accel = 'x'}",
         "Game.SpawnBullet: accel must be a number, got string"},
        {"Game.SpawnBullet{x = 1, y = 2, vx = 0, vy = 0, turn = 1e9}",
         "Game.SpawnBullet: turn must be from -36000 to 36000 degrees a second, got 1000000000"},
        {"Game.SpawnBullet{x = 1, y = 2, vx = 0, vy = 0, life = 0}",
         "Game.SpawnBullet: life must be more than 0"},
        {"Game.SpawnBullet{x = 1, y = 2, vx = 0, vy = 0, tag = string.rep('t', 65)}",
         "Game.SpawnBullet: tag must be a string of 1 to 64 bytes"},
        {"Game.SpawnBullet{x = 1, y = 2, vx = 0, vy = 0, tag = ''}",
         "Game.SpawnBullet: tag must be a string of 1 to 64 bytes"},
        {"Game.SpawnBullet{x = 1, y = 2, vx = 0, vy = 0, radius = -1}",
         "Game.SpawnBullet: radius must be from 0 to 1000 pixels, got -1"},
        {"Game.SpawnBullet{x = 1, y = 2, vx = 0, vy = 0, face = 'up'}",
         "Game.SpawnBullet: face must be \"spin\" or \"flight\", got \"up\""},
        {"Game.SpawnBullet{x = 1, y = 2, vx = 0, vy = 0, color = {1, 2}}",
         "Game.SpawnBullet: color must be a list {r, g, b [, a]} of numbers from 0 to 255, "
         "got 2 entries"},
        {"Game.SpawnBullet{x = 1, y = 2, vx = 0, vy = 0, color = {300, 0, 0}}",
         "Game.SpawnBullet: color entry 1 must be from 0 to 255, got 300"},
        {"Game.SpawnBullet{x = 1, y = 2, vx = 0, vy = 0, color = 'red'}",
         "Game.SpawnBullet: color must be a table, got string"},
        {"Game.SpawnBullet{x = 1, y = 2, vx = 0, vy = 0, scale = -0.5}",
         "Game.SpawnBullet: scale must be from 0 to 100, got -0.5"},
        {"Game.SpawnBullet{x = 1, y = 2, vx = 0, vy = 0, acel = 1}",
         "Game.SpawnBullet: unknown key \"acel\" (did you mean accel?)"},
        {"Game.SpawnPattern{kind = 'ring', x = 1, y = 2, count = 3, speed = 1, face = 'x'}",
         "Game.SpawnPattern: face must be \"spin\" or \"flight\""},
        {"Game.SetWaves{{at = 1, count = 3, life = -2}}",
         "Game.SetWaves: entry 1: life must be more than 0"},
        {"Game.SetBullets('a', {speed = 1, vx = 2})",
         "Game.SetBullets: vx and vy set the velocity whole; speed and angle go without them"},
        {"Game.SetBullets('a', {aim = 1})", "Game.SetBullets: aim must be a boolean, got number"},
        {"Game.SetBullets('a', {aim = true, angle = 5})",
         "Game.SetBullets: aim turns the bullets toward the player"},
        {"Game.SetBullets('a', {spead = 1})",
         "Game.SetBullets: unknown key \"spead\" (did you mean speed?)"},
        {"Game.SetBullets('a', {speed = -1})",
         "Game.SetBullets: speed must be from 0 to 1000000 pixels a second, got -1"},
        {"Game.GetBullets('a', 2.5)",
         "Game.GetBullets: max must be a whole number from 0 to 50000, got 2.5"},
        {"Game.SetTimeScale(5)", "Game.SetTimeScale: scale must be from 0.05 to 4, got 5"},
        {"Game.SetTimeScale(0)", "Game.SetTimeScale: scale must be from 0.05 to 4, got 0"},
        {"Game.SetPlayerHitbox(-1)",
         "Game.SetPlayerHitbox: radius must be from 0 to 1000 pixels, got -1"},
        {"Game.SetPlayerSpeed(1e9)",
         "Game.SetPlayerSpeed: pixelsPerSecond must be from 0 to 10000 pixels a second"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        Messages messages;
        ASSERT_EQ(RunLua(std::string("\nresult = ") + c.call, "@mod.lua"), "");
        EXPECT_FALSE(scripttest::Bool("result"));
        ASSERT_EQ(messages.Told().size(), 1u) << messages.All();
        EXPECT_EQ(messages.Told()[0].rfind(std::string("mod.lua:2: ") + c.message, 0), 0u)
            << messages.Told()[0];
    }
    // The refused calls left no bullets and no planned waves.
    EXPECT_EQ(world.GetRound().BulletsInFlight(), 0);
    EXPECT_EQ(PlannedWaves(), nullptr);

    const struct {
        const char* call;
        const char* error;
    } wrongTypes[] = {
        {"Game.CountBullets({})", "Game.CountBullets: argument 1 (tag) must be a string or nil"},
        {"Game.ClearBullets(5)", "Game.ClearBullets: argument 1 (tag) must be a string or nil"},
        {"Game.SetBullets(nil, {})", "Game.SetBullets: argument 1 (tag) must be a string"},
        {"Game.SetBullets('a')", "Game.SetBullets: argument 2 (changes) must be a table"},
        {"Game.GetBullets()", "Game.GetBullets: argument 1 (tag) must be a string"},
        {"Game.SetTimeScale('fast')", "Game.SetTimeScale: argument 1 (scale) must be a number"},
    };
    // A wrong argument type raises a Lua error, which RunLua returns as text; the test looks for
    // the line and message inside it.
    for (const auto& c : wrongTypes) {
        SCOPED_TRACE(c.call);
        const std::string error = RunLua(std::string("\n") + c.call, "@mod.lua");
        EXPECT_NE(error.find(std::string("mod.lua:2: ") + c.error), std::string::npos) << error;
    }
}

// Waves carry behaviours to every bullet they release.
TEST_F(BulletBehaviourTest, WavesGiveTheirBulletsBehaviours) {
    // Waves are set before the round starts; wave 'w' has a life of 2 s, 120 steps, so its 5
    // bullets are there after 6 steps and gone after 126.
    ASSERT_EQ(RunLua("assert(Game.SetWaves{{at = 0, count = 5, kind = 'ring', x = 300, "
                     "y = 200, speed = 0, tag = 'w', life = 2, scale = 1.4, "
                     "color = {0, 255, 0, 128}}, {at = 0, count = 2, speed = 50, tag = 'e'}})"),
              "");
    World world;
    StartQuietRound(world);
    Steps(world, 6);
    ASSERT_EQ(RunLua("w, e = Game.CountBullets('w'), Game.CountBullets('e')"), "");
    EXPECT_EQ(Number("w"), 5);
    EXPECT_GE(Number("e"), 1);
    Steps(world, 120);
    ASSERT_EQ(RunLua("w = Game.CountBullets('w')"), "");
    EXPECT_EQ(Number("w"), 0);
}

// A round whose scripts steer bullets, change them as groups and change the
// player and the pace of time plays the same again: it verifies.
class BehaviourReplayTest : public BulletBehaviourTest {
protected:
    void SetUp() override {
        BulletBehaviourTest::SetUp();
        // Unlike the other tests the round also has the built-in waves, and the replay file goes
        // into this test's temporary folder.
        kBaseBulletNumber = 4;
        SetReplayFolder(dir_.Path().string() + "/replays/");
        // Each round start changes pace, hitbox and speed and starts a timer that spawns rings at
        // random places, aims them and clears them past 40; roundEnd cancels it so it does not
        // outlive the round.
        ASSERT_EQ(RunLua(R"(
            local spawner
            Game.On("roundStart", function()
                Game.SetTimeScale(1.3)
                Game.SetPlayerHitbox(6)
                Game.SetPlayerSpeed(300)
                spawner = Game.Every(0.25, function()
                    Game.SpawnPattern{kind = 'ring', x = math.random(0, 760), y = 20,
                                      count = 5, speed = 40, accel = 30, turn = 20,
                                      face = 'flight', tag = 'r', life = 6}
                    Game.SetBullets('r', {aim = true})
                    if Game.CountBullets('r') > 40 then Game.ClearBullets('r') end
                end)
            end)
            Game.On("roundEnd", function() Game.Cancel(spawner) end))"),
                  "");
    }
    void TearDown() override {
        // Resets the replay folder set in SetUp.
        SetReplayFolder("");
        BulletBehaviourTest::TearDown();
    }

    TempDir dir_;
};

TEST_F(BehaviourReplayTest, ARoundWithSteeredBulletsVerifies) {
    ReplayResult played;
    {
        World world;
        // A plain frame comes before the tap that starts the round.
        Frame(world, kStep);
        Frame(world, kStep, Tap(sf::Keyboard::Space));
        ASSERT_EQ(world.GetScreen(), Screen::Play);
        HeldKeys keys;
        // At most two minutes of 1/60 s frames, switching between Left and Right every 40 frames;
        // the round must end in Fail within them.
        for (int frame = 0; frame < 60 * 120 && world.GetScreen() == Screen::Play; ++frame) {
            keys.Set({(frame / 40) % 2 == 0 ? sf::Keyboard::Left : sf::Keyboard::Right});
            Frame(world, 1.0f / 60);
        }
        ASSERT_EQ(world.GetScreen(), Screen::Fail) << "the round did not end";
        played = world.GetLastResult();
    }
    Replay replay;
    std::string problem;
    // The played round was written under kLastReplayName in the folder from SetUp, and its stored
    // result must equal the one the world reported.
    ASSERT_TRUE(
        ReadReplayFile(dir_.Path().string() + "/replays/" + kLastReplayName, replay, problem))
        << problem;
    EXPECT_EQ(replay.result, played);
    // Clears timers left from the played round before the check replays it in a fresh world.
    ClearTimers();
    World world;
    const ReplayCheck check = CheckReplay(world, replay);
    // The replay must run to its end and match.
    EXPECT_TRUE(check.ended);
    EXPECT_TRUE(check.matches) << DescribeCheck(check, replay);
}

}  // namespace
