// Micro-benchmarks of the game (Google Benchmark):
// - WorldUpdate/N: one World::Update (dt 4 ms) with N bullets in flight, in
//   play: the world runs in waves of N bullets (zarvok_support.h) and only the
//   Updates within a wave's measured seconds are timed. "per_bullet" is the
//   time per bullet; the complexity fit shows how the time grows with N.
// - PlayerUpdate: one Player::Update of a player in play.
// - SaveAtStartup/...: 1 000 Game.Save calls of a script at start-up (each a
//   new key holding a small table), then the one write that gathers them,
//   in a fresh store file each time; "written_each" writes after every save
//   as the store once did, for comparison.
// - HandlerCall: one call of an empty script event handler, limits included.
// - Startup/...: the start-up work in a fresh process each time (the program
//   runs itself with --startup-step): both scripts as the game runs them (the
//   resource script loads every resource), the configuration script alone,
//   and each file of res_zarvok/ loaded alone through the engine's managers
//   (after the graphics and audio devices are up). Only the work is timed.
//
//   zarvok_micro_bench [--startup-iterations K] [Google Benchmark flags]
// Run in a folder holding res_zarvok/ (it writes zarvok.log there).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <SFML/Audio/Listener.hpp>
#include <SFML/Audio/Music.hpp>
#include <SFML/Window/Context.hpp>

#include "engine/interpreter/script_mgr.h"
#include "engine/resources/font_mgr.h"
#include "engine/resources/image_mgr.h"
#include "engine/resources/soundbuf_mgr.h"
#include "engine/save/save_store.h"
#include "engine/script/script_callback.h"
#include "game/app/app.h"
#include "game/round/player.h"
#include "game/screens/world.h"
#include "game/settings/config.h"
#include "zarvok_support.h"

extern char** environ;

namespace {

using Steady = std::chrono::steady_clock;

constexpr float kStepSeconds = 0.004f;
const char* const kResourceDir = "res_zarvok/";

// ---- World::Update -------------------------------------------------------

// A world per N, kept across the runs Google Benchmark makes of a benchmark
// (destroyed at the end of main, before the singletons), with its wave driver.
struct WorldWaves {
    explicit WorldWaves(int n) : driver(world, n) {}
    World world;
    bench::Waves driver;
};

std::map<int, std::unique_ptr<WorldWaves>>& Worlds() {
    static std::map<int, std::unique_ptr<WorldWaves>> worlds;
    return worlds;
}

// One frame of the world: the driver's step and World::Update.
void Step(WorldWaves& w) {
    w.driver.BeforeUpdate(kStepSeconds);
    w.world.Update(kStepSeconds);
    InputManager::GetInstance().ResetFrame();
}

// Steps until the world is in a wave's measured seconds again.
void StepIntoWave(WorldWaves& w) {
    while (!w.driver.InWave()) {
        Step(w);
    }
}

// The game's start-up, once: scripts, resources and the window, which the
// player's key reading goes through (without it every key read would open a
// connection to the display of its own).
void LoadGameOnce() {
    static const bool loaded = (bench::LoadGame(1), App::GetInstance().Open(), true);
    static_cast<void>(loaded);
}

void BM_WorldUpdate(benchmark::State& state) {
    LoadGameOnce();
    const int n = static_cast<int>(state.range(0));
    std::unique_ptr<WorldWaves>& w = Worlds()[n];
    if (!w) {
        w = std::make_unique<WorldWaves>(n);
    }
    StepIntoWave(*w);
    for (auto _ : state) {
        Step(*w);
        if (!w->driver.InWave()) {
            state.PauseTiming();
            StepIntoWave(*w);
            state.ResumeTiming();
        }
    }
    state.SetComplexityN(n);
    state.counters["per_bullet"] = benchmark::Counter(
        n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_WorldUpdate)
    ->Name("WorldUpdate")
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMicrosecond);

// One Player::Update of a player in play (the world calls it twice a frame):
// the animation, the real-time key state of eight keys, the clamp.
void BM_PlayerUpdate(benchmark::State& state) {
    LoadGameOnce();
    Player player;
    for (auto _ : state) {
        player.Update(kStepSeconds);
    }
}
BENCHMARK(BM_PlayerUpdate)->Name("PlayerUpdate")->Unit(benchmark::kMicrosecond);

// One call of an empty event handler as the game makes it: the time limit
// armed and removed (with the watcher told only when it
// must wake earlier), the protected call.
void BM_HandlerCall(benchmark::State& state) {
    lua_State* L = ScriptManager::GetInstance().GetState();
    luaL_dostring(L, "function BenchEmptyHandler(dt) end");
    lua_getglobal(L, "BenchEmptyHandler");
    ScriptCallback* handler = ScriptCallback::Make(L, -1, "frame");
    lua_pop(L, 1);
    const HandlerArg dt = HandlerArg::Of(static_cast<double>(kStepSeconds));
    // Outside a frame: a run of calls longer than the frame budget would
    // otherwise time the skips.
    for (auto _ : state) {
        handler->CallWith(&dt, 1);
    }
    delete handler;
}
BENCHMARK(BM_HandlerCall)->Name("HandlerCall")->Unit(benchmark::kMicrosecond);

// ---- Start-up work, one fresh process per measurement --------------------

double SecondsSince(Steady::time_point start) {
    return std::chrono::duration<double>(Steady::now() - start).count();
}

// Runs in the child: does one step of the start-up work and prints its time.
int RunStartupStep(const std::string& step) {
    util::Logger& logger = util::Logger::GetInstance();
    logger.SetLogFile(kLogFileName);
    logger.SetLogMode(util::Logger::LM_FILE);
    double seconds = -1.0;
    if (step == "scripts") {
        const Steady::time_point start = Steady::now();
        LoadGameConfig();
        LoadGameResources();
        seconds = SecondsSince(start);
    } else if (step == "cfg") {
        const Steady::time_point start = Steady::now();
        LoadGameConfig();
        seconds = SecondsSince(start);
    } else if (step.rfind("file:", 0) == 0) {
        const std::filesystem::path path = step.substr(5);
        // Bring up what every load needs first: an OpenGL context, the audio
        // device and the interpreter with its script functions.
        sf::Context context;
        sf::Listener::setGlobalVolume(100.0f);
        ScriptManager::GetInstance();
        const std::string folder = path.parent_path().filename().string();
        const std::string ext = path.extension().string();
        sf::Music music;
        const Steady::time_point start = Steady::now();
        if (folder == "images") {
            ImageManager::GetInstance().LoadImage(path.string(), "bench");
        } else if (folder == "sounds") {
            SoundbufManager::GetInstance().LoadSoundbuf(path.string(), "bench");
        } else if (folder == "musics") {
            music.openFromFile(path.string());
        } else if (ext == ".ttf" || ext == ".otf") {
            FontManager::GetInstance().LoadFont(path.string(), "bench", 24, "");
        } else if (ext == ".lua") {
            ScriptManager::GetInstance().RunFile(path.string());
        } else {
            std::fprintf(stderr, "zarvok_micro_bench: no loader for %s\n", path.c_str());
            return 2;
        }
        seconds = SecondsSince(start);
    } else {
        std::fprintf(stderr, "zarvok_micro_bench: unknown start-up step %s\n", step.c_str());
        return 2;
    }
    std::printf("seconds=%.9f\n", seconds);
    return 0;
}

// Runs this program with --startup-step `step` and reads the time it prints;
// negative when the child failed.
double SpawnStartupStep(const std::string& step) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        return -1.0;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    std::string self = "/proc/self/exe";
    std::string flag = "--startup-step";
    std::string value = step;
    char* argv[] = {self.data(), flag.data(), value.data(), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    std::string output;
    char buffer[256];
    ssize_t got = 0;
    while (spawned == 0 && (got = read(pipeFds[0], buffer, sizeof buffer)) > 0) {
        output.append(buffer, static_cast<std::size_t>(got));
    }
    close(pipeFds[0]);
    if (spawned != 0) {
        return -1.0;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    const std::size_t at = output.rfind("seconds=");
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || at == std::string::npos) {
        return -1.0;
    }
    return std::strtod(output.c_str() + at + 8, nullptr);
}

// ---- Saved data at start-up -----------------------------------------------

const char* const kThousandSaves = R"(
    for i = 1, 1000 do
        Game.Save("key" .. i, {score = i, name = "player " .. i, done = i % 2 == 0})
    end
)";

