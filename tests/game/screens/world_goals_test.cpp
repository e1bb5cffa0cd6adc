// How a mod's rounds end and count, over a real world and the engine's one
// interpreter: a round ended as cleared (no explosion, its own log line, the
// fourth value of "roundEnd", "Cleared!", the records' count of them),
// packets of a kind and an image of their own, and a score kept by the
// scripts that shows on the fail screen and ranks the Scores table; and a
// round with all of these played again as a replay.
#include <iterator>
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
#include "game/records/records.h"
#include "game/round/replay_files.h"
#include "game/round/round_plan.h"
#include "game/round/step_clock.h"
#include "game/screens/hud.h"
#include "game/screens/replay_check.h"
#include "game/screens/world.h"
#include "game/settings/config.h"
#include "support/temp_dir.h"

namespace {

using game_test::Frame;
using game_test::HeldKeys;
using game_test::Tap;
using scripttest::Messages;
using scripttest::Notes;
using scripttest::Number;
using scripttest::RunLua;

constexpr int kNoBullets = -100;  // every built-in wave has n <= 0

class WorldGoalsTest : public game_test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        ClearGameEvents();
        ClearTimers();
        ClearRoundPlan();
        kBaseBulletNumber = kNoBullets;
        ASSERT_EQ(scripttest::StartNotes(), "");
        ASSERT_TRUE(GameSaveStore().Open(dir_.File("records.save")));
    }
    void TearDown() override {
        GameSaveStore().Open("", "no store in tests");
        ClearGameEvents();
        ClearTimers();
        ClearRoundPlan();
        GameTest::TearDown();
    }

    static void StartRound(World& world) {
        Frame(world, kStep, Tap(sf::Keyboard::Space));
        ASSERT_EQ(world.GetScreen(), Screen::Play);
    }

    // The picture of `world` as the game draws it.
    static sf::Image Drawn(World& world) {
        sf::RenderTexture target;
        EXPECT_TRUE(target.create(760, 520));
        target.clear(sf::Color::Black);
        world.Draw(target);
        target.display();
        return target.getTexture().copyToImage();
    }

    // Whether some pixel inside `area` of `image` is `colour`.
    static bool HasColour(const sf::Image& image, const sf::FloatRect& area, sf::Color colour) {
        for (int y = static_cast<int>(area.top); y < static_cast<int>(area.top + area.height);
             ++y) {
            for (int x = static_cast<int>(area.left); x < static_cast<int>(area.left + area.width);
                 ++x) {
                if (x >= 0 && y >= 0 && x < 760 && y < 520 &&
                    image.getPixel(static_cast<unsigned int>(x), static_cast<unsigned int>(y)) ==
                        colour) {
                    return true;
                }
            }
        }
        return false;
    }

    TempDir dir_;
    game_test::LogCapture log_;
};

// Game.EndRound{cleared = true} ends the round as won; every other form
// ends it as a hit does, as it always has.
TEST_F(WorldGoalsTest, AClearedRoundEndsWithoutAnExplosionAndIsCounted) {
    ASSERT_EQ(RunLua("Game.On('roundEnd', function(...) note('roundEnd', ...) end)"), "");
    const struct {
        const char* call;
        bool cleared;
    } cases[] = {
        {"Game.EndRound{cleared = true}", true},
        {"Game.EndRound()", false},
        {"Game.EndRound{}", false},
        {"Game.EndRound{cleared = false}", false},
        {"Game.EndRound(nil)", false},
    };
    World world;
    int cleared = 0;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.call);
        const int deathsBefore = log_.Count("player died");
        const int clearedBefore = log_.Count("round cleared");
        RunLua("notes = {}");
        StartRound(world);
        for (int frame = 0; frame < 5; ++frame) {
            Frame(world, 0.1f);
        }
        ASSERT_EQ(RunLua(std::string("ended = ") + c.call), "");
        EXPECT_TRUE(scripttest::Bool("ended"));
        Frame(world, 0.1f);
        ASSERT_EQ(world.GetScreen(), Screen::Fail);
        cleared += c.cleared ? 1 : 0;
        EXPECT_EQ(world.GetRound().IsCleared(), c.cleared);
        EXPECT_EQ(log_.Count("player died") - deathsBefore, c.cleared ? 0 : 1);
        EXPECT_EQ(log_.Count("round cleared") - clearedBefore, c.cleared ? 1 : 0);
        EXPECT_EQ(world.GetRound().GetPlayer().GetLife(),
                  c.cleared ? Player::Life::Alive : Player::Life::Exploding);
        EXPECT_EQ(Notes(), std::string("roundEnd 0.5 0 0 ") + (c.cleared ? "true" : "false"));
        EXPECT_EQ(world.GetFailScreen().ShowsCleared(), c.cleared);
        EXPECT_EQ(world.GetRecords().Get().rounds, static_cast<int>(i + 1));
        EXPECT_EQ(world.GetRecords().Get().cleared, cleared);
        if (c.cleared) {
            // "Cleared!" is drawn in its colour; the player, held to the
            // left, stands where the round ended, and the screen is idle.
            EXPECT_EQ(world.GetFailScreen().GetClearedText().getString(), "Cleared!");
            const sf::Image picture = Drawn(world);
            EXPECT_TRUE(HasColour(picture, world.GetFailScreen().GetClearedText().getGlobalBounds(),
                                  sf::Color(120, 230, 140)));
            const sf::Vector2f standing = world.GetRound().GetPlayer().GetPosition();
            HeldKeys left{sf::Keyboard::Left};
            Frame(world, 0.5f);
            EXPECT_EQ(world.GetRound().GetPlayer().GetPosition(), standing);
            EXPECT_TRUE(world.IsIdle());
            EXPECT_EQ(world.GetMotion(), Motion::Slow);
        }
        Frame(world, kStep, Tap(sf::Keyboard::BackSpace));
        ASSERT_EQ(world.GetScreen(), Screen::Title);
    }
    // The saved data counts them for the next run, and Game.GetRecords reads
    // the count.
    World again;
    EXPECT_EQ(again.GetRecords().Get().cleared, 1);
    ASSERT_EQ(RunLua("r = Game.GetRecords(); n, top1 = r.cleared, r.top[1].cleared"), "");
    EXPECT_EQ(Number("n"), 1);
    // Every round lasted as long: the earliest, the cleared one, first.
    EXPECT_TRUE(scripttest::Bool("top1"));
}

