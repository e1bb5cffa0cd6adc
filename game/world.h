// The game itself: the round, its entities, schedules, screens and music.
#ifndef ZARVOK_GAME_WORLD_H
#define ZARVOK_GAME_WORLD_H

#include <set>
#include <utility>
#include <vector>

#include <SFML/Audio/Music.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Text.hpp>

#include "engine/ui_button.h"
#include "game/bullet.h"
#include "game/fail_layout.h"
#include "game/packet.h"
#include "game/player.h"
#include "game/sprite_batch.h"
#include "game/startup_notice.h"

// Runs the round's state machine: 0 title screen, 1 playing, 2 fail screen.
// Over each screen it draws, last, the interface scripts attached to it
// (engine/screen_roots), and updates that interface first in every frame.
// Releasing Space or Return starts a round from the title screen and restarts
// from the fail screen; one bullet hit ends the round. Bullets and packets are
// released on schedules of round times filled at the start of every round.
class World {
public:
    World();
    virtual ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    void Draw(sf::RenderTarget& target);
    // One frame of the game; `dt` is the frame time in seconds.
    void Update(float dt);

    int GetState() const { return state_; }
    float GetRoundTime() const { return roundTime_; }
    float GetDeathTime() const { return deathTime_; }
    int GetMaxBullets() const { return maxBullets_; }
    int GetPacketsCollected() const { return packetsCollected_; }
    // Bullets and packets in play, in no meaningful order.
    const std::vector<Bullet>& Bullets() const { return bullets_; }
    const std::vector<Packet>& Packets() const { return packets_; }
    // Round times still to come at which one bullet or packet is released.
    const std::multiset<float>& BulletSchedule() const { return bulletSchedule_; }
    const std::multiset<float>& PacketSchedule() const { return packetSchedule_; }
    const Player& GetPlayer() const { return player_; }
    // The background music (engine/music_player), started by the world and
    // stopped when it goes.
    const sf::Music& GetMusic() const;
    const UIButton& GetDonateButton() const { return donateButton_; }

    // Shows `notice` over the title screen until a round starts.
    void SetStartupNotice(StartupNotice notice) { startupNotice_ = std::move(notice); }
    const StartupNotice& GetStartupNotice() const { return startupNotice_; }

    // For tests only: puts a bullet into play at `position`, flying along
    // `direction` (scaled by the bullet's speed factor, as an aimed bullet).
    void AddBulletForTest(sf::Vector2f position, sf::Vector2f direction);

    // For benchmarks, which keep a number of bullets in flight with it (the
    // game never calls it): adds `count` release times just before the current
    // round time to the bullet schedule, so the spawn step of the next Update
    // in state 1 or 2 releases `count` more bullets through the usual spawn
    // and aim code. A count below 1 adds nothing.
    void QueueBulletsNow(int count);

private:
    void Reset();
    void ClearAll();
    void SetUpScreenSprites();
    void SetUpDonateButton();
    void FillBulletSchedule();
    void FillPacketSchedule();
    void StartRound();
    void UpdateBullets(float dt);
    void RemoveOutOfAreaBullets();
    void SpawnBullets();
    void UpdatePackets(float dt);
    void SpawnPackets();
    void CheckBulletHits();
    void CollectPackets();
    void SetUpHudTexts();
    // The counters at the top and, on the fail screen, the fail image with the
    // round's results.
    void DrawHud(sf::RenderTarget& target);

    int state_ = 0;
    // Bags: order means nothing. A vector keeps the elements where a stored
    // bullet or packet can be changed in place (aimed, placed, moved).
    std::vector<Bullet> bullets_;
    std::vector<Packet> packets_;
    std::multiset<float> bulletSchedule_;
    std::multiset<float> packetSchedule_;
    Player player_;
    float roundTime_ = 0.0f;
    float deathTime_ = 0.0f;
    int maxBullets_ = 0;
    int packetsCollected_ = 0;
    sf::Sprite failSprite_;
    // Where the results and the donate button go around the fail image.
    FailLayout failLayout_;
    // Time, bullets and packets at the top, then death time, most bullets and
    // packets collected on the fail screen.
    static constexpr int kHudTexts = 6;
    sf::Text hudTexts_[kHudTexts];
    sf::Sprite titleSprite_;
    // Shown and clickable on the fail screen only.
    UIButton donateButton_;
    // Draw's list of bullet and packet sprites, kept to reuse its memory.
    SpriteBatch batch_;
    // Posed by Draw for one bullet after another.
    sf::Sprite bulletSprite_;
    // What went wrong at start-up; drawn last, on the title screen only.
    StartupNotice startupNotice_;
};

// Places `bullet` at a random point of the circle of radius 0.8 x kWidth about
// the window's middle and sends it at kBulletSpeed towards a point up to
// kWidth / 6 away, on each axis, from (targetX, targetY).
void AimBullet(Bullet& bullet, float targetX, float targetY);

// True when the entity has left the square from BulletAreaMin() to
// BulletAreaMax() on either axis; a position on the boundary is inside.
bool IsOutsideBulletArea(const Entity& entity);

// True when `p` lies outside the square from `low` to `high` on either axis;
// a point on the boundary is inside.
inline bool IsOutsideSquare(sf::Vector2f p, float low, float high) {
    const bool inside = low <= p.x && p.x <= high && low <= p.y && p.y <= high;
    return !inside;
}

#endif  // ZARVOK_GAME_WORLD_H
