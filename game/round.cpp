#include "game/round.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <SFML/System/Vector3.hpp>

#include "engine/audio/sound_mgr.h"
#include "game/bullet_area.h"
#include "game/config.h"
#include "util/logger.h"
#include "util/random.h"

namespace {

// Radius of the player and of every bullet and packet in the collision tests:
// centres closer than 19 pixels touch.
constexpr float kHitRadius = 9.5f;

void Log(const char* message) {
    util::Logger::GetInstance().Log(message, 1);
}

void PlaySound(const char* name, float volume) {
    SoundManager::GetInstance().Play(name, false, 1.0f, volume, sf::Vector3f(0, 0, 0));
}

bool Touches(const Entity& a, const Entity& b) {
    const sf::Vector2f p = a.GetPosition();
    const sf::Vector2f q = b.GetPosition();
    return CirclesOverlap(p.x, p.y, kHitRadius, q.x, q.y, kHitRadius);
}

}  // namespace

Round::Round() {
    FillBulletSchedule();
    FillPacketSchedule();
}

void Round::FillBulletSchedule() {
    for (int wave = 0; wave < kWaves; ++wave) {
        const int n = kBaseBulletNumber + kExtraBulletsPerWave * wave;
        for (int j = 0; j < n; ++j) {
            bulletSchedule_.insert(static_cast<float>(kWaveInterval * wave + kWaveLength * j / n));
        }
    }
}

void Round::FillPacketSchedule() {
    for (int k = 1; k <= kPackets; ++k) {
        packetSchedule_.insert(kPacketInterval * static_cast<float>(k) +
                               util::Random(-kPacketJitter, kPacketJitter));
    }
}

void Round::ScheduleBulletsAnew() {
    bulletSchedule_.clear();
    FillBulletSchedule();
}

void Round::Start() {
    Log("begin playing");
}

void Round::Wait(float dt) {
    StepPlayer(dt);
}

void Round::Update(float dt) {
    StepPlayer(dt);
    MoveBullets(dt);
    RemoveBulletsOutsideArea();
    ReleaseDueBullets();
    MovePackets(dt);
    ReleaseDuePackets();
    StepPlayerAgainInRound(dt);
    // Tested once, so the frame of the hit still collects and counts.
    if (!over_) {
        TestHits();
        CollectPackets();
        maxBullets_ = std::max(maxBullets_, BulletsInFlight());
    }
    time_ += dt;
}

void Round::StepPlayer(float dt) {
    player_.Update(dt);
}

void Round::StepPlayerAgainInRound(float dt) {
    if (player_.GetLife() != Player::Life::Gone) {
        player_.Update(dt);
    }
}

void Round::MoveBullets(float dt) {
    for (Bullet& bullet : bullets_) {
        bullet.Update(dt);
    }
}

void Round::RemoveBulletsOutsideArea() {
    // The area follows the configured size; it is worked out once a frame,
    // not once a bullet.
    const float low = BulletAreaMin();
    const float high = BulletAreaMax();
    bullets_.erase(std::remove_if(bullets_.begin(), bullets_.end(),
                                  [low, high](const Bullet& bullet) {
                                      return IsOutsideSquare(bullet.GetPosition(), low, high);
                                  }),
                   bullets_.end());
}

void Round::ReleaseDueBullets() {
    while (!bulletSchedule_.empty() && time_ > *bulletSchedule_.begin()) {
        const sf::Vector2f target = player_.GetPosition();
        bullets_.emplace_back();
        AimBullet(bullets_.back(), target.x, target.y);
        bulletSchedule_.erase(bulletSchedule_.begin());
    }
}

void Round::MovePackets(float dt) {
    for (Packet& packet : packets_) {
        packet.Update(dt);
    }
}

void Round::ReleaseDuePackets() {
    while (!packetSchedule_.empty() && time_ > *packetSchedule_.begin()) {
        const float x = util::Random(kPacketMargin, kWidth - kPacketMargin);
        const float y = util::Random(kPacketMargin, kHeight - kPacketMargin);
        packets_.emplace_back();
        packets_.back().SetPosition(sf::Vector2f(x, y));
        PlaySound("new_packet", kNewPacketVolume);
        packetSchedule_.erase(packetSchedule_.begin());
    }
}

void Round::TestHits() {
    // Every bullet on the player counts: two at once explode and log twice.
    // The bullets stay in play.
    bool hit = false;
    for (const Bullet& bullet : bullets_) {
        if (Touches(player_, bullet)) {
            player_.Die();
            hit = true;
        }
    }
    if (hit) {
        End();
    }
}

void Round::End() {
    deathTime_ = time_;
    over_ = true;
}

void Round::CollectPackets() {
    for (auto it = packets_.begin(); it != packets_.end();) {
        if (Touches(player_, *it)) {
            it = packets_.erase(it);
            CountCollectedPacket();
        } else {
            ++it;
        }
    }
}

void Round::CountCollectedPacket() {
    PlaySound("got_packet", kGotPacketVolume);
    ++packetsCollected_;
    Log("player got a packet");
}

void Round::Draw(sf::RenderTarget& target) {
    // Every bullet, then every packet, in order, as each would draw its own
    // sprite; a batch makes that one draw call per image, with the same pixels
    // (game/sprite_batch.h), and leaves out the many bullets still flying in
    // from outside the window.
    batch_.Clear(VisibleArea(target));
    // Bullets differ only in turn and place, so one reach serves all of them:
    // a bullet that cannot be seen is passed over before its sprite is posed.
    const float reach = bullets_.empty() ? 0.0f : SpriteReach(bullets_.front().GetSprite());
    for (const Bullet& bullet : bullets_) {
        if (!batch_.MaySee(bullet.GetSpritePosition(), reach)) {
            continue;
        }
        bullet.PoseSprite(bulletSprite_);
        batch_.Add(bulletSprite_);
    }
    for (const Packet& packet : packets_) {
        batch_.Add(packet.GetSprite());
    }
    batch_.Draw(target);
    player_.Draw(target);
}

void Round::AddBulletForTest(sf::Vector2f position, sf::Vector2f direction) {
    bullets_.emplace_back();
    bullets_.back().SetPosition(position);
    bullets_.back().SetDirection(direction.x, direction.y);
}

void Round::QueueBulletsNow(int count) {
    const float passed = std::nextafter(time_, -std::numeric_limits<float>::infinity());
    for (int i = 0; i < count; ++i) {
        bulletSchedule_.insert(passed);
    }
}