// Packets of a kind tell it to "packetCollected" (the game's own tell none),
// and are drawn with their image.
TEST_F(WorldGoalsTest, APacketsKindReachesItsEventAndItsImageIsDrawn) {
    ASSERT_EQ(RunLua(R"(
        Game.On("packetCollected", function(...) note("packetCollected", ...) end)
        assert(Game.SetPackets{{at = 0.05, x = 100, y = 100, kind = "gold", image = "start"},
                               {at = 0.05, x = 600, y = 100},
                               {at = 0.05, kind = "somewhere"}}))"),
              "");
    World world;
    StartRound(world);
    Frame(world, 0.1f);
    const Round& round = world.GetRound();
    ASSERT_EQ(round.PacketsOnField(), 3);
    ASSERT_EQ(RunLua("assert(Game.SpawnPacket{x = 300, y = 400, kind = 'shield', "
                     "image = 'donate'})"),
              "");
    ASSERT_EQ(round.PacketsOnField(), 4);
    ShowGameNumbers(false);
    const sf::Image picture = Drawn(world);
    ShowGameNumbers(true);
    EXPECT_EQ(picture.getPixel(100, 100), game_test::ImageColor("start"));
    EXPECT_EQ(picture.getPixel(600, 100), game_test::ImageColor("packet"));
    EXPECT_EQ(picture.getPixel(300, 400), game_test::ImageColor("donate"));

    const struct {
        float x, y;
        const char* heard;
    } takes[] = {
        {100, 100, "packetCollected 1 gold"},
        {600, 100, "packetCollected 2"},
        {300, 400, "packetCollected 3 shield"},
    };
    std::string heard;
    for (const auto& take : takes) {
        ASSERT_EQ(RunLua("Game.SetPlayerPosition(" + std::to_string(take.x) + ", " +
                         std::to_string(take.y) + ")"),
                  "");
        Frame(world, kStep);
        heard += std::string(heard.empty() ? "" : "\n") + take.heard;
        EXPECT_EQ(Notes(), heard);
    }
    // The one placed at random keeps its kind.
    ASSERT_EQ(round.PacketsOnField(), 1);
    const sf::Vector2f at = round.Packets()[0].GetPosition();
    ASSERT_EQ(RunLua("Game.SetPlayerPosition(" + std::to_string(at.x) + ", " +
                     std::to_string(at.y) + ")"),
              "");
    Frame(world, kStep);
    EXPECT_EQ(Notes(), heard + "\npacketCollected 4 somewhere");
}

