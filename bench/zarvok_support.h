// What the game's own benchmarks share: the game's start-up without its frame
// loop, and playing the world in waves of N bullets or in the dense scene.
#ifndef ZARVOK_BENCH_ZARVOK_SUPPORT_H
#define ZARVOK_BENCH_ZARVOK_SUPPORT_H

#include <cstdint>

#include <SFML/Window/Event.hpp>

#include "common/dense.h"
#include "common/waves.h"
#include "engine/input/input_mgr.h"
#include "engine/interpreter/script_mgr.h"
#include "game/records/records_lua.h"
#include "game/round/round_lua.h"
#include "game/round/round_plan.h"
#include "game/round/round_tuning_lua.h"
#include "game/screens/script_events.h"
#include "game/screens/world.h"
#include "game/screens/world_lua.h"
#include "game/settings/config.h"
#include "game/settings/config_lua.h"
#include "util/logger.h"
#include "util/random.h"

namespace bench {

// The start-up of main up to the window: the log (to the file only, so
// standard output keeps the results), a fixed random seed, the configuration
// and resource scripts. The frame is timed as fast as it runs, so the
// shipped configuration's frame pacing is switched off.
inline void LoadGame(std::uint32_t seed) {
    util::Logger& logger = util::Logger::GetInstance();
    logger.SetLogFile(kLogFileName);
    logger.SetLogMode(util::Logger::LM_FILE);
    logger.SetLogLevel(1);
    logger.Log("begin game", 1);
    util::SeedRandom(seed);
    // The game's events and its own functions of the table "Game", as main
    // adds them before the first script.
    DeclareScriptEvents();
    ScriptManager::AddLibrary("Game", kConfigLib);
    ScriptManager::AddLibrary("Game", kRecordsLib);
    ScriptManager::AddLibrary("Game", kRoundLib);
    ScriptManager::AddLibrary("Game", kRoundTuningLib);
    ScriptManager::AddLibrary("Game", kWorldLib);
    LoadGameConfig();
    kVerticalSync = false;
    kFrameLimit = 0;
    LoadGameResources();
}

// Hands the input manager a press and a release of Space, as the window
// would; the world's next Update starts the round.
inline void PressSpace() {
    sf::Event event{};
    event.type = sf::Event::KeyPressed;
    event.key.code = sf::Keyboard::Space;
    InputManager::GetInstance().OnEvent(event);
    event.type = sf::Event::KeyReleased;
    InputManager::GetInstance().OnEvent(event);
}

// Plays the world in waves (common/waves.h) under the round's own rules: a
// wave is a round whose bullets are queued with Round::QueueBulletsNow over
// its first half second, so the world's own spawn step releases them and
// AimBullet aims them at the player like every bullet. Once the wave's
// measured seconds are over, Space is released every frame, so the round
// restarts in the very frame the player is hit (a rule of the round) and the
// next wave begins. Call BeforeUpdate before every World::Update.
class Waves {
public:
    Waves(World& world, int n) : world_(world), n_(n) {}

    // `dt`: the frame time the coming Update gets.
    void BeforeUpdate(float dt) {
        const bool playing = world_.GetScreen() == Screen::Play;
        const float roundTime = world_.GetRound().GetTime();
        if (!playing) {
            inRound_ = false;
        } else if (!inRound_ || roundTime < lastRoundTime_) {
            inRound_ = true;  // a round began: a new wave
            released_ = 0;
            ++started_;
        }
        if (inRound_) {
            // As many as the wave has released by the end of this Update.
            const std::size_t wanted = ReleasedBy(n_, roundTime + dt);
            if (wanted > released_) {
                world_.GetRound().QueueBulletsNow(static_cast<int>(wanted - released_));
                released_ = wanted;
            }
        }
        if (!playing || roundTime >= kWaveSeconds) {
            PressSpace();
        }
        lastRoundTime_ = roundTime;
    }

    // Whether a frame drawn now is within a wave's measured seconds.
    bool InWave() const {
        return inRound_ && world_.GetScreen() == Screen::Play &&
               Measured(world_.GetRound().GetTime());
    }

    // Waves started so far.
    int Started() const { return started_; }

private:
    World& world_;
    int n_;
    bool inRound_ = false;
    std::size_t released_ = 0;
    float lastRoundTime_ = 0.0f;
    int started_ = 0;
};

// Plays the world in the dense scene (common/dense.h) under the round's own
// rules: the round is planned with no waves and no packets, as a script's
// Game.SetWaves({}) and Game.SetPackets({}) plan it, Space starts it, and
// before its first Update the scene's bullets are put into it with
// Round::AddBullet, standing still (velocity 0), so the world's own step turns
// them and its own Draw draws them. Nothing else comes into the round, and
// none of its bullets can reach the player in the window's middle. Call
// BeforeUpdate before every World::Update.
class Dense {
public:
    Dense(World& world, int n) : world_(world), places_(DensePlaces(n)) {
        PlanWaves(nullptr, 0);
        PlanPackets(nullptr, 0);
    }

    void BeforeUpdate() {
        if (world_.GetScreen() != Screen::Play) {
            PressSpace();
            return;
        }
        if (!placed_) {
            Round& round = world_.GetRound();
            for (const DensePlace& place : places_) {
                BulletLaunch bullet;
                bullet.x = static_cast<float>(place.x);
                bullet.y = static_cast<float>(place.y);
                round.AddBullet(bullet);
            }
            placed_ = true;
        }
    }

    // Seconds of the round since the bullets were placed; below 0 before.
    float RoundTime() const {
        return placed_ && world_.GetScreen() == Screen::Play ? world_.GetRound().GetTime() : -1.0f;
    }

    // True once the bullets are placed and the round left play: the scene
    // is broken (a hit, which the clear middle rules out).
    bool Broken() const { return placed_ && world_.GetScreen() != Screen::Play; }

private:
    World& world_;
    std::vector<DensePlace> places_;
    bool placed_ = false;
};

}  // namespace bench

#endif  // ZARVOK_BENCH_ZARVOK_SUPPORT_H
