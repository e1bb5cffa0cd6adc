// The game's events, round state and control as scripts see them, over a
// real world and the engine's one interpreter.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/game_api/game_control.h"
#include "engine/game_api/game_events.h"
#include "engine/script_widget_test_support.h"
#include "engine/ui_test_support.h"
#include "game/settings/config.h"
#include "game/app/screen.h"
#include "game/screens/world.h"
#include "game/game_test_env.h"
#include "util/random.h"

namespace {

using game_test::Frame;
using game_test::HeldKeys;
using game_test::Tap;
using scripttest::Messages;
using scripttest::Notes;
using scripttest::Number;
using scripttest::RunLua;
using scripttest::Text;

constexpr int kNoBullets = -100;  // every wave has n <= 0

class WorldEventsTest : public game_test::GameTest {
protected:
    WorldEventsTest() : GameTest(99u) {}
    void SetUp() override {
        GameTest::SetUp();
        ClearGameEvents();
        DeclareScreens();
        ASSERT_EQ(scripttest::StartNotes(), "");
    }
    void TearDown() override {
        ClearGameEvents();
        GameTest::TearDown();
    }

    static void HitThePlayer(World& world, float dt) {
        world.GetRound().AddBulletForTest(world.GetRound().GetPlayer().GetPosition(),
                                          sf::Vector2f(0, 0));
        Frame(world, dt);
        ASSERT_EQ(world.GetScreen(), Screen::Fail);
    }

