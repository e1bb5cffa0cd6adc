// What scripts may do to the round (engine/game_api/game_control.h RoundScripting),
// answered over the world's round, screen and pause, and the scripts' waves
// and packets laid into a round as it begins.
#ifndef ZARVOK_GAME_ROUND_SCRIPT_H
#define ZARVOK_GAME_ROUND_SCRIPT_H

#include <string>

#include "engine/game_api/game_control.h"
#include "game/round/pause.h"
#include "game/round/round.h"
#include "game/app/screen.h"

// Installed for as long as it lives. It holds references to the world's
// round (replaced in place by each new round), screen and pause, which must
// outlive it. Bullets, patterns, packets, ending and pausing need a round in
// play (the play screen); the player can be moved while alive, on the title
// screen too; ClearBullets and GetPlayer answer on every screen.
class RoundScript final : public RoundScripting {
public:
    RoundScript(Round& round, const Screen& screen, Pause& pause);
    ~RoundScript() override;
    RoundScript(const RoundScript&) = delete;
    RoundScript& operator=(const RoundScript&) = delete;

    bool SpawnBullet(const BulletSpec& bullet, std::string& problem) override;
    int SpawnPattern(const PatternSpec& pattern, std::string& problem) override;
    int ClearBullets() override;
    bool SpawnPacket(float x, float y, std::string& problem) override;
    PlayerFacts GetPlayer() const override;
    bool SetPlayerPosition(float x, float y, std::string& problem) override;
    bool EndRound(std::string& problem) override;
    bool SetPaused(bool paused, std::string& problem) override;

private:
    // True on the play screen with the round not yet over; else false with
    // `problem`.
    bool InPlay(std::string& problem) const;

    Round& round_;
    const Screen& screen_;
    Pause& pause_;
};

// Lays the scripts' waves and packets (engine/game_api/round_plan.h), where
// they replace the built-in ones, into `round`, which is about to start.
void PlanRound(Round& round);

#endif  // ZARVOK_GAME_ROUND_SCRIPT_H
