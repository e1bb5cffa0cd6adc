// The round driven by a script against the game's built-in waves (Google
// Benchmark), on the real world with the shipped resources:
// - RoundFrame/<waves>/N: one frame, World::Update (dt 4 ms) and World::Draw
//   into an off-screen picture of the window's size, with N bullets in
//   flight. <waves> 0: the built-in waves, the first holding N bullets
//   (kBaseBulletNumber = N); 1: a script's Game.SetWaves{{at = 0, count = N}},
//   the game's own kind of wave described by the script. Both release N
//   bullets over the wave's first 1.5 s from the circle round the window;
//   frames are timed from 1.5 s (all N in flight) to 3 s (before any bullet
//   can reach the player), then Game.EndRound ends the round and Space starts
//   the next. "bytes_per_bullet" is the round's bullet store over the
//   bullets in it.
// - RoundUpdate/<waves>/N: the same without drawing.
// - SpawnPattern/<kind>/1000: one Game.SpawnPattern call from a script making
//   1 000 bullets in the round (kind 0 a ring, 1 an aimed fan), the script's
//   call included; the bullets are cleared, untimed, after each.
//
//   zarvok_script_round_bench [Google Benchmark flags]
// Run in a folder holding res_zarvok/ (it writes zarvok.log there), under an
// X server; bench/README.md says how the figures were taken.
#include <cstdio>
#include <memory>
#include <string>
#include <utility>

#include <benchmark/benchmark.h>

#include <SFML/Graphics/RenderTexture.hpp>

#include "engine/interpreter/script_mgr.h"
#include "game/app/app.h"
#include "game/round/round_script.h"
#include "game/screens/world.h"
#include "game/settings/config.h"
#include "zarvok_support.h"

namespace {

constexpr float kStepSeconds = 0.004f;
constexpr float kAllReleased = 1.5f;  // the wave's release time
constexpr float kRoundEnd = 3.0f;

void LoadGameOnce() {
    static const bool loaded = (bench::LoadGame(1), App::GetInstance().Open(), true);
    static_cast<void>(loaded);
}

bool RunLua(const std::string& code) {
    lua_State* L = ScriptManager::GetInstance().GetState();
    const bool ok = luaL_dostring(L, code.c_str()) == 0;
    if (!ok) {
        std::fprintf(stderr, "zarvok_script_round_bench: %s\n", lua_tostring(L, -1));
    }
    lua_settop(L, 0);
    return ok;
}

// A world whose rounds each release one wave of N bullets, by the built-in
// waves or by a script's.
class WaveWorld {
public:
    WaveWorld(bool scripted, int n) : scripted_(scripted), n_(n) {
        // Both take effect in the world's first round.
        if (scripted_) {
            kBaseBulletNumber = 0;
            RunLua("assert(Game.SetWaves{{at = 0, count = " + std::to_string(n) + "}})");
        } else {
            RunLua("assert(Game.SetWaves())");
            kBaseBulletNumber = n;
        }
        world_ = std::make_unique<World>();
    }
    ~WaveWorld() { RunLua("Game.SetWaves()"); }

    // One frame as the main loop runs it (the drawing, when asked, first).
    void Step(sf::RenderTarget* target) {
        if (target != nullptr) {
            world_->Draw(*target);
        }
        const bool playing = world_->GetScreen() == Screen::Play;
        if (!playing) {
            bench::PressSpace();
        } else if (world_->GetRound().GetTime() >= kRoundEnd) {
            std::string problem;
            RoundScript::Active()->EndRound(problem);
        }
        world_->Update(kStepSeconds);
        InputManager::GetInstance().ResetFrame();
    }

    bool Measured() const {
        const float t = world_->GetRound().GetTime();
        return world_->GetScreen() == Screen::Play && t >= kAllReleased && t < kRoundEnd &&
               !world_->GetRound().IsOver();
    }

    void StepIntoWave() {
        while (!Measured()) {
            Step(nullptr);
        }
    }

    const World& GetWorld() const { return *world_; }

private:
    bool scripted_;
    int n_;
    std::unique_ptr<World> world_;
};

// One world at a time: a World installs the game's round control.
std::unique_ptr<WaveWorld>& WorldSlot() {
    static std::unique_ptr<WaveWorld> world;
    return world;
}

WaveWorld& CurrentWorld(bool scripted, int n) {
    static std::pair<bool, int> key{false, -1};
    std::unique_ptr<WaveWorld>& world = WorldSlot();
    if (!world || key != std::make_pair(scripted, n)) {
        world.reset();
        world = std::make_unique<WaveWorld>(scripted, n);
        key = {scripted, n};
    }
    return *world;
}

sf::RenderTexture& Picture() {
    static sf::RenderTexture picture;
    static const bool made =
        picture.create(static_cast<unsigned int>(kWidth), static_cast<unsigned int>(kHeight));
    static_cast<void>(made);
    return picture;
}

void RunFrames(benchmark::State& state, bool draw) {
    LoadGameOnce();
    const bool scripted = state.range(0) != 0;
    const int n = static_cast<int>(state.range(1));
    WaveWorld& w = CurrentWorld(scripted, n);
    sf::RenderTexture* target = draw ? &Picture() : nullptr;
    w.StepIntoWave();
    for (auto _ : state) {
        w.Step(target);
        if (target != nullptr) {
            target->display();
        }
        if (!w.Measured()) {
            state.PauseTiming();
            w.StepIntoWave();
            state.ResumeTiming();
        }
    }
    const Round& round = w.GetWorld().GetRound();
    state.counters["in_flight"] = round.BulletsInFlight();
    state.counters["bytes_per_bullet"] =
        round.BulletsInFlight() > 0
            ? static_cast<double>(round.Bullets().capacity() * sizeof(Bullet)) /
                  round.BulletsInFlight()
            : 0.0;
}

void BM_RoundFrame(benchmark::State& state) {
    RunFrames(state, true);
}

void BM_RoundUpdate(benchmark::State& state) {
    RunFrames(state, false);
}

void WaveArgs(benchmark::internal::Benchmark* b) {
    for (const int n : {1000, 5000, 20000}) {
        for (const int scripted : {0, 1}) {
            b->Args({scripted, n});
        }
    }
}

BENCHMARK(BM_RoundFrame)->Name("RoundFrame")->Apply(WaveArgs)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RoundUpdate)->Name("RoundUpdate")->Apply(WaveArgs)->Unit(benchmark::kMicrosecond);

void BM_SpawnPattern(benchmark::State& state) {
    LoadGameOnce();
    // A round in play without waves: only the pattern's bullets fly.
    WaveWorld& w = CurrentWorld(true, 0);
    w.StepIntoWave();
    lua_State* L = ScriptManager::GetInstance().GetState();
    const char* kind = state.range(0) == 0 ? "ring" : "aimed";
    RunLua(std::string("function bench_spawn()\n"
                       "  return Game.SpawnPattern{kind = '") +
           kind + "', x = 380, y = 100, count = 1000, speed = 150, spread = 120}\nend");
    for (auto _ : state) {
        lua_getglobal(L, "bench_spawn");
        lua_call(L, 0, 1);
        lua_pop(L, 1);
        state.PauseTiming();
        RoundScript::Active()->ClearBullets();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SpawnPattern)->Name("SpawnPattern")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The world goes before the singletons it uses.
    WorldSlot().reset();
    return 0;
}
