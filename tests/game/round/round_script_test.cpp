// Scripts that shape the round, over a real world and the engine's one
// interpreter: bullets, patterns, waves, packets, the player, hits, the
// screens' flow, timers, and the mouse and pad events.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <SFML/Graphics/RenderTexture.hpp>

#include "engine/game_api/game_events.h"
#include "engine/game_api/timers.h"
#include "engine/save/save_store.h"
#include "engine/script_widget_test_support.h"
#include "game/app/screen.h"
#include "game/game_test_env.h"
#include "game/round/round_plan.h"
#include "game/screens/hud.h"
#include "game/screens/world.h"
#include "game/settings/config.h"
#include "support/temp_dir.h"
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

constexpr int kNoBullets = -100;  // every built-in wave has n <= 0

class RoundScriptTest : public game_test::GameTest {
protected:
    RoundScriptTest() : GameTest(7u) {}
    void SetUp() override {
        GameTest::SetUp();
        ClearGameEvents();
        ClearTimers();
        ClearRoundPlan();
        ASSERT_EQ(scripttest::StartNotes(), "");
    }
    void TearDown() override {
        ClearGameEvents();
        ClearTimers();
        ClearRoundPlan();
        GameTest::TearDown();
    }

    // A world whose rounds release no built-in bullet, in play.
    // Starts a round with a frame of one step, which places the player on
    // the title screen first.
    static void StartQuietRound(World& world) {
        Frame(world, kStep, Tap(sf::Keyboard::Space));
        ASSERT_EQ(world.GetScreen(), Screen::Play);
    }

    game_test::LogCapture log_;
    HeldKeys noKeys_;
};

// One bullet from a script flies as asked (pixels a second), is counted, and
// leaves at the bullet area's edge like the game's own.
TEST_F(RoundScriptTest, SpawnBulletFliesIsCountedAndLeavesAtTheAreasEdge) {
    kBaseBulletNumber = kNoBullets;
    World world;
    StartQuietRound(world);
    ASSERT_EQ(RunLua("made = Game.SpawnBullet{x = 100, y = 50, vx = 300, vy = -40}"), "");
    EXPECT_TRUE(scripttest::Bool("made"));
    const Round& round = world.GetRound();
    ASSERT_EQ(round.BulletsInFlight(), 1);
    Frame(world, 0.1f);
    const sf::Vector2f p = round.Bullets()[0].GetPosition();
    EXPECT_NEAR(p.x, 130.0f, 1e-3f);
    EXPECT_NEAR(p.y, 46.0f, 1e-3f);
    ASSERT_EQ(RunLua("r = Game.GetRound(); bullets = r.bullets; most = r.maxBullets"), "");
    EXPECT_EQ(Number("bullets"), 1);
    EXPECT_EQ(Number("most"), 1);
    // From x = 130 at 300 pixels a second the area's edge (1140 at 760 wide)
    // is passed after about 3.4 s.
    for (int i = 0; i < 33; ++i) {
        Frame(world, 0.1f);
    }
    EXPECT_EQ(round.BulletsInFlight(), 1);
    for (int i = 0; i < 3; ++i) {
        Frame(world, 0.1f);
    }
    EXPECT_EQ(round.BulletsInFlight(), 0);
}

// Bullets of other images share the one store and batch: drawn, they give
// the pixels of drawing each sprite alone, also a large image whose middle
// lies outside the window behind a small one first in the store.
TEST_F(RoundScriptTest, BulletsOfOtherImagesDrawAsEachAlone) {
    kBaseBulletNumber = kNoBullets;
    World world;
    StartQuietRound(world);
    ASSERT_EQ(RunLua("assert(Game.SpawnBullet{x = 100, y = 100, vx = 0, vy = 0})\n"
                     "assert(Game.SpawnBullet{x = -15, y = 200, vx = 0, vy = 0, image = 'fail'})\n"
                     "assert(Game.SpawnPattern{kind = 'ring', x = 600, y = 400, count = 6, "
                     "speed = 0, image = 'packet'} == 6)"),
              "");
    Frame(world, 0.01f);
    sf::RenderTexture target;
    ASSERT_TRUE(target.create(760, 520));
    target.clear(sf::Color::Black);
    ShowGameNumbers(false);  // the round alone
    world.Draw(target);
    ShowGameNumbers(true);
    target.display();
    const sf::Image drawn = target.getTexture().copyToImage();
    target.clear(sf::Color::Black);
    for (const Bullet& bullet : world.GetRound().Bullets()) {
        target.draw(bullet.GetSprite());
    }
    Player player = world.GetRound().GetPlayer();
    player.Draw(target);
    target.display();
    const sf::Image expected = target.getTexture().copyToImage();
    EXPECT_EQ(expected.getPixel(1, 200), game_test::ImageColor("fail"));
    EXPECT_EQ(expected.getPixel(600, 400), game_test::ImageColor("packet"));
    for (unsigned int y = 0; y < 520; ++y) {
        for (unsigned int x = 0; x < 760; ++x) {
            ASSERT_EQ(expected.getPixel(x, y), drawn.getPixel(x, y))
                << "pixel (" << x << ", " << y << ")";
        }
    }
}

