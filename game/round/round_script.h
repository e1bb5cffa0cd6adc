// What scripts may do to the round (Game.SpawnBullet, Game.SpawnPattern,
// Game.ClearBullets, Game.SpawnPacket, Game.GetPlayer, Game.SetPlayerPosition,
// Game.EndRound, Game.Pause, Game.Resume; the binding is game/round/round_lua),
// answered over the world's round, screen and pause, and the scripts' waves
// and packets laid into a round as it begins.
#ifndef ZARVOK_GAME_ROUND_SCRIPT_H
#define ZARVOK_GAME_ROUND_SCRIPT_H

#include <string>
#include <vector>

#include "game/app/screen.h"
#include "game/round/pause.h"
#include "game/round/round.h"
#include "game/round/round_plan.h"

// The player as Game.GetPlayer() shows it.
struct PlayerFacts {
    float x = 0.0f;
    float y = 0.0f;
    const char* life = "alive";  // "alive", "exploding" or "gone"
};

// The one the scripts reach (Active) for as long as it lives. It holds
// references to the world's round (replaced in place by each new round),
// screen and pause, which must outlive it. Bullets, patterns, packets, ending
// and pausing need a round in play (the play screen); the player can be moved
// while alive, on the title screen too; ClearBullets and GetPlayer answer on
// every screen. Each refusal fills `problem` with the reason (no position:
// the binding adds the script's). The values are checked by the binding
// before they come here (finite numbers, counts in range); this checks what
// depends on the game's state (the screen, the bullets already flying).
class RoundScript final {
public:
    RoundScript(Round& round, const Screen& screen, Pause& pause);
    ~RoundScript();
    RoundScript(const RoundScript&) = delete;
    RoundScript& operator=(const RoundScript&) = delete;

    // The round script made last, while it lives; null once it is gone or
    // before any (no world: every call refuses).
    static RoundScript* Active();

    // Puts the bullet into the round in play: true, or false with `problem`
    // (not in a round, or Round::kMaxBullets already flying).
    bool SpawnBullet(const BulletLaunch& bullet, std::string& problem);
    // Puts the pattern's bullets into the round in play: how many it made
    // (fewer than asked when Round::kMaxBullets is reached, with `problem`
    // saying so), or -1 with `problem` when it refuses.
    int SpawnPattern(const PatternLaunch& pattern, std::string& problem);
    // Removes every bullet in flight, on any screen: how many there were.
    int ClearBullets();
    // A packet at (x, y) of `look`'s kind and image, in the round in play.
    bool SpawnPacket(float x, float y, const PacketLook& look, std::string& problem);
    PlayerFacts GetPlayer() const;
    // Moves a living player to (x, y), kept inside the window as the keys
    // keep it.
    bool SetPlayerPosition(float x, float y, std::string& problem);
    // Ends the round in play as a hit does, or, `cleared`, as won
    // (Round::ClearNow).
    bool EndRound(std::string& problem, bool cleared = false);
    // Pauses (`paused`) or resumes the round in play as P does; true when
    // the round is then in the state asked, whatever it was before.
    bool SetPaused(bool paused, std::string& problem);

    // ---- Groups of bullets and the round's tuning (game/round/round_tuning_lua)
    // The bullets of `tag` ("" for all), on any screen.
    int CountBullets(const std::string& tag) const;
    // Removes the bullets of `tag`, on any screen; how many.
    int ClearBullets(const std::string& tag);
    // Changes the bullets of `tag` now; how many.
    int ChangeBullets(const std::string& tag, const BulletChanges& changes);
    // At most `most` bullets of `tag` into `out`.
    void ReadBullets(const std::string& tag, std::size_t most, std::vector<BulletState>& out) const;
    // The player's hit radius, its speed in pixels a second and the time
    // scale for the round in play (below 0: the default); `inEffect` is the
    // value then in effect.
    bool SetPlayerHitbox(float radius, float& inEffect, std::string& problem);
    bool SetPlayerSpeed(float speed, float& inEffect, std::string& problem);
    bool SetTimeScale(float scale, float& inEffect, std::string& problem);

    // True on the play screen with the round not yet over; else false with
    // `problem`.
    bool InPlay(std::string& problem) const;

private:
    Round& round_;
    const Screen& screen_;
    Pause& pause_;
};

// Lays the scripts' waves and packets (game/round/round_plan.h), where
// they replace the built-in ones, into `round`, which is about to start.
void PlanRound(Round& round);

#endif  // ZARVOK_GAME_ROUND_SCRIPT_H
