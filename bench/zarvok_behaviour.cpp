// What bullets with behaviours cost a step of the round, beside plain ones:
// one Round::Update (the step of 1/60 s: behaviours, moves, the area, the
// hit test) with N bullets in flight, for bullets flying straight as the
// game's own and for bullets that speed up, turn and face their flight.
// Rounds are made anew for each run, the kinds measured in turns, and the
// median of the runs is printed per kind with the ratio of the two.
//
//   zarvok_behaviour_bench [N = 20000] [runs = 15] [steps = 600]
// Run in a folder holding res_zarvok/ (it writes zarvok.log there).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "game/round/round.h"
#include "game/round/steering.h"
#include "zarvok_support.h"

namespace {

using Steady = std::chrono::steady_clock;

// N bullets in rings about four points away from the player in the middle,
// at 20 pixels a second, so none leaves the area or reaches the player in
// the steps measured.
std::unique_ptr<Round> MakeRound(int n, bool behaving) {
    auto round = std::make_unique<Round>();
    // No waves or packets of the game's own: only the bullets measured.
    round->UseWaves({});
    round->UsePackets({});
    round->Start();
    const float origins[4][2] = {{120, 100}, {640, 100}, {120, 420}, {640, 420}};
    for (int k = 0; k < 4; ++k) {
        PatternLaunch ring;
        ring.kind = PatternKind::Ring;
        ring.x = origins[k][0];
        ring.y = origins[k][1];
        ring.count = n / 4;
        ring.speed = 20.0f;
        if (behaving) {
            ring.behaviour.accel = 0.5f;
            ring.behaviour.turn = 40.0f;
            ring.behaviour.faceFlight = true;
        }
        round->AddPattern(ring);
    }
    return round;
}

// Seconds per step over `steps` steps of a new round.
double TimeSteps(int n, bool behaving, int steps) {
    std::unique_ptr<Round> round = MakeRound(n, behaving);
    const Steering still;
    round->Update(kStepSeconds, still);  // warm
    const Steady::time_point begin = Steady::now();
    for (int i = 0; i < steps; ++i) {
        round->Update(kStepSeconds, still);
    }
    const double seconds = std::chrono::duration<double>(Steady::now() - begin).count();
    if (round->BulletsInFlight() != n || round->IsOver()) {
        std::fprintf(stderr, "the scene changed while measured (%d bullets)\n",
                     round->BulletsInFlight());
        std::exit(1);
    }
    return seconds / steps;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    const int n = argc > 1 ? std::atoi(argv[1]) : 20000;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 15;
    const int steps = argc > 3 ? std::atoi(argv[3]) : 600;
    bench::LoadGame(1u);
    std::vector<double> plain;
    std::vector<double> behaving;
    for (int run = 0; run < runs; ++run) {
        plain.push_back(TimeSteps(n, false, steps));
        behaving.push_back(TimeSteps(n, true, steps));
    }
    const double p = Median(plain);
    const double b = Median(behaving);
    std::printf("bullets %d, %d runs of %d steps\n", n, runs, steps);
    std::printf("plain      %8.1f us a step\n", p * 1e6);
    std::printf("behaviours %8.1f us a step (accel, turn, face \"flight\")\n", b * 1e6);
    std::printf("ratio      %8.3f\n", b / p);
    return 0;
}