// Refusals come with the calling line and a false or nil result; only a
// wrong argument type is an error.
TEST_F(RoundScriptTest, RefusalsNameTheLineAndAnswerFalseOrNil) {
    kBaseBulletNumber = kNoBullets;
    World world;
    const struct {
        const char* call;
        const char* message;  // "" for an accepted call
    } onTitle[] = {
        {"Game.SpawnBullet{x = 1, y = 2, vx = 0, vy = 0}",
         "Game.SpawnBullet: no round is in play on the title screen; no bullet made"},
        {"Game.SpawnPattern{kind = 'ring', x = 1, y = 2, count = 3, speed = 10}",
         "Game.SpawnPattern: no round is in play on the title screen; no bullet made"},
        {"Game.EndRound()", "Game.EndRound: no round is in play on the title screen"},
        {"Game.ShowTitle()",
         "Game.ShowTitle: the title screen follows the fail screen only, and this is the "
         "title screen"},
        {"Game.Pause()", "Game.Pause: no round is in play on the title screen"},
        {"Game.SpawnPacket{x = 5, y = 5}", "Game.SpawnPacket: no round is in play"},
    };
    for (const auto& c : onTitle) {
        SCOPED_TRACE(c.call);
        Messages messages;
        ASSERT_EQ(RunLua(std::string("\nresult = ") + c.call, "@mod.lua"), "");
        EXPECT_FALSE(scripttest::Bool("result"));
        ASSERT_EQ(messages.Told().size(), 1u) << messages.All();
        EXPECT_EQ(messages.Told()[0].rfind(std::string("mod.lua:2: ") + c.message, 0), 0u)
            << messages.Told()[0];
    }
    StartQuietRound(world);
    const struct {
        const char* call;
        const char* message;
    } inPlay[] = {
        {"Game.SpawnBullet{x = 1, y = 2, vx = 0}", "Game.SpawnBullet: vy is missing"},
        {"Game.SpawnBullet{x = 1, y = 2, vx = 0, vy = 0, imgae = 'a'}",
         "Game.SpawnBullet: unknown key \"imgae\" (did you mean image?)"},
        {"Game.SpawnBullet{x = 0/0, y = 2, vx = 0, vy = 0}",
         "Game.SpawnBullet: x must be a finite number"},
        {"Game.SpawnBullet{x = '1', y = 2, vx = 0, vy = 0}",
         "Game.SpawnBullet: x must be a number, got string"},
        {"Game.SpawnBullet{x = 1, y = 2, vx = 0, vy = 0, image = 'nope'}",
         "Game.SpawnBullet: no image named \"nope\" was loaded"},
        {"Game.SpawnPattern{kind = 'star', x = 1, y = 2, count = 3, speed = 10}",
         "Game.SpawnPattern: kind must be \"ring\" or \"aimed\", got \"star\""},
        {"Game.SpawnPattern{kind = 'ring', x = 1, y = 2, count = 2.5, speed = 10}",
         "Game.SpawnPattern: count must be a whole number from 0 to 50000, got 2.5"},
        {"Game.SpawnPattern{kind = 'ring', x = 1, y = 2, count = 3, speed = -1}",
         "Game.SpawnPattern: speed must be from 0"},
        {"Game.SpawnPattern{kind = 'aimed', x = 1, y = 2, count = 3, speed = 1, spread = 400}",
         "Game.SpawnPattern: spread must be from 0 to 360 degrees, got 400"},
        {"Game.SpawnPacket{x = 800, y = 5}",
         "Game.SpawnPacket: (800, 5) lies outside the 760 x 520 picture"},
        {"Game.SetWaves{{at = 1, count = 3}, {at = -1, count = 2}}",
         "Game.SetWaves: entry 2: at must be 0 or more seconds, got -1; the waves are "
         "unchanged"},
        {"Game.SetWaves{{at = 1, count = 3}, 'x'}",
         "Game.SetWaves: entry 2 must be a table, got string"},
        {"Game.SetWaves{at = 1, count = 3}",
         "Game.SetWaves: the list holds the key \"at\"; entries go in a list"},
        {"Game.SetWaves{{at = 1, count = 3, kind = 'edge', x = 5, y = 5}}",
         "Game.SetWaves: entry 1: an edge wave comes from round the window"},
        {"Game.SetPackets{{at = 1, x = 3}}",
         "Game.SetPackets: entry 1: x and y come together; only x is given"},
        {"Game.SetPlayerPosition(0/0, 5)",
         "Game.SetPlayerPosition: x and y must be finite numbers; the player stays"},
        {"Game.SetWaves((function() local w = {} for i = 1, 21 do "
         "w[i] = {at = i, count = 50000} end return w end)())",
         "Game.SetWaves: the waves hold 1050000 bullets together; at most 1000000 are taken; "
         "the waves are unchanged"},
    };
    for (const auto& c : inPlay) {
        SCOPED_TRACE(c.call);
        Messages messages;
        ASSERT_EQ(RunLua(std::string("\n\nresult = ") + c.call, "@mod.lua"), "");
        EXPECT_FALSE(scripttest::Bool("result"));
        ASSERT_EQ(messages.Told().size(), 1u) << messages.All();
        EXPECT_EQ(messages.Told()[0].rfind(std::string("mod.lua:3: ") + c.message, 0), 0u)
            << messages.Told()[0];
    }
    EXPECT_EQ(world.GetRound().BulletsInFlight(), 0);
    EXPECT_EQ(PlannedWaves(), nullptr);
    EXPECT_EQ(PlannedPackets(), nullptr);

    const struct {
        const char* call;
        const char* error;
    } wrongTypes[] = {
        {"Game.SpawnBullet(5)",
         "Game.SpawnBullet: argument 1 (bullet) must be a table, got number"},
        {"Game.SpawnPattern()",
         "Game.SpawnPattern: argument 1 (pattern) must be a table, got no value"},
        {"Game.SetWaves('x')", "Game.SetWaves: argument 1 (waves) must be a table or nil"},
        {"Game.SetPackets(true)",
         "Game.SetPackets: argument 1 (packets) must be a table or nil, got boolean"},
        {"Game.SpawnPacket()", "Game.SpawnPacket: argument 1 (packet) must be a table"},
        {"Game.SetPlayerPosition(1)",
         "Game.SetPlayerPosition: argument 2 (y) must be a number, got no value"},
        {"Game.After('soon', print)",
         "Game.After: argument 1 (seconds) must be a number, got string"},
        {"Game.Every(1, 'print')", "Game.Every: argument 2 (fn) must be a function, got string"},
        {"Game.Cancel({})", "Game.Cancel: argument 1 (handle) must be a number, got table"},
    };
    for (const auto& c : wrongTypes) {
        SCOPED_TRACE(c.call);
        const std::string error = RunLua(std::string("\n") + c.call, "@mod.lua");
        EXPECT_NE(error.find(std::string("mod.lua:2: ") + c.error), std::string::npos) << error;
    }
}