// A score set in a round shows on its fail screen; once a folder keeps
// scores, its table ranks by them (then by time) with a Score column, and
// a round without one shows "-".
TEST_F(WorldGoalsTest, AScoreShowsAndRanksTheTable) {
    World world;
    const struct {
        int frames;         // of 0.1 s before the round ends
        const char* score;  // nil for none
        const char* shown;  // on the fail screen; "" for no score line
    } rounds[] = {
        {20, "nil", ""},  // before any score: nothing changes
        {5, "30", "Score: 30"},  {30, "-2.5", "Score: -2.5"},
        {10, "nil", "Score: -"}, {8, "30", "Score: 30"},
    };
    for (const auto& r : rounds) {
        SCOPED_TRACE(r.score);
        StartRound(world);
        ASSERT_EQ(RunLua("before = Game.GetScore()"), "");
        EXPECT_EQ(scripttest::Text("before"), "");  // nil: every round starts without
        for (int frame = 0; frame < r.frames; ++frame) {
            Frame(world, 0.1f);
        }
        ASSERT_EQ(RunLua(std::string("s = ") + r.score +
                         "\nif s then assert(Game.SetScore(s)) end\n"
                         "got = Game.GetScore()\nGame.EndRound()"),
                  "");
        EXPECT_EQ(Number("got"), std::string(r.score) == "nil" ? 0.0 : std::stod(r.score));
        Frame(world, 0.1f);
        ASSERT_EQ(world.GetScreen(), Screen::Fail);
        EXPECT_EQ(world.GetFailScreen().ShowsScore(), *r.shown != '\0');
        if (*r.shown != '\0') {
            EXPECT_EQ(world.GetFailScreen().GetScoreText().getString().toAnsiString(), r.shown);
        }
        Frame(world, kStep, Tap(sf::Keyboard::BackSpace));
    }
    EXPECT_TRUE(world.GetRecords().Get().scored);
    Frame(world, kStep, Tap(sf::Keyboard::H));
    ASSERT_EQ(world.GetScreen(), Screen::Scores);
    const std::vector<std::string> rows = world.GetScoresScreen().RowsShown();
    ASSERT_EQ(rows.size(), 5u);
    // place score time ...: the higher score first, equal scores by time,
    // then rounds without a score by time.
    const char* const starts[] = {"1 30 0.80 s", "2 30 0.50 s", "3 -2.5 3.00 s", "4 - 2.00 s",
                                  "5 - 1.00 s"};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].rfind(starts[i], 0), 0u) << rows[i];
    }
    EXPECT_EQ(world.GetScoresScreen().ColumnHeading(5).getString(), "Score");
    // Kept in the saved data: the next run ranks and shows the same.
    World again;
    EXPECT_TRUE(again.GetRecords().Get().scored);
    EXPECT_EQ(again.GetRecords().Get().top.front().score, 30.0);
    ASSERT_EQ(RunLua("r = Game.GetRecords(); scored, first = r.scored, r.top[1].score"), "");
    EXPECT_TRUE(scripttest::Bool("scored"));
    EXPECT_EQ(Number("first"), 30);
}

