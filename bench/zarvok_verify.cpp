// The work of `zarvok --verify`: a kept round played again without a window,
// as fast as it goes (CheckReplay, game/screens/replay_check.h), timed.
//
// The round: the shipped resources, the built-in waves replaced by a script
// that keeps about N bullets in flight from the first step to the last (each
// step's "update" handler tops them up with a slow ring from a random point
// of the window), absorbs every hit ("playerHit" returns true) and ends the
// round with Game.EndRound after the given seconds. The player is steered
// through the held keys, which change every `--turn` steps. The world records
// the round itself: its replay is kept by KeepReplay in a scratch folder and
// read back from the file, as --verify reads it. Then a fresh World, muted
// and never drawn, plays it again with CheckReplay, timed whole.
//
//   zarvok_verify_bench --n 5000 --seconds 60 --seed 1 --turn 40 --target 20
// Run in a folder holding res_zarvok/ (it writes zarvok.log there). As
// --verify does, it makes no textures, so it needs no X server. Prints the steps, the wall
// seconds of the check, its speed as a multiple of real time (the round's
// seconds over the wall seconds), whether it matched, and PASS or FAIL against
// `--target` times real time, then a RESULT line for bench/run.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <string>

#include <unistd.h>

#include <SFML/Window/Keyboard.hpp>

#include "common/options.h"
#include "engine/audio/mute.h"
#include "engine/input/input_mgr.h"
#include "engine/interpreter/script_mgr.h"
#include "engine/resources/textureless.h"
#include "engine/script/script_deadline.h"
#include "game/round/replay.h"
#include "game/round/replay_files.h"
#include "game/round/steering.h"
#include "game/round/step_clock.h"
#include "game/screens/replay_check.h"
#include "game/screens/world.h"
#include "zarvok_support.h"