// A ring: `count` bullets evenly round (x, y), the first along `angle`; an
// aimed fan: centred on the player, `spread` degrees wide.
TEST_F(RoundScriptTest, PatternsAreLaidOutInTheGame) {
    kBaseBulletNumber = kNoBullets;
    World world;
    StartQuietRound(world);
    ASSERT_EQ(RunLua("ring = Game.SpawnPattern{kind = 'ring', x = 100, y = 100, count = 8, "
                     "speed = 50, angle = 90}"),
              "");
    EXPECT_EQ(Number("ring"), 8);
    const std::vector<Bullet>& bullets = world.GetRound().Bullets();
    ASSERT_EQ(bullets.size(), 8u);
    for (std::size_t k = 0; k < bullets.size(); ++k) {
        SCOPED_TRACE(k);
        const float a = (90.0f + 45.0f * static_cast<float>(k)) * 3.14159265f / 180.0f;
        const sf::Vector2f v = bullets[k].GetDirection() * bullets[k].GetSpeed();
        EXPECT_NEAR(v.x, 50.0f * std::cos(a), 1e-3f);
        EXPECT_NEAR(v.y, 50.0f * std::sin(a), 1e-3f);
        EXPECT_EQ(bullets[k].GetPosition(), sf::Vector2f(100.0f, 100.0f));
    }
    ASSERT_EQ(RunLua("cleared = Game.ClearBullets()"), "");
    EXPECT_EQ(Number("cleared"), 8);
    EXPECT_EQ(world.GetRound().BulletsInFlight(), 0);

    // The player stands in the window's middle (380, 260); a fan from
    // (380, 60) points straight down, from 75 to 105 degrees.
    ASSERT_EQ(RunLua("fan = Game.SpawnPattern{kind = 'aimed', x = 380, y = 60, count = 3, "
                     "speed = 100}"),
              "");
    EXPECT_EQ(Number("fan"), 3);
    ASSERT_EQ(bullets.size(), 3u);
    const float expected[] = {105.0f, 90.0f, 75.0f};
    for (std::size_t k = 0; k < 3; ++k) {
        const sf::Vector2f v = bullets[k].GetDirection() * bullets[k].GetSpeed();
        const float degrees = std::atan2(v.y, v.x) * 180.0f / 3.14159265f;
        EXPECT_NEAR(degrees, expected[2 - k], 1e-3f) << k;
        EXPECT_NEAR(std::hypot(v.x, v.y), 100.0f, 1e-3f);
    }
}