    game_test::LogCapture log_;
    HeldKeys noKeys_;
};

// A round with two packets, the hit and a restart with Return: every event
// but "frame" in order with its arguments, "frame" once a frame with the
// world's dt, and Game.GetRound() inside "roundEnd" already on the fail
// screen with the handler's own three numbers.
TEST_F(WorldEventsTest, EventsComeInOrderWithTheirArgumentsOverARoundAndARestart) {
    // In a 20 x 20 field every packet appears where the player stands.
    kWidth = 20.0f;
    kHeight = 20.0f;
    kBaseBulletNumber = kNoBullets;
    ASSERT_EQ(RunLua(R"(
        frames, dtSum = 0, 0
        assert(Game.On("frame", function(dt) frames = frames + 1; dtSum = dtSum + dt end))
        for _, event in ipairs{"keyPressed", "keyReleased", "screen", "roundStart",
                               "packetCollected"} do
            assert(Game.On(event, function(...) note(event, ...) end))
        end
        assert(Game.On("roundEnd", function(time, most, packets)
            ended = {time, most, packets}
            inside = Game.GetRound()
            note("roundEnd", most, packets, inside.screen)
        end)))"),
              "");
    World world;
    Frame(world, 0.25f, Tap(sf::Keyboard::Space));
    // Frames no longer than the round's longest step, so the round counts
    // them whole; "frame" hears every frame's own time all the same.
    for (int i = 0; i < 250; ++i) {
        Frame(world, 0.1f);
    }
    ASSERT_EQ(world.GetRound().GetPacketsCollected(), 2);
    HitThePlayer(world, 0.5f);
    const Round& round = world.GetRound();
    EXPECT_EQ(Number("frames"), 252);
    EXPECT_NEAR(Number("dtSum"), 25.75, 1e-3);
    ASSERT_EQ(RunLua("t, m, p = ended[1], ended[2], ended[3]\n"
                     "it, im, ip = inside.time, inside.maxBullets, inside.packets\n"
                     "ib, ifield = inside.bullets, inside.packetsOnField"),
              "");
    EXPECT_FLOAT_EQ(static_cast<float>(Number("t")), round.GetDeathTime());
    EXPECT_NEAR(Number("t"), 25.0, 1e-2);  // the clock stops before the hit frame counts
    EXPECT_EQ(Number("m"), round.GetMaxBullets());
    EXPECT_EQ(Number("p"), 2);
    EXPECT_EQ(Number("it"), Number("t"));
    EXPECT_EQ(Number("im"), Number("m"));
    EXPECT_EQ(Number("ip"), 2);
    EXPECT_EQ(Number("ib"), round.BulletsInFlight());
    EXPECT_EQ(Number("ifield"), round.PacketsOnField());

    Frame(world, 0.25f, Tap(sf::Keyboard::Return));
    EXPECT_EQ(world.GetScreen(), Screen::Play);
    EXPECT_EQ(Notes(),
              "keyPressed Space\nkeyReleased Space\nroundStart\nscreen play\n"
              "packetCollected 1\npacketCollected 2\n"
              "roundEnd 1 2 fail\nscreen fail\n"
              "keyPressed Return\nkeyReleased Return\nroundStart\nscreen play");
    EXPECT_EQ(Number("frames"), 253);
    EXPECT_EQ(log_.Count("begin playing"), 2);
}

// Game.GetRound on each screen: a fresh table each call, the round's clock in
// play, and the result of the hit behind the fail screen while the round
// runs on.
TEST_F(WorldEventsTest, GetRoundReportsTheScreenAndTheRound) {
    kBaseBulletNumber = 5;
    World world;
    ASSERT_EQ(RunLua("a = Game.GetRound(); b = Game.GetRound()\n"
                     "fresh = a ~= b; screen = a.screen; time = a.time"),
              "");
    EXPECT_TRUE(scripttest::Bool("fresh"));
    EXPECT_EQ(Text("screen"), "title");
    EXPECT_EQ(Number("time"), 0);
    Frame(world, 0.01f, Tap(sf::Keyboard::Space));
    for (int i = 0; i < 20; ++i) {
        Frame(world, 0.1f);
    }
    ASSERT_EQ(world.GetScreen(), Screen::Play);
    ASSERT_EQ(RunLua("r = Game.GetRound(); screen = r.screen; time = r.time\n"
                     "bullets = r.bullets; most = r.maxBullets"),
              "");
    EXPECT_EQ(Text("screen"), "play");
    EXPECT_FLOAT_EQ(static_cast<float>(Number("time")), world.GetRound().GetTime());
    EXPECT_EQ(Number("bullets"), world.GetRound().BulletsInFlight());
    EXPECT_GT(Number("bullets"), 0);
    EXPECT_EQ(Number("most"), world.GetRound().GetMaxBullets());
    HitThePlayer(world, 0.1f);
    for (int i = 0; i < 10; ++i) {
        Frame(world, 0.1f);
    }
    ASSERT_EQ(RunLua("r = Game.GetRound(); screen = r.screen; time = r.time"), "");
    EXPECT_EQ(Text("screen"), "fail");
    EXPECT_FLOAT_EQ(static_cast<float>(Number("time")), world.GetRound().GetDeathTime());
    EXPECT_GT(world.GetRound().GetTime(), world.GetRound().GetDeathTime());
}

// Game.StartRound from a click on the title screen starts the round in that
// frame as a released Space does; during play it is refused; from the fail
// screen (here inside "roundEnd", in the frame of the hit) it restarts.
TEST_F(WorldEventsTest, StartRoundFromAClickAndAnEventRefusedDuringPlay) {
    kBaseBulletNumber = kNoBullets;
    World world;
    ASSERT_EQ(RunLua(R"(
        started = "not clicked"
        Screens.Attach("title", Button{onClick = function() started = Game.StartRound() end}))"),
              "");
    uitest::MoveMouse(5, 5);
    Frame(world, 0.1f);
    uitest::PressLeft();
    Frame(world, 0.1f);
    uitest::ReleaseLeft();
    Frame(world, 0.1f);
    uitest::MoveMouse(-10000, -10000);
    EXPECT_TRUE(scripttest::Bool("started"));
    EXPECT_EQ(world.GetScreen(), Screen::Play);
    EXPECT_EQ(world.GetRound().GetTime(), 0.0f);
    EXPECT_EQ(log_.Count("begin playing"), 1);

    Frame(world, 0.1f);
    ASSERT_EQ(RunLua("during = Game.StartRound()"), "");
    EXPECT_FALSE(scripttest::Bool("during"));
    Frame(world, 0.1f);
    EXPECT_EQ(world.GetScreen(), Screen::Play);
    EXPECT_NEAR(world.GetRound().GetTime(), 0.2f, 1e-6f);
    EXPECT_EQ(log_.Count("begin playing"), 1);

    ASSERT_EQ(RunLua("assert(Game.On('roundEnd', function() again = Game.StartRound() end))"), "");
    world.GetRound().AddBulletForTest(world.GetRound().GetPlayer().GetPosition(),
                                      sf::Vector2f(0, 0));
    Frame(world, 0.1f);
    EXPECT_TRUE(scripttest::Bool("again"));
    EXPECT_EQ(world.GetScreen(), Screen::Play);
    EXPECT_EQ(world.GetRound().GetPlayer().GetLife(), Player::Life::Alive);
    EXPECT_EQ(log_.Lines(), (std::vector<std::string>{"creating world", "begin playing",
                                                      "player died", "begin playing"}));
}

// Two calls of Game.StartRound before the frame answers them start one round:
// the second, from the same handler, is refused.
TEST_F(WorldEventsTest, ASecondStartRoundInOneFrameIsRefused) {
    kBaseBulletNumber = kNoBullets;
    World world;
    ASSERT_EQ(RunLua(R"(
        assert(Game.On('keyReleased', function(key)
            if key == 'N' then first, second = Game.StartRound(), Game.StartRound() end
        end)))"),
              "");
    Frame(world, 0.1f, Tap(sf::Keyboard::N));
    EXPECT_TRUE(scripttest::Bool("first"));
    EXPECT_FALSE(scripttest::Bool("second"));
    EXPECT_EQ(world.GetScreen(), Screen::Play);
    EXPECT_EQ(log_.Count("begin playing"), 1);
}

// Game.ShowCounters takes a boolean; anything else is a script error in the
// form every wrong argument type has, and the counters stay as they were.
TEST_F(WorldEventsTest, ShowCountersTakesOnlyBooleans) {
    const struct {
        const char* call;
        const char* error;
    } cases[] = {
        {"Game.ShowCounters('yes')",
         "Game.ShowCounters: argument 1 (flag) must be a boolean, got string"},
        {"Game.ShowCounters(0)",
         "Game.ShowCounters: argument 1 (flag) must be a boolean, got number"},
        {"Game.ShowCounters()",
         "Game.ShowCounters: argument 1 (flag) must be a boolean, got no value"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        EXPECT_NE(RunLua(c.call).find(c.error), std::string::npos) << RunLua(c.call);
        EXPECT_TRUE(CountersShown());
    }
    EXPECT_EQ(RunLua("Game.ShowCounters(false)"), "");
    EXPECT_FALSE(CountersShown());
    EXPECT_EQ(RunLua("Game.ShowCounters(true)"), "");
    EXPECT_TRUE(CountersShown());
}

// Without a world (the start-up scripts) there is no round to start, and the
// round state reads as a title screen before any round.
TEST_F(WorldEventsTest, WithoutAWorldNoRoundStarts) {
    ASSERT_EQ(RunLua("started = Game.StartRound(); screen = Game.GetRound().screen"), "");
    EXPECT_FALSE(scripttest::Bool("started"));
    EXPECT_EQ(Text("screen"), "title");
}

// Handlers run in the order added; one added during a firing runs from the
// next firing, one removed before its turn does not run; Off answers whether
// the handler was there.
TEST_F(WorldEventsTest, HandlersRunInOrderAndMayBeAddedOrRemovedWhileFiring) {
    ASSERT_EQ(RunLua(R"(
        local function late() note("late") end
        function second() note("second") end
        function first()
            note("first")
            Game.Off("frame", second)
            Game.Off("frame", first)
            Game.On("frame", late)
        end
        assert(Game.On("frame", first))
        assert(Game.On("frame", second))
        assert(Game.On("frame", function() note("third") end)))"),
              "");
    FireFrame(0.1f);
    FireFrame(0.1f);
    EXPECT_EQ(Notes(), "first\nthird\nthird\nlate");
    ASSERT_EQ(RunLua("off1 = Game.Off('frame', second); off2 = Game.Off('screen', first)"), "");
    EXPECT_FALSE(scripttest::Bool("off1"));
    EXPECT_FALSE(scripttest::Bool("off2"));
    EXPECT_EQ(CountGameEventHandlers(GameEvent::Frame), 2);
}

// Unknown events and handlers that are not functions are refused with a
// message at the calling script's line.
TEST_F(WorldEventsTest, BadArgumentsAreRefusedWithTheScriptsPosition) {
    const struct {
        const char* call;
        const char* message;
    } cases[] = {
        {"Game.On('Frame', function() end)",
         "Game.On: unknown event \"Frame\"; the events are "
         "frame, keyPressed, keyReleased, screen, "
         "roundStart, roundEnd, packetCollected"},
        {"Game.On(nil, function() end)", "Game.On: unknown event nil"},
        {"Game.On('frame', 'print')",
         "Game.On: argument 2 (handler) must be a function, got "
         "string"},
        {"Game.On('roundEnd')", "Game.On: argument 2 (handler) must be a function, got no value"},
        {"Game.Off('keyDown', print)", "Game.Off: unknown event \"keyDown\""},
        {"Game.Off('frame', {})", "Game.Off: argument 2 (handler) must be a function, got table"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        Messages messages;
        ASSERT_EQ(RunLua(std::string("\n\nresult = ") + c.call, "@events.lua"), "");
        EXPECT_FALSE(scripttest::Bool("result"));
        ASSERT_EQ(messages.Told().size(), 1u) << messages.All();
        EXPECT_EQ(messages.Told()[0].rfind(std::string("events.lua:3: ") + c.message, 0), 0u)
            << messages.Told()[0];
    }
    for (int event = 0; event < kGameEventCount; ++event) {
        EXPECT_EQ(CountGameEventHandlers(static_cast<GameEvent>(event)), 0);
    }
}

// A failing handler is reported once with its file:line, as a click handler
// is; the handlers after it and the game go on.
TEST_F(WorldEventsTest, AFailingHandlerIsReportedOnceAndTheGameGoesOn) {
    ASSERT_EQ(RunLua("Game.On('frame', function(dt)\n"
                     "  error('no luck')\n"
                     "end)\n"
                     "after = 0\n"
                     "Game.On('frame', function() after = after + 1 end)\n"
                     "Game.On('keyPressed', function(key) local x = nil; return x.field end)",
                     "@mod.lua"),
              "");
    Messages messages;
    World world;
    for (int i = 0; i < 5; ++i) {
        Frame(world, 0.1f, Tap(sf::Keyboard::A));
    }
    EXPECT_EQ(Number("after"), 5);
    // The frame's keys come before the frame.
    EXPECT_EQ(messages.Told(),
              (std::vector<std::string>{"mod.lua:6: keyPressed handler failed: attempt to index "
                                        "local 'x' (a nil value)",
                                        "mod.lua:2: frame handler failed: no luck"}))
        << messages.All();
    Frame(world, 0.1f, Tap(sf::Keyboard::Space));
    EXPECT_EQ(world.GetScreen(), Screen::Play);
}

// Game.SetConfig: the three keys with cfg.lua's checks; a value set during a
// round holds from the next round, the global at once.
TEST_F(WorldEventsTest, SetConfigChecksLikeTheConfigurationScript) {
    InstallConfigSetter(nullptr);
    LoadGameResources();  // installs the setter; the folder has no script
    const struct {
        const char* call;
        bool taken;
        const char* message;  // "" when taken
    } cases[] = {
        {"Game.SetConfig('kPlayerSpeed', 250)", true, ""},
        {"Game.SetConfig('kBulletSpeed', '20')", true, ""},
        {"Game.SetConfig('kBaseBulletNumber', -3)", true, ""},
        {"Game.SetConfig('kPlayerSpeed', 0)", false,
         "Game.SetConfig: kPlayerSpeed is 0, not positive; not set"},
        {"Game.SetConfig('kBulletSpeed', 1/0)", false,
         "Game.SetConfig: kBulletSpeed is inf, outside the range -1e+30 to 1e+30; not set"},
        {"Game.SetConfig('kBaseBulletNumber', 2.5)", false,
         "Game.SetConfig: kBaseBulletNumber is 2.5, not a whole number; not set"},
        {"Game.SetConfig('kBaseBulletNumber', 10001)", false,
         "Game.SetConfig: kBaseBulletNumber is 10001, outside the range -10000 to 10000; not set"},
        {"Game.SetConfig('kWidth', 800)", false,
         "Game.SetConfig: key \"kWidth\" cannot be set; the keys are kPlayerSpeed, kBulletSpeed "
         "and kBaseBulletNumber; not set"},
        {"Game.SetConfig('kPlayerSpeed', 'fast')", false,
         "Game.SetConfig: kPlayerSpeed must be a number, got string; not set"},
        // The key is looked at before the value: a key that cannot be set is
        // told so whatever its value.
        {"Game.SetConfig('kTitle', 'x')", false,
         "Game.SetConfig: key \"kTitle\" cannot be set; the keys are kPlayerSpeed, kBulletSpeed "
         "and kBaseBulletNumber; not set"},
        {"Game.SetConfig('kBulletSpeeed', 20)", false,
         "Game.SetConfig: key \"kBulletSpeeed\" cannot be set (did you mean kBulletSpeed?); the "
         "keys are kPlayerSpeed, kBulletSpeed and kBaseBulletNumber; not set"},
        {"Game.SetConfig('kPlayerSpeed', 0/0)", false,
         "Game.SetConfig: kPlayerSpeed is not a number; not set"},
        {"Game.SetConfig('kBaseBulletNumber', -(0/0))", false,
         "Game.SetConfig: kBaseBulletNumber is not a number; not set"},
        {"Game.SetConfig(3, 3)", false,
         "Game.SetConfig: argument 1 (key) must be a string, got number"},
        {"Game.SetConfig('kBaseBulletNumber\\0junk', 7)", false,
         "Game.SetConfig: the key holds a NUL byte; not set"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        Messages messages;
        ASSERT_EQ(RunLua(std::string("\nresult = ") + c.call, "@cfg_calls.lua"), "");
        EXPECT_EQ(scripttest::Bool("result"), c.taken);
        if (c.taken) {
            EXPECT_TRUE(messages.Told().empty()) << messages.All();
        } else {
            ASSERT_EQ(messages.Told().size(), 1u) << messages.All();
            EXPECT_EQ(messages.Told()[0], std::string("cfg_calls.lua:2: ") + c.message);
        }
    }
    // Nothing applies before a round begins; the globals already tell.
    EXPECT_EQ(kPlayerSpeed, 180.0f);
    EXPECT_EQ(Number("kPlayerSpeed"), 250);
    EXPECT_EQ(Number("kBulletSpeed"), 20);
    EXPECT_EQ(Number("kBaseBulletNumber"), -3);
    EXPECT_TRUE(ApplyScriptConfig());
    EXPECT_EQ(kPlayerSpeed, 250.0f);
    EXPECT_EQ(kBulletSpeed, 20.0f);
    EXPECT_EQ(kBaseBulletNumber, -3);
    EXPECT_FALSE(ApplyScriptConfig());
}

// Values set by the start-up scripts hold from the title screen; values set
// during a round hold from the next round, whose schedule they fill.
TEST_F(WorldEventsTest, SetConfigAppliesFromTheNextRoundThatBegins) {
    LoadGameResources();
    kBaseBulletNumber = 5;  // 35 waves: 35 * 5 + 2 * (0 + ... + 34) = 1365 bullets
    ASSERT_EQ(RunLua("assert(Game.SetConfig('kBaseBulletNumber', 6))\n"
                     "assert(Game.SetConfig('kPlayerSpeed', 90))"),
              "");
    World world;
    EXPECT_EQ(kBaseBulletNumber, 6);
    EXPECT_EQ(kPlayerSpeed, 90.0f);
    EXPECT_EQ(world.GetRound().BulletSchedule().size(), 1400u);
    Frame(world, 0.01f, Tap(sf::Keyboard::Space));
    Frame(world, 0.1f);
    ASSERT_EQ(RunLua("assert(Game.SetConfig('kBaseBulletNumber', 4))\n"
                     "assert(Game.SetConfig('kBulletSpeed', 3))"),
              "");
    const std::size_t scheduled = world.GetRound().BulletSchedule().size();
    Frame(world, 0.1f);
    EXPECT_EQ(kBaseBulletNumber, 6);
    EXPECT_EQ(kBulletSpeed, 14.0f);
    EXPECT_LE(world.GetRound().BulletSchedule().size(), scheduled);
    HitThePlayer(world, 0.1f);
    Frame(world, 0.01f, Tap(sf::Keyboard::Space));
    EXPECT_EQ(kBaseBulletNumber, 4);
    EXPECT_EQ(kBulletSpeed, 3.0f);
    EXPECT_EQ(world.GetRound().BulletSchedule().size(), 1330u);
    // From the title screen too: the waiting round is scheduled anew.
    ASSERT_EQ(RunLua("assert(Game.SetConfig('kBaseBulletNumber', 0))"), "");
    World second;
    ASSERT_EQ(second.GetRound().BulletSchedule().size(), 1190u);
    ASSERT_EQ(RunLua("assert(Game.SetConfig('kBaseBulletNumber', 1))"), "");
    Frame(second, 0.01f, Tap(sf::Keyboard::Space));
    EXPECT_EQ(second.GetRound().BulletSchedule().size(), 1225u);
}

}  // namespace