void BM_SaveAtStartup(benchmark::State& state, bool writeEach) {
    lua_State* L = ScriptManager::GetInstance().GetState();
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("zarvok-bench-saves-" + std::to_string(getpid()));
    int run = 0;
    for (auto _ : state) {
        const std::string file = (folder / ("run" + std::to_string(++run) + ".save")).string();
        GameSaveStore().Open(file);
        std::string problem;
        if (writeEach) {
            for (int i = 1; i <= 1000; ++i) {
                GameSaveStore().Set("key" + std::to_string(i), static_cast<double>(i), problem);
                GameSaveStore().Flush(problem);
            }
        } else if (luaL_dostring(L, kThousandSaves) != 0) {
            state.SkipWithError(lua_tostring(L, -1));
            break;
        }
        if (!GameSaveStore().Flush(problem)) {
            state.SkipWithError(problem.c_str());
            break;
        }
    }
    GameSaveStore().Open("", "benchmark over");
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

BENCHMARK_CAPTURE(BM_SaveAtStartup, gathered, false)
    ->Name("SaveAtStartup/1000_saves_gathered")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SaveAtStartup, written_each, true)
    ->Name("SaveAtStartup/1000_saves_written_each")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void BM_Startup(benchmark::State& state, const std::string& step) {
    for (auto _ : state) {
        const double seconds = SpawnStartupStep(step);
        if (seconds < 0.0) {
            state.SkipWithError(("start-up step failed: " + step).c_str());
            break;
        }
        state.SetIterationTime(seconds);
    }
}

void RegisterStartupBenchmarks(int iterations) {
    const auto add = [iterations](const std::string& name, const std::string& step) {
        benchmark::RegisterBenchmark(("Startup/" + name).c_str(), BM_Startup, step)
            ->UseManualTime()
            ->Iterations(iterations)
            ->Unit(benchmark::kMillisecond);
    };
    add("both_scripts", "scripts");
    add("cfg.lua", "cfg");
    std::vector<std::filesystem::path> files;
    std::error_code error;
    for (std::filesystem::recursive_directory_iterator it(kResourceDir, error), end;
         !error && it != end; it.increment(error)) {
        const std::string ext = it->path().extension().string();
        if (it->is_regular_file() && ext != ".txt") {
            files.push_back(it->path());
        }
    }
    std::sort(files.begin(), files.end());
    for (const std::filesystem::path& file : files) {
        if (file.filename() == "cfg.lua") {
            continue;  // measured above, as the game runs it
        }
        add(file.lexically_relative(kResourceDir).string(), "file:" + file.string());
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--startup-step") == 0) {
        return RunStartupStep(argv[2]);
    }
    int startupIterations = 5;
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--startup-iterations") == 0 && i + 1 < argc) {
            startupIterations = std::max(1, std::atoi(argv[++i]));
        } else {
            args.push_back(argv[i]);
        }
    }
    RegisterStartupBenchmarks(startupIterations);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) {
        return 2;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Worlds().clear();
    return 0;
}