// The round never holds more than 50 000 bullets: a pattern past that makes
// fewer, returns how many, and says so once per place.
TEST_F(RoundScriptTest, BulletsStopAtTheLimitAndSaySoOnce) {
    kBaseBulletNumber = kNoBullets;
    World world;
    StartQuietRound(world);
    Messages messages;
    ASSERT_EQ(RunLua("a = Game.SpawnPattern{kind = 'ring', x = 100, y = 100, count = 30000, "
                     "speed = 0}\n"
                     "for i = 1, 3 do\n"
                     "  b = Game.SpawnPattern{kind = 'ring', x = 100, y = 100, count = 30000, "
                     "speed = 0}\n"
                     "end\n"
                     "c = Game.SpawnBullet{x = 1, y = 1, vx = 0, vy = 0}",
                     "@flood.lua"),
              "");
    EXPECT_EQ(Number("a"), 30000);
    EXPECT_EQ(Number("b"), 0);  // the last of the three
    EXPECT_FALSE(scripttest::Bool("c"));
    EXPECT_EQ(world.GetRound().BulletsInFlight(), 50000);
    ASSERT_EQ(messages.Told().size(), 2u) << messages.All();
    EXPECT_EQ(messages.Told()[0],
              "flood.lua:3: Game.SpawnPattern: the round already holds the most bullets it can "
              "(50000 in flight); fewer bullets were made than asked");
    EXPECT_EQ(messages.Told()[1].rfind("flood.lua:5: Game.SpawnBullet: the round already", 0), 0u);
    Frame(world, kStep);
    EXPECT_EQ(world.GetRound().GetMaxBullets(), 50000);
}

// Edge waves planned far past the bullet limit: what finds no room is passed
// over at once (told once), the waves end on time, and a wave after them is
// released as soon as there is room again.
TEST_F(RoundScriptTest, WavesPastTheBulletLimitArePassedOverAndEndOnTime) {
    kBaseBulletNumber = kNoBullets;
    ASSERT_EQ(RunLua("assert(Game.SetWaves{{at = 0, count = 50000, speed = 1},\n"
                     "    {at = 0, count = 50000, speed = 1},\n"
                     "    {at = 2.5, count = 7, kind = 'ring', x = 100, y = 80, speed = 0}})"),
              "");
    World world;
    Messages messages;
    StartQuietRound(world);
    const Round& round = world.GetRound();
    for (int i = 0; i < 20; ++i) {
        Frame(world, 0.1f);
    }
    EXPECT_EQ(round.BulletsInFlight(), 50000);
    ASSERT_EQ(RunLua("Game.ClearBullets()"), "");
    for (int i = 0; i < 10; ++i) {
        Frame(world, 0.1f);
    }
    EXPECT_EQ(round.BulletsInFlight(), 7);
    ASSERT_EQ(messages.Told().size(), 1u) << messages.All();
    EXPECT_EQ(messages.Told()[0],
              "the round holds at most 50000 bullets in flight; the waves' bullets past that "
              "are not released");
}