namespace {

using Steady = std::chrono::steady_clock;

double Seconds(Steady::time_point from, Steady::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

bool RunLua(const std::string& code) {
    lua_State* L = ScriptManager::GetInstance().GetState();
    const bool ok = luaL_dostring(L, code.c_str()) == 0;
    if (!ok) {
        std::fprintf(stderr, "zarvok_verify_bench: %s\n", lua_tostring(L, -1));
    }
    lua_settop(L, 0);
    return ok;
}

// The round's script: about `n` bullets in flight all the time, no hit
// ending the round, and the end after `seconds`.
std::string RoundScriptText(int n, int seconds) {
    return "assert(Game.SetWaves({}))\n"
           "local inFlight, ended = " +
           std::to_string(n) +
           ", false\n"
           "Game.On('playerHit', function() return true end)\n"
           "Game.On('roundStart', function()\n"
           "    ended = false\n"
           "    Game.After(" +
           std::to_string(seconds) +
           ", function()\n"
           "        ended = true\n"
           "        Game.EndRound()\n"
           "    end)\n"
           "end)\n"
           "Game.On('update', function()\n"
           "    local missing = inFlight - Game.GetRound().bullets\n"
           "    if missing > 0 and not ended then\n"
           "        Game.SpawnPattern{kind = 'ring', count = missing, speed = 45,\n"
           "            x = math.random(20, kWidth - 20), y = math.random(20, kHeight - 20),\n"
           "            angle = math.random(0, 359)}\n"
           "    end\n"
           "end)\n";
}

// The keys held in step `step`: a walk round the window, and still now and
// then, changing every `turn` steps.
bool Held(sf::Keyboard::Key key, std::uint64_t step, int turn) {
    static const sf::Keyboard::Key kNone = sf::Keyboard::Unknown;
    static const sf::Keyboard::Key kWalk[][2] = {
        {sf::Keyboard::Left, kNone},
        {sf::Keyboard::Up, kNone},
        {sf::Keyboard::Right, kNone},
        {sf::Keyboard::Down, kNone},
        {kNone, kNone},
        {sf::Keyboard::Left, sf::Keyboard::Up},
        {sf::Keyboard::Down, kNone},
        {sf::Keyboard::Right, sf::Keyboard::Down},
        {sf::Keyboard::Up, kNone},
        {sf::Keyboard::Left, kNone},
    };
    const auto& keys = kWalk[(step / static_cast<std::uint64_t>(turn)) % std::size(kWalk)];
    return key != kNone && (key == keys[0] || key == keys[1]);
}

// One step of the world as CheckReplay runs it: a frame of one step.
void Step(World& world) {
    BeginScriptFrame();
    world.Update(kStep);
    InputManager::GetInstance().ResetFrame();
    EndScriptFrame();
}

int Run(int argc, char** argv) {
    const bench::Options options(
        argc, argv,
        {{"n", "5000"}, {"seconds", "60"}, {"seed", "1"}, {"turn", "40"}, {"target", "20"}});
    const int n = static_cast<int>(options.Int("n", 0, 50000));
    const int seconds = static_cast<int>(options.Int("seconds", 1, 3600));
    const auto seed = static_cast<std::uint32_t>(options.Int("seed", 0, 4294967295L));
    const int turn = static_cast<int>(options.Int("turn", 1, 100000));
    const double target = options.Number("target", 0.0, 1e9);

    // As --verify: nothing is drawn, so images and glyphs stay off the
    // graphics card.
    RunWithoutTextures();
    bench::LoadGame(seed);
    SetAllMuted(true);
    if (!RunLua(RoundScriptText(n, seconds))) {
        return 1;
    }
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("zarvok-verify-bench-" + std::to_string(static_cast<long>(::getpid())));
    std::filesystem::create_directories(folder);
    SetReplayFolder(folder.string() + "/");

    // The round played and recorded, steered by the held keys.
    std::uint64_t step = 0;
    SetSteeringKeySource([&step, turn](sf::Keyboard::Key key) { return Held(key, step, turn); });
    const std::uint64_t mostSteps = static_cast<std::uint64_t>(seconds + 10) * kStepsPerSecond;
    double inFlightSum = 0.0;
    ReplayResult played;
    const Steady::time_point playStart = Steady::now();
    {
        World world;
        world.RequestStartRound();
        Step(world);
        for (; world.GetScreen() == Screen::Play && step < mostSteps; ++step) {
            Step(world);
            inFlightSum += static_cast<double>(world.GetRound().Bullets().size());
        }
        if (world.GetScreen() == Screen::Play) {
            std::fprintf(stderr, "zarvok_verify_bench: the round did not end after %lu steps\n",
                         static_cast<unsigned long>(step));
            return 1;
        }
        played = world.GetLastResult();
    }
    const double playSeconds = Seconds(playStart, Steady::now());
    SetSteeringKeySource(nullptr);

    Replay replay;
    std::string problem;
    const std::string file = folder.string() + "/" + kLastReplayName;
    const bool read = ReadReplayFile(file, replay, problem);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    if (!read) {
        std::fprintf(stderr, "zarvok_verify_bench: the kept replay cannot be read: %s\n",
                     problem.c_str());
        return 1;
    }

    // The check, as --verify makes it: a fresh world on its title screen.
    ReplayCheck check;
    const Steady::time_point checkStart = Steady::now();
    {
        World world;
        check = CheckReplay(world, replay);
    }
    const double wall = Seconds(checkStart, Steady::now());

    const double roundSeconds = static_cast<double>(replay.result.steps) / kStepsPerSecond;
    const double speed = wall > 0.0 ? roundSeconds / wall : 0.0;
    const double inFlight = step > 0 ? inFlightSum / static_cast<double>(step) : 0.0;
    const bool pass = check.matches && speed >= target;
    if (played != replay.result) {
        std::fprintf(stderr,
                     "zarvok_verify_bench: the kept replay records another result than "
                     "the round came to\n");
    }
    std::printf(
        "round: %lu steps (%.1f s), %.0f bullets in flight on average, %d changes of "
        "steering, played and recorded in %.2f s\n",
        static_cast<unsigned long>(replay.result.steps), roundSeconds, inFlight,
        static_cast<int>(replay.changes.size()), playSeconds);
    std::printf("check: %.3f s wall, %.1fx real time, %s\n", wall, speed,
                DescribeCheck(check, replay).c_str());
    std::printf("%s: %.1fx real time against the target of %.0fx%s\n", pass ? "PASS" : "FAIL",
                speed, target, check.matches ? "" : " (the replay does not match)");
    std::printf(
        "RESULT steps=%lu wall_s=%.4f speed=%.2f matches=%d inflight=%.1f "
        "record_s=%.3f target=%.1f pass=%d\n",
        static_cast<unsigned long>(replay.result.steps), wall, speed, check.matches ? 1 : 0,
        inFlight, playSeconds, target, pass ? 1 : 0);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    return Run(argc, argv);
}
