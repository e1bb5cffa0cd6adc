// The game's own frame with N bullets in flight: the real App window and
// World, driven by the main loop of the game (events, clear, World::Draw,
// display, frame time, World::Update, end of frame), played in waves of N
// bullets (zarvok_support.h, common/waves.h): a frame is measured when the
// world it draws is in play with a wave's bullets in its measured seconds.
// With --scene dense, the round holds N bullets standing still in the window
// (common/dense.h) and the frames of --seconds after its warm-up are measured.
//
//   zarvok_frame_bench --n 1000 --waves 2 --seed 1
//   zarvok_frame_bench --scene dense --n 5000 --seconds 5
// Run in a folder holding res_zarvok/ (it writes zarvok.log there). Prints the
// RESULT line of bench/common/frame_stats.h, with the mean time spent in
// World::Update, World::Draw and display.
#include <chrono>
#include <cstdio>
#include <optional>

#include <SFML/System/Clock.hpp>

#include "common/frame_stats.h"
#include "common/options.h"
#include "common/waves.h"
#include "engine/input/input_mgr.h"
#include "game/app/app.h"
#include "game/screens/world.h"
#include "zarvok_support.h"

namespace {

using Steady = std::chrono::steady_clock;

// Wall time after which a run gives up waiting for its waves.
constexpr double kGiveUpSeconds = 600.0;

double Seconds(Steady::time_point from, Steady::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

int Run(int argc, char** argv) {
    const bench::Options options(
        argc, argv,
        {{"n", "1000"}, {"waves", "2"}, {"seed", "1"}, {"scene", "waves"}, {"seconds", "5"}});
    // At least one bullet: a wave ends with the hit that restarts the round.
    const int n = static_cast<int>(options.Int("n", 1, 10000000));
    const int waves = static_cast<int>(options.Int("waves", 1, 100000));
    const auto seed = static_cast<std::uint32_t>(options.Int("seed", 0, 4294967295L));
    const double denseSeconds = options.Number("seconds", 0.1, 100000.0);
    bool dense = false;
    if (!bench::ParseScene(options.Text("scene"), dense)) {
        std::fprintf(stderr, "zarvok_frame_bench: --scene is waves or dense, not %s\n",
                     options.Text("scene").c_str());
        return 2;
    }

    bench::LoadGame(seed);
    App& app = App::GetInstance();
    app.Open();
    World world;
    InputManager& input = InputManager::GetInstance();
    bench::Waves driver(world, n);
    // Made only for the dense scene: it plans the rounds without waves.
    std::optional<bench::Dense> still;
    if (dense) {
        still.emplace(world, n);
    }

    bench::FrameStats stats;
    double updateSum = 0.0;
    double drawSum = 0.0;
    double displaySum = 0.0;
    double inFlightSum = 0.0;
    bool measuredBefore = false;
    int wavesDone = 0;
    const Steady::time_point runStart = Steady::now();
    sf::Clock frameClock;
    while (app.isOpen()) {
        app.DrainEvents();
        bool measured = false;
        if (dense) {
            // The round's clock counts the frame times the loop hands it.
            const float t = still->RoundTime();
            if (still->Broken()) {
                std::fprintf(stderr, "zarvok_frame_bench: the dense round ended\n");
                return 1;
            }
            if (t >= bench::kDenseWarmupSeconds + denseSeconds) {
                break;
            }
            measured = t >= bench::kDenseWarmupSeconds;
        } else {
            measured = driver.InWave() && driver.Started() > bench::kUnmeasuredWaves;
            if (measuredBefore && !measured && ++wavesDone >= waves) {
                break;
            }
        }
        measuredBefore = measured;
        if (Seconds(runStart, Steady::now()) > kGiveUpSeconds) {
            std::fprintf(stderr, "zarvok_frame_bench: no end of wave after %.0f s\n",
                         kGiveUpSeconds);
            return 1;
        }

        const Steady::time_point drawStart = Steady::now();
        app.clear(sf::Color(0, 0, 0, 255));
        world.Draw(app);
        const Steady::time_point displayStart = Steady::now();
        app.display();
        const Steady::time_point displayEnd = Steady::now();
        const float dt = frameClock.restart().asSeconds();
        if (measured) {
            stats.Add(dt);
            inFlightSum += static_cast<double>(world.GetRound().Bullets().size());
            drawSum += Seconds(drawStart, displayStart);
            displaySum += Seconds(displayStart, displayEnd);
        }
        if (dense) {
            still->BeforeUpdate();
        } else {
            driver.BeforeUpdate(dt);
        }
        const Steady::time_point updateStart = Steady::now();
        world.Update(dt);
        if (measured) {
            updateSum += Seconds(updateStart, Steady::now());
        }
        input.ResetFrame();
    }
    const double frames = stats.Count() > 0 ? static_cast<double>(stats.Count()) : 1.0;
    char extra[160];
    std::snprintf(extra, sizeof extra, "inflight=%.1f update_ms=%.4f draw_ms=%.4f display_ms=%.4f",
                  inFlightSum / frames, updateSum * 1000.0 / frames, drawSum * 1000.0 / frames,
                  displaySum * 1000.0 / frames);
    stats.Print("zarvok", n, extra);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    return Run(argc, argv);
}