// SetWaves takes effect from the next round that begins: {} gives rounds
// without built-in bullets, a list its own waves, nil the built-in ones.
TEST_F(RoundScriptTest, SetWavesTakesEffectFromTheNextRound) {
    kBaseBulletNumber = 5;
    World world;
    StartQuietRound(world);
    ASSERT_EQ(RunLua("ok = Game.SetWaves{{at = 0.5, count = 4, kind = 'ring', x = 100, y = 80, "
                     "speed = 10}, {at = 0.2, count = 6}}"),
              "");
    EXPECT_TRUE(scripttest::Bool("ok"));
    // This round keeps the built-in waves.
    EXPECT_EQ(world.GetRound().BulletSchedule().size(), 35u * 5u + 2u * (34u * 35u / 2u));
    world.GetRound().AddBulletForTest(world.GetRound().GetPlayer().GetPosition(), {0, 0});
    Frame(world, kStep);
    ASSERT_EQ(world.GetScreen(), Screen::Fail);

    Frame(world, 0.01f, Tap(sf::Keyboard::Space));
    ASSERT_EQ(world.GetScreen(), Screen::Play);
    const Round& round = world.GetRound();
    EXPECT_TRUE(round.BulletSchedule().empty());
    // A step releases what is due before the round time it starts at; a
    // frame of 0.1 s is six steps. The edge wave's first bullet (0.2 s) comes
    // in the third frame (the step from 0.2167 s), its second (0.45 s) in the
    // fifth and the ring (0.5 s) in the sixth.
    for (int i = 0; i < 2; ++i) {
        Frame(world, 0.1f);
    }
    EXPECT_EQ(round.BulletsInFlight(), 0);
    Frame(world, 0.1f);
    EXPECT_EQ(round.BulletsInFlight(), 1);
    for (int i = 0; i < 3; ++i) {
        Frame(world, 0.1f);
    }
    EXPECT_EQ(round.BulletsInFlight(), 4 + 2);
    for (int i = 0; i < 14; ++i) {
        Frame(world, 0.1f);
    }
    EXPECT_EQ(round.BulletsInFlight(), 4 + 6);

    ASSERT_EQ(RunLua("none = Game.SetWaves({}); Game.EndRound()"), "");
    Frame(world, kStep);
    ASSERT_EQ(world.GetScreen(), Screen::Fail);
    Frame(world, 0.01f, Tap(sf::Keyboard::Space));
    for (int i = 0; i < 100; ++i) {
        Frame(world, 0.1f);
    }
    EXPECT_EQ(world.GetRound().BulletsInFlight(), 0);

    ASSERT_EQ(RunLua("back = Game.SetWaves(); Game.EndRound()"), "");
    Frame(world, 0.01f);
    Frame(world, 0.01f, Tap(sf::Keyboard::Space));
    EXPECT_EQ(world.GetRound().BulletSchedule().size(), 35u * 5u + 2u * (34u * 35u / 2u));
}