// Refusals name the line and change nothing; a value of the wrong type is an
// error.
TEST_F(WorldGoalsTest, BadValuesAreRefused) {
    World world;
    const std::string longKind(kMaxPacketKind + 1, 'k');
    const struct {
        std::string call;
        const char* message;
    } onTitle[] = {
        {"Game.SetScore(5)",
         "Game.SetScore: no round is in play on the title screen; the score "
         "is unchanged"},
        {"Game.EndRound{cleared = true}", "Game.EndRound: no round is in play on the title screen"},
    };
    const struct {
        std::string call;
        const char* message;
    } inPlay[] = {
        {"Game.SetScore(0/0)",
         "Game.SetScore: the score must be a finite number; the score is unchanged"},
        {"Game.EndRound{cleared = 1}",
         "Game.EndRound: cleared must be a boolean, got number; nothing changed"},
        {"Game.EndRound{clear = true}",
         "Game.EndRound: unknown key \"clear\" (did you mean cleared?)"},
        {"Game.SpawnPacket{x = 5, y = 5, kind = '" + longKind + "'}",
         "Game.SpawnPacket: kind must be at most 64 bytes long, got 65; no packet made"},
        {"Game.SpawnPacket{x = 5, y = 5, kind = 7}",
         "Game.SpawnPacket: kind must be a string, got number"},
        {"Game.SpawnPacket{x = 5, y = 5, kind = 'a\\0b'}",
         "Game.SpawnPacket: kind must not hold a zero byte"},
        {"Game.SpawnPacket{x = 5, y = 5, image = 'nope'}",
         "Game.SpawnPacket: no image named \"nope\" was loaded"},
        {"Game.SetPackets{{at = 1, kind = '" + longKind + "'}}",
         "Game.SetPackets: entry 1: kind must be at most 64 bytes long, got 65; the packets are "
         "unchanged"},
        {"Game.SetPackets{{at = 1, image = 'nope'}}",
         "Game.SetPackets: entry 1: no image named \"nope\" was loaded"},
    };
    const auto refused = [](const std::string& call, const char* message) {
        SCOPED_TRACE(call);
        Messages messages;
        ASSERT_EQ(RunLua("\nresult = " + call, "@mod.lua"), "");
        EXPECT_FALSE(scripttest::Bool("result"));
        ASSERT_EQ(messages.Told().size(), 1u) << messages.All();
        EXPECT_EQ(messages.Told()[0].rfind(std::string("mod.lua:2: ") + message, 0), 0u)
            << messages.Told()[0];
    };
    for (const auto& c : onTitle) {
        refused(c.call, c.message);
    }
    StartRound(world);
    ASSERT_EQ(RunLua("assert(Game.SetScore(12))"), "");
    for (const auto& c : inPlay) {
        refused(c.call, c.message);
    }
    // Told once for its place, as every message: refused all the same.
    ASSERT_EQ(RunLua("inf = Game.SetScore(1/0) or Game.SetScore(-1/0)\n"
                     "score = Game.GetScore()"),
              "");
    EXPECT_FALSE(scripttest::Bool("inf"));
    EXPECT_EQ(Number("score"), 12);
    EXPECT_EQ(world.GetScreen(), Screen::Play);
    EXPECT_EQ(world.GetRound().PacketsOnField(), 0);
    EXPECT_EQ(PlannedPackets(), nullptr);
    ASSERT_EQ(RunLua("Game.EndRound()"), "");
    Frame(world, kStep);
    refused("Game.SetScore(3)", "Game.SetScore: no round is in play on the fail screen");

    const struct {
        const char* call;
        const char* error;
    } wrongTypes[] = {
        {"Game.SetScore('many')", "Game.SetScore: argument 1 (score) must be a number, got string"},
        {"Game.SetScore()", "Game.SetScore: argument 1 (score) must be a number, got no value"},
        {"Game.EndRound(true)", "Game.EndRound: argument 1 (how) must be a table or nil"},
    };
    for (const auto& c : wrongTypes) {
        SCOPED_TRACE(c.call);
        const std::string error = RunLua(std::string("\n") + c.call, "@mod.lua");
        EXPECT_NE(error.find(std::string("mod.lua:2: ") + c.error), std::string::npos) << error;
    }
}

// A round with packets of kinds and images, a score and a cleared end, all
// from timers and handlers, is kept as a replay that verifies.
TEST_F(WorldGoalsTest, ARoundWithTheseVerifiesAsAReplay) {
    SetReplayFolder(dir_.Path().string() + "/replays/");
    ASSERT_EQ(RunLua(R"(
        local timer
        Game.On("roundStart", function()
            Game.SetScore(0)
            timer = Game.Every(0.25, function()
                Game.SpawnPacket{x = math.random(20, 740), y = math.random(20, 500),
                                 kind = "k" .. math.random(1, 3), image = "start"}
                local p = Game.GetPlayer()
                Game.SpawnPacket{x = p.x, y = p.y, kind = "here"}
            end)
            Game.After(4, function() Game.EndRound{cleared = true} end)
        end)
        Game.On("packetCollected", function(n, kind)
            Game.SetScore(Game.GetScore() + (kind == "here" and 1 or 5))
        end)
        Game.On("roundEnd", function() Game.Cancel(timer) end))"),
              "");
    Replay replay;
    {
        World world;
        StartRound(world);
        HeldKeys keys;
        for (int frame = 0; frame < 60 * 10 && world.GetScreen() == Screen::Play; ++frame) {
            keys.Set({(frame / 30) % 2 == 0 ? sf::Keyboard::Left : sf::Keyboard::Up});
            Frame(world, 1.0f / 60);
        }
        ASSERT_EQ(world.GetScreen(), Screen::Fail);
        EXPECT_TRUE(world.GetRound().IsCleared());
        EXPECT_GT(world.GetRound().GetPacketsCollected(), 3);
        ASSERT_EQ(RunLua("score = Game.GetScore()"), "");
        EXPECT_GT(Number("score"), 3);
        std::string problem;
        ASSERT_TRUE(
            ReadReplayFile(dir_.Path().string() + "/replays/" + kLastReplayName, replay, problem))
            << problem;
    }
    ClearTimers();
    World world;
    const ReplayCheck check = CheckReplay(world, replay);
    EXPECT_TRUE(check.ended);
    EXPECT_TRUE(check.matches) << DescribeCheck(check, replay);
    EXPECT_TRUE(world.GetRound().IsCleared());
    SetReplayFolder("");
}

}  // namespace
