/*
 * Carries script requests to the world's round, screen and pause. Each RoundScript takes the
 * active slot when it is built and frees it on destruction only if it still holds it, so the
 * bindings always reach the newest one still alive. Requests that change play first pass InPlay,
 * which writes the refusal reason into the caller's `problem`. Counting, clearing, reading and
 * changing bullets, and reading the player, go straight to the Round on any screen. PlanRound
 * stands apart: it gives any scripted waves and packets to a round before it starts.
 */
#include "game/round/round_script.h"

#include <cstdio>

#include "game/settings/config.h"

namespace {

// The newest RoundScript still alive, or null; Active() returns it to the Lua bindings.
RoundScript* gActive = nullptr;

// The fallback after the switch covers a value outside the three listed, which then reads as
// "gone".
const char* LifeName(Player::Life life) {
    switch (life) {
        case Player::Life::Alive:
            return "alive";
        case Player::Life::Exploding:
            return "exploding";
        case Player::Life::Gone:
            return "gone";
    }
    return "gone";
}

// The reason shared by SpawnBullet and SpawnPattern when the round cannot take another bullet.
std::string TooManyBullets() {
    return "the round already holds the most bullets it can (" +
           std::to_string(Round::kMaxBullets) + " in flight)";
}

}  // namespace

RoundScript::RoundScript(Round& round, const Screen& screen, Pause& pause)
    : round_(round), screen_(screen), pause_(pause) {
    // Replaces any earlier active script without touching it; the three references must outlive
    // this object.
    gActive = this;
}

RoundScript::~RoundScript() {
    // Destroying an older script after a newer one was made leaves the newer one reachable.
    if (gActive == this) {
        gActive = nullptr;
    }
}

RoundScript* RoundScript::Active() {
    return gActive;
}

bool RoundScript::InPlay(std::string& problem) const {
    // The screen is checked before the round's end, so off the play screen the reason names the
    // screen even when a round is over.
    if (screen_ != Screen::Play) {
        problem = std::string("no round is in play on the ") + ScreenName(screen_) + " screen";
        return false;
    }
    if (round_.IsOver()) {
        problem = "the round is over";
        return false;
    }
    return true;
}

bool RoundScript::SpawnBullet(const BulletLaunch& bullet, std::string& problem) {
    if (!InPlay(problem)) {
        return false;
    }
    if (!round_.AddBullet(bullet)) {
        problem = TooManyBullets();
        return false;
    }
    return true;
}

// A partial pattern is not a refusal: asking for 20 and getting 12 returns 12 and also fills
// `problem`, so callers tell the two cases apart by -1.
int RoundScript::SpawnPattern(const PatternLaunch& pattern, std::string& problem) {
    if (!InPlay(problem)) {
        return -1;
    }
    const int made = round_.AddPattern(pattern);
    if (made < pattern.count) {
        problem = TooManyBullets();
    }
    return made;
}

int RoundScript::ClearBullets() {
    return round_.ClearBullets();
}

bool RoundScript::SpawnPacket(float x, float y, const PacketLook& look, std::string& problem) {
    if (!InPlay(problem)) {
        return false;
    }
    // Bounds are inclusive, so a packet exactly at x == kWidth is accepted.
    if (x < 0.0f || x > kWidth || y < 0.0f || y > kHeight) {
        // snprintf truncates to the buffer, so an overlong message is cut rather than written past
        // the 160 bytes.
        char where[160];
        std::snprintf(where, sizeof where, "(%g, %g) lies outside the %g x %g picture",
                      static_cast<double>(x), static_cast<double>(y), static_cast<double>(kWidth),
                      static_cast<double>(kHeight));
        problem = where;
        return false;
    }
    round_.AddPacket(sf::Vector2f(x, y), look);
    return true;
}

PlayerFacts RoundScript::GetPlayer() const {
    const Player& player = round_.GetPlayer();
    PlayerFacts facts;
    facts.x = player.GetFigurePosition().x;
    facts.y = player.GetFigurePosition().y;
    facts.life = LifeName(player.GetLife());
    return facts;
}

// Only the player's life is checked, not InPlay, so a living player can be moved on any screen.
bool RoundScript::SetPlayerPosition(float x, float y, std::string& problem) {
    const Player::Life life = round_.GetPlayer().GetLife();
    if (life != Player::Life::Alive) {
        problem = std::string("the player is ") + LifeName(life);
        return false;
    }
    round_.PlacePlayer(sf::Vector2f(x, y));
    return true;
}

bool RoundScript::EndRound(std::string& problem, bool cleared) {
    if (!InPlay(problem)) {
        return false;
    }
    // A paused round ends too: the world ends it in this frame's update.
    pause_.Clear();
    // The result is whatever ClearNow or EndNow reports.
    return cleared ? round_.ClearNow() : round_.EndNow();
}

bool RoundScript::SetPaused(bool paused, std::string& problem) {
    if (!InPlay(problem)) {
        return false;
    }
    if (paused) {
        pause_.Hold();
    } else {
        pause_.Clear();
    }
    return true;
}

int RoundScript::CountBullets(const std::string& tag) const {
    return round_.CountBullets(tag);
}

int RoundScript::ClearBullets(const std::string& tag) {
    return round_.ClearBullets(tag);
}

int RoundScript::ChangeBullets(const std::string& tag, const BulletChanges& changes) {
    return round_.ChangeBullets(tag, changes);
}

void RoundScript::ReadBullets(const std::string& tag, std::size_t most,
                              std::vector<BulletState>& out) const {
    round_.ReadBullets(tag, most, out);
}

bool RoundScript::SetPlayerHitbox(float radius, float& inEffect, std::string& problem) {
    if (!InPlay(problem)) {
        return false;
    }
    inEffect = round_.SetPlayerHitbox(radius);
    return true;
}

bool RoundScript::SetPlayerSpeed(float speed, float& inEffect, std::string& problem) {
    if (!InPlay(problem)) {
        return false;
    }
    inEffect = round_.SetPlayerSpeed(speed);
    return true;
}

bool RoundScript::SetTimeScale(float scale, float& inEffect, std::string& problem) {
    if (!InPlay(problem)) {
        return false;
    }
    // A negative scale is the request for the default and becomes 1; the reported value is read
    // back from the round rather than echoed.
    round_.SetTimeScale(scale < 0.0f ? 1.0f : scale);
    inEffect = round_.GetTimeScale();
    return true;
}

void PlanRound(Round& round) {
    // Each list replaces the round's own only when one is planned; a null result leaves the
    // built-in waves or packets in place.
    if (const std::vector<PlannedWave>* waves = PlannedWaves()) {
        round.UseWaves(*waves);
    }
    if (const std::vector<PlannedPacket>* packets = PlannedPackets()) {
        round.UsePackets(*packets);
    }
}