// SetPackets replaces the nine packets from the next round; SpawnPacket
// places one now, with the new packet's sound.
TEST_F(RoundScriptTest, PacketsFromAListAndOneNow) {
    kBaseBulletNumber = kNoBullets;
    ASSERT_EQ(RunLua("Game.SetPackets{{at = 0.15, x = 50, y = 60}, {at = 0.35}}"), "");
    World world;
    StartQuietRound(world);
    const Round& round = world.GetRound();
    EXPECT_EQ(round.PacketSchedule().size(), 1u);
    // Six steps a frame: each packet comes at the first step after its time.
    Frame(world, 0.1f);
    EXPECT_EQ(round.PacketsOnField(), 0);
    Frame(world, 0.1f);
    ASSERT_EQ(round.PacketsOnField(), 1);
    EXPECT_EQ(round.Packets()[0].GetPosition(), sf::Vector2f(50.0f, 60.0f));
    Frame(world, 0.1f);
    EXPECT_EQ(round.PacketsOnField(), 1);
    Frame(world, 0.1f);
    EXPECT_EQ(round.PacketsOnField(), 2);
    ASSERT_EQ(RunLua("placed = Game.SpawnPacket{x = 700, y = 500}"), "");
    EXPECT_TRUE(scripttest::Bool("placed"));
    ASSERT_EQ(round.PacketsOnField(), 3);
    EXPECT_EQ(round.Packets()[2].GetPosition(), sf::Vector2f(700.0f, 500.0f));
    EXPECT_EQ(game_test::LastSounds(1), std::vector<std::string>{"new_packet"});
    // Taking it counts as any packet.
    ASSERT_EQ(RunLua("Game.SetPlayerPosition(700, 500)"), "");
    Frame(world, kStep);
    EXPECT_EQ(round.GetPacketsCollected(), 1);
}

// GetPlayer and SetPlayerPosition: kept inside the window as the keys keep
// it, and only a living player moves.
TEST_F(RoundScriptTest, ThePlayerIsReadAndMovedInsideTheWindow) {
    kBaseBulletNumber = kNoBullets;
    World world;
    ASSERT_EQ(RunLua("p = Game.GetPlayer(); x, y, life = p.x, p.y, p.life"), "");
    EXPECT_EQ(Number("x"), 380);
    EXPECT_EQ(Number("y"), 260);
    EXPECT_EQ(Text("life"), "alive");
    StartQuietRound(world);
    ASSERT_EQ(RunLua("moved = Game.SetPlayerPosition(-50, 9000)"), "");
    EXPECT_TRUE(scripttest::Bool("moved"));
    Frame(world, 0.01f);
    EXPECT_EQ(world.GetRound().GetPlayer().GetPosition(), sf::Vector2f(0.0f, 520.0f));
    ASSERT_EQ(RunLua("Game.EndRound()"), "");
    Frame(world, 0.01f);
    Messages messages;
    ASSERT_EQ(RunLua("p = Game.GetPlayer(); life = p.life\n"
                     "moved = Game.SetPlayerPosition(5, 5)"),
              "");
    EXPECT_EQ(Text("life"), "exploding");
    EXPECT_FALSE(scripttest::Bool("moved"));
    EXPECT_TRUE(messages.Has("Game.SetPlayerPosition: the player is exploding; the player stays"))
        << messages.All();
}

// "playerHit" comes before the round ends: a handler's true absorbs the hit
// (the bullet goes, the round goes on); otherwise the round ends as always.
TEST_F(RoundScriptTest, PlayerHitAbsorbedOrNotInOrder) {
    kBaseBulletNumber = kNoBullets;
    ASSERT_EQ(RunLua(R"(
        shield = 1
        for _, event in ipairs{"roundEnd", "screen"} do
            Game.On(event, function(...) note(event, ...) end)
        end
        Game.On("playerHit", function(x, y)
            note("playerHit", x, y, Game.GetRound().screen)
            if shield > 0 then shield = shield - 1; return true end
        end))"),
              "");
    World world;
    StartQuietRound(world);
    Round& round = world.GetRound();
    ASSERT_EQ(RunLua("Game.SpawnBullet{x = 380, y = 260, vx = 0, vy = 0}\n"
                     "Game.SpawnBullet{x = 10, y = 10, vx = 0, vy = 0}"),
              "");
    Frame(world, 0.1f);
    EXPECT_EQ(world.GetScreen(), Screen::Play);
    EXPECT_EQ(round.BulletsInFlight(), 1);  // the absorbed one went
    EXPECT_EQ(round.GetPlayer().GetLife(), Player::Life::Alive);
    EXPECT_EQ(log_.Count("player died"), 0);
    ASSERT_EQ(RunLua("Game.SpawnBullet{x = 380, y = 260, vx = 0, vy = 0}"), "");
    Frame(world, 0.1f);
    EXPECT_EQ(world.GetScreen(), Screen::Fail);
    EXPECT_EQ(log_.Count("player died"), 1);
    EXPECT_EQ(Notes(),
              "screen play\nplayerHit 380 260 play\nplayerHit 380 260 play\n"
              "roundEnd 0.10000000149012 2 0 false\nscreen fail");
}

// EndRound ends a round no bullet can end as a hit does: explosion,
// "roundEnd", the fail screen and the records; "frame" goes on all along.
TEST_F(RoundScriptTest, EndRoundEndsABulletlessRoundAsAHitDoes) {
    kBaseBulletNumber = kNoBullets;
    ASSERT_EQ(RunLua(R"(
        frames = 0
        Game.On("frame", function() frames = frames + 1 end)
        Game.On("roundEnd", function(t) note("roundEnd", t) end)
        Game.On("screen", function(s) note("screen", s) end))"),
              "");
    const TempDir dir;
    ASSERT_TRUE(GameSaveStore().Open(dir.File("records.save")));
    World world;
    StartQuietRound(world);
    for (int i = 0; i < 50; ++i) {
        Frame(world, 0.1f);
    }
    EXPECT_EQ(world.GetScreen(), Screen::Play);
    EXPECT_EQ(Number("frames"), 51);
    ASSERT_EQ(RunLua("ended = Game.EndRound(); again = Game.EndRound()"), "");
    EXPECT_TRUE(scripttest::Bool("ended"));
    EXPECT_FALSE(scripttest::Bool("again"));  // over already, the fail screen follows
    Frame(world, 0.1f);
    EXPECT_EQ(world.GetScreen(), Screen::Fail);
    EXPECT_EQ(world.GetRound().GetPlayer().GetLife(), Player::Life::Exploding);
    EXPECT_EQ(log_.Count("player died"), 1);
    EXPECT_EQ(world.GetRecords().Get().rounds, 1);
    EXPECT_NEAR(world.GetRecords().Get().bestTime, 5.0, 1e-3);
    EXPECT_EQ(Notes(), "screen play\nroundEnd 5\nscreen fail");
    ASSERT_EQ(RunLua("onFail = Game.EndRound()"), "");
    EXPECT_FALSE(scripttest::Bool("onFail"));
    GameSaveStore().Open("", "no store in tests");
}

// ShowTitle goes from the fail screen to the title screen; Space starts
// from there as at the start, and so does StartRound.
TEST_F(RoundScriptTest, ShowTitleThenSpaceOrStartRoundStartsAgain) {
    kBaseBulletNumber = kNoBullets;
    ASSERT_EQ(RunLua("Game.On('screen', function(s) note('screen', s) end)\n"
                     "Game.On('roundEnd', function() note('title', Game.ShowTitle()) end)"),
              "");
    World world;
    StartQuietRound(world);
    ASSERT_EQ(RunLua("Game.EndRound()"), "");
    Frame(world, 0.1f);
    // Asked inside "roundEnd", taken where the fail screen answers its keys.
    EXPECT_EQ(world.GetScreen(), Screen::Title);
    EXPECT_EQ(world.GetRound().GetTime(), 0.0f);
    EXPECT_EQ(world.GetRound().GetPlayer().GetLife(), Player::Life::Alive);
    Frame(world, 0.1f);
    EXPECT_EQ(world.GetScreen(), Screen::Title);
    Frame(world, 0.1f, Tap(sf::Keyboard::Space));
    EXPECT_EQ(world.GetScreen(), Screen::Play);
    EXPECT_EQ(log_.Count("begin playing"), 2);
    ASSERT_EQ(RunLua("Game.EndRound()"), "");
    Frame(world, 0.1f);
    ASSERT_EQ(world.GetScreen(), Screen::Title);
    ASSERT_EQ(RunLua("started = Game.StartRound()"), "");
    Frame(world, 0.1f);
    EXPECT_EQ(world.GetScreen(), Screen::Play);
    EXPECT_EQ(Notes(),
              "screen play\ntitle true\nscreen fail\nscreen title\nscreen play\n"
              "title true\nscreen fail\nscreen title\nscreen play");
}

// Pause and Resume act as P; timers stand still while the round is paused
// and count the round's time otherwise, on every screen.
TEST_F(RoundScriptTest, PauseResumeAndTimersAcrossAPause) {
    kBaseBulletNumber = kNoBullets;
    World world;
    ASSERT_EQ(RunLua("ticks = 0\n"
                     "Game.Every(0.25, function() ticks = ticks + 1 end)\n"
                     "Game.After(1, function() note('after', Game.GetRound().time) end)"),
              "");
    Frame(world, 0.1f);  // the title screen counts too
    StartQuietRound(world);
    Frame(world, 0.1f);
    EXPECT_EQ(Number("ticks"), 0);
    Frame(world, 0.1f);  // 0.31 s
    EXPECT_EQ(Number("ticks"), 1);
    ASSERT_EQ(RunLua("paused = Game.Pause()"), "");
    EXPECT_TRUE(scripttest::Bool("paused"));
    for (int i = 0; i < 30; ++i) {
        Frame(world, 0.1f);
    }
    EXPECT_TRUE(world.IsPaused());
    EXPECT_EQ(Number("ticks"), 1);
    EXPECT_EQ(Notes(), "");
    ASSERT_EQ(RunLua("resumed = Game.Resume()"), "");
    EXPECT_TRUE(scripttest::Bool("resumed"));
    EXPECT_FALSE(world.IsPaused());
    for (int i = 0; i < 7; ++i) {
        Frame(world, 0.1f);
    }
    // 1 s of timer time (60 steps: 7 on the title, 12 before the pause, 41
    // after): four ticks, and the one-off once, run before the round's own
    // step in the step that completes the second (the round's 53rd: the
    // round stands at 52 steps).
    EXPECT_EQ(Number("ticks"), 4);
    EXPECT_EQ(Notes(), "after 0.86666667461395");
    // Frames longer than the longest frame count as it, as for the round:
    // the next tick is 0.25 s away.
    Frame(world, 2.0f);
    Frame(world, 0.1f);
    EXPECT_EQ(Number("ticks"), 4);
    Frame(world, 0.1f);
    EXPECT_EQ(Number("ticks"), 5);
}

// Mouse presses and releases in the picture reach "mousePressed" and
// "mouseReleased" on every screen; those in the bars of a resized window (outside the
// picture) do not. Pad buttons reach "padPressed" and "padReleased".
TEST_F(RoundScriptTest, MouseAndPadEventsInThePictureCoordinates) {
    kBaseBulletNumber = kNoBullets;
    ASSERT_EQ(RunLua(R"(
        for _, event in ipairs{"mousePressed", "mouseReleased", "padPressed", "padReleased"} do
            Game.On(event, function(...) note(event, ...) end)
        end)"),
              "");
    World world;
    auto mouse = [](sf::Event::EventType type, sf::Mouse::Button button, int x, int y) {
        sf::Event event{};
        event.type = type;
        event.mouseButton.button = button;
        event.mouseButton.x = x;
        event.mouseButton.y = y;
        return event;
    };
    auto pad = [](sf::Event::EventType type, unsigned int button) {
        sf::Event event{};
        event.type = type;
        event.joystickButton.joystickId = 1;
        event.joystickButton.button = button;
        return event;
    };
    Frame(world, 0.1f,
          {mouse(sf::Event::MouseButtonPressed, sf::Mouse::Left, 10, 20),
           mouse(sf::Event::MouseButtonReleased, sf::Mouse::Left, 11, 21),
           mouse(sf::Event::MouseButtonPressed, sf::Mouse::Right, -3, 20),
           mouse(sf::Event::MouseButtonReleased, sf::Mouse::Right, 760, 20),
           pad(sf::Event::JoystickButtonPressed, 3)});
    StartQuietRound(world);
    Frame(world, 0.1f,
          {mouse(sf::Event::MouseButtonPressed, sf::Mouse::Middle, 759, 519),
           pad(sf::Event::JoystickButtonReleased, 3)});
    sf::Event moved{};
    moved.type = sf::Event::MouseMoved;
    moved.mouseMove.x = 123;
    moved.mouseMove.y = 45;
    Frame(world, 0.1f, {moved});
    ASSERT_EQ(RunLua("mx, my = Game.GetMouse(); pad = Game.GetPad(); px, py = pad.x, pad.y"), "");
    EXPECT_EQ(Number("mx"), 123);
    EXPECT_EQ(Number("my"), 45);
    EXPECT_EQ(Number("px"), 0);
    EXPECT_EQ(Number("py"), 0);
    EXPECT_EQ(Notes(),
              "mousePressed 10 20 Left\nmouseReleased 11 21 Left\npadPressed 3 1\n"
              "mousePressed 759 519 Middle\npadReleased 3 1");
}

}  // namespace
