#include "game/round/round.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include <SFML/System/Vector3.hpp>

#include "engine/audio/sound_mgr.h"
#include "game/round/bullet_area.h"
#include "game/round/round_events.h"
#include "game/settings/config.h"
#include "util/logger.h"
#include "util/random.h"
#include "util/report.h"

namespace {

// Radius of the player and of every bullet and packet in the collision tests:
// centres closer than 19 pixels touch.
constexpr float kHitRadius = 9.5f;

constexpr float kPi = 3.14159265358979f;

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

Round::Round() : behaviours_(kHitRadius, Bullet::kImageScale), playerRadius_(kHitRadius) {
    FillBulletSchedule();
    FillPacketSchedule();
}

void Round::FillBulletSchedule(int firstWave) {
    for (int wave = firstWave; wave < kWaves; ++wave) {
        const int n = kBaseBulletNumber + kExtraBulletsPerWave * wave;
        for (int j = 0; j < n; ++j) {
            bulletSchedule_.insert(
                static_cast<float>(kWaveInterval * (wave - firstWave) + kWaveLength * j / n));
        }
    }
}

void Round::SkipWaves(int firstWave) {
    const int skipped = firstWave - 1;
    if (skipped <= 0) {
        return;
    }
    if (!waves_.empty()) {
        // The scripts' waves: the first kept one comes when their first one
        // would have.
        if (static_cast<std::size_t>(skipped) >= waves_.size()) {
            waves_.clear();
        } else {
            const double shift = waves_[skipped].plan.at - waves_.front().plan.at;
            waves_.erase(waves_.begin(), waves_.begin() + skipped);
            for (ScheduledWave& wave : waves_) {
                wave.plan.at -= shift;
            }
        }
        nextWave_ = 0;
        return;
    }
    if (bulletSchedule_.empty()) {
        return;
    }
    bulletSchedule_.clear();
    FillBulletSchedule(std::min(skipped, kWaves));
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

void Round::SchedulePacketsAnew() {
    packetSchedule_.clear();
    FillPacketSchedule();
}

void Round::Wait(float dt, const Steering& steering) {
    player_.Steer(steering);
    StepPlayer(dt);
}

void Round::Update(double seconds, const Steering& steering) {
    const float dt = static_cast<float>(seconds);
    // A cleared round's player stands still behind the fail screen.
    player_.Steer(cleared_ ? Steering() : steering);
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
    // Counted in double, so that 330 steps of 1/60 s make 5.5 s exactly.
    elapsed_ += seconds;
    time_ = static_cast<float>(elapsed_);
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
    if (behaviours_.Active()) {
        // Their behaviours steer them first, in the same pass.
        behaviours_.Move(bullets_, dt);
        return;
    }
    for (Bullet& bullet : bullets_) {
        bullet.Update(dt);
    }
}

void Round::RemoveBulletsOutsideArea() {
    // The area follows the configured size; it is worked out once a frame,
    // not once a bullet.
    const float low = BulletAreaMin();
    const float high = BulletAreaMax();
    if (behaviours_.Active()) {
        RemoveBehavingBulletsOutsideArea(low, high);
        return;
    }
    bullets_.erase(std::remove_if(bullets_.begin(), bullets_.end(),
                                  [low, high](const Bullet& bullet) {
                                      return IsOutsideSquare(bullet.GetPosition(), low, high);
                                  }),
                   bullets_.end());
}

void Round::TellBulletLimit() {
    util::ReportOnce("the round holds at most " + std::to_string(kMaxBullets) +
                     " bullets in flight; the waves' bullets past that are not released");
}

bool Round::HasRoomForBullet() {
    if (BulletsInFlight() < kMaxBullets) {
        return true;
    }
    TellBulletLimit();
    return false;
}

void Round::ReleaseDueBullets() {
    while (!bulletSchedule_.empty() && time_ > *bulletSchedule_.begin()) {
        if (HasRoomForBullet()) {
            const sf::Vector2f target = player_.GetPosition();
            bullets_.emplace_back();
            AimBullet(bullets_.back(), target.x, target.y);
            NoteBulletAdded(nullptr);
        }
        bulletSchedule_.erase(bulletSchedule_.begin());
    }
    ReleaseDueWaves();
}

namespace {

// Whether bullet `k` of an Edge wave of `n` bullets from `at` is due at `time`.
bool EdgeBulletDue(double at, int k, int n, float time) {
    return time > static_cast<float>(at + Round::kWaveLength * k / n);
}

// How many bullets of an Edge wave of `n` from `at` are due at `time`, at
// least `released`: found from the wave's pace, not bullet by bullet.
int DueEdgeBullets(double at, int released, int n, float time) {
    const double share = (static_cast<double>(time) - at) / Round::kWaveLength * n;
    int due = share <= released ? released
              : share >= n      ? n
                                : std::max(released, static_cast<int>(std::ceil(share)));
    while (due > released && !EdgeBulletDue(at, due - 1, n, time)) {
        --due;
    }
    while (due < n && EdgeBulletDue(at, due, n, time)) {
        ++due;
    }
    return due;
}

}  // namespace

void Round::ReleaseDueWaves() {
    // Each step costs what it releases and the waves under way, not what is
    // planned: bullets due while the round is full are passed over at once.
    bool full = false;
    for (std::size_t i = nextWave_; i < waves_.size(); ++i) {
        ScheduledWave& wave = waves_[i];
        if (!(time_ > static_cast<float>(wave.plan.at))) {
            break;  // sorted by round time: the rest are later
        }
        const int n = wave.plan.pattern.count;
        if (wave.plan.pattern.kind == PatternKind::Edge) {
            // One bullet after another over the wave's first kWaveLength
            // seconds, as the game's own waves.
            PatternLaunch one = wave.plan.pattern;
            one.count = 1;
            const int due = DueEdgeBullets(wave.plan.at, wave.released, n, time_);
            const int room = std::max(0, kMaxBullets - BulletsInFlight());
            const int released = std::min(due - wave.released, room);
            for (int k = 0; k < released; ++k) {
                AddPattern(one);
            }
            if (released < due - wave.released && !full) {
                full = true;
                TellBulletLimit();
            }
            wave.released = due;
        } else if (wave.released < n) {
            if (kMaxBullets - BulletsInFlight() < n) {
                TellBulletLimit();
            }
            AddPattern(wave.plan.pattern);
            wave.released = n;
        }
        if (wave.released >= n && i == nextWave_) {
            ++nextWave_;
        }
    }
}

void Round::UseWaves(const std::vector<PlannedWave>& waves) {
    bulletSchedule_.clear();
    waves_.clear();
    nextWave_ = 0;
    for (const PlannedWave& wave : waves) {
        waves_.push_back(ScheduledWave{wave, 0});
    }
    std::stable_sort(
        waves_.begin(), waves_.end(),
        [](const ScheduledWave& a, const ScheduledWave& b) { return a.plan.at < b.plan.at; });
}

void Round::UsePackets(const std::vector<PlannedPacket>& packets) {
    packetSchedule_.clear();
    placedPackets_.clear();
    for (const PlannedPacket& packet : packets) {
        const bool plain = !packet.look.hasKind && packet.look.image == nullptr;
        if (!packet.placed && plain) {
            packetSchedule_.insert(static_cast<float>(packet.at));
            continue;
        }
        if (!packet.placed) {
            placedPackets_.emplace(static_cast<float>(packet.at),
                                   PlacedPacket{false, sf::Vector2f(), packet.look});
            continue;
        }
        const sf::Vector2f inside(std::min(std::max(packet.x, 0.0f), kWidth),
                                  std::min(std::max(packet.y, 0.0f), kHeight));
        if (inside != sf::Vector2f(packet.x, packet.y)) {
            util::ReportOnce(
                "a packet planned outside the picture (Game.SetPackets) appears at its "
                "nearest edge");
        }
        placedPackets_.emplace(static_cast<float>(packet.at),
                               PlacedPacket{true, inside, packet.look});
    }
}

bool Round::AddBullet(const BulletLaunch& shot) {
    if (BulletsInFlight() >= kMaxBullets) {
        return false;
    }
    bullets_.emplace_back();
    Bullet& bullet = bullets_.back();
    bullet.SetImage(shot.image);
    bullet.SetPosition(sf::Vector2f(shot.x, shot.y));
    bullet.SetVelocity(shot.vx, shot.vy);
    NoteBulletAdded(&shot.behaviour, shot.restAngle);
    if (shot.image != nullptr &&
        std::find(scriptImages_.begin(), scriptImages_.end(), shot.image) == scriptImages_.end()) {
        scriptImages_.push_back(shot.image);
    }
    return true;
}

void Round::AddPatternBullet(const PatternLaunch& pattern, sf::Vector2f origin, float degrees) {
    const float speed = pattern.gameSpeed ? kBulletSpeed * kBulletSpeed : pattern.speed;
    const float radians = degrees * kPi / 180.0f;
    BulletLaunch bullet;
    bullet.x = origin.x;
    bullet.y = origin.y;
    bullet.vx = std::cos(radians) * speed;
    bullet.vy = std::sin(radians) * speed;
    bullet.image = pattern.image;
    bullet.restAngle = degrees;
    bullet.behaviour = pattern.behaviour;
    AddBullet(bullet);
}

int Round::AddPattern(const PatternLaunch& pattern) {
    const int made = std::max(0, std::min(pattern.count, kMaxBullets - BulletsInFlight()));
    const sf::Vector2f target = player_.GetPosition();
    switch (pattern.kind) {
        case PatternKind::Edge:
            for (int k = 0; k < made; ++k) {
                bullets_.emplace_back();
                AimBullet(bullets_.back(), target.x, target.y);
                if (!pattern.gameSpeed) {
                    const sf::Vector2f d = bullets_.back().GetDirection();
                    const float length = std::sqrt(d.x * d.x + d.y * d.y);
                    const float k2 = length > 0.0f ? pattern.speed / length : 0.0f;
                    bullets_.back().SetVelocity(d.x * k2, d.y * k2);
                }
                if (pattern.image != nullptr) {
                    bullets_.back().SetImage(pattern.image);
                }
                NoteBulletAdded(&pattern.behaviour);
            }
            if (pattern.image != nullptr && made > 0 &&
                std::find(scriptImages_.begin(), scriptImages_.end(), pattern.image) ==
                    scriptImages_.end()) {
                scriptImages_.push_back(pattern.image);
            }
            break;
        case PatternKind::Ring: {
            const sf::Vector2f origin = pattern.placed
                                            ? sf::Vector2f(pattern.x, pattern.y)
                                            : sf::Vector2f(kWidth * 0.5f, kHeight * 0.5f);
            for (int k = 0; k < made; ++k) {
                AddPatternBullet(pattern, origin,
                                 pattern.angle + 360.0f * static_cast<float>(k) /
                                                     static_cast<float>(pattern.count));
            }
            break;
        }
        case PatternKind::Aimed: {
            const sf::Vector2f origin =
                pattern.placed ? sf::Vector2f(pattern.x, pattern.y) : RandomStartPoint();
            const sf::Vector2f to = target - origin;
            // At the player's own place the fan has no direction: it points
            // along angle 0 (right), turned by `angle`.
            const float centre =
                (to.x == 0.0f && to.y == 0.0f) ? 0.0f : std::atan2(to.y, to.x) * 180.0f / kPi;
            for (int k = 0; k < made; ++k) {
                const float offset =
                    pattern.count > 1
                        ? -pattern.spread * 0.5f + pattern.spread * static_cast<float>(k) /
                                                       static_cast<float>(pattern.count - 1)
                        : 0.0f;
                AddPatternBullet(pattern, origin, centre + pattern.angle + offset);
            }
            break;
        }
    }
    return made;
}

int Round::ClearBullets() {
    const int cleared = BulletsInFlight();
    bullets_.clear();
    behaviours_.Clear();
    ++clears_;
    return cleared;
}

void Round::AddPacket(sf::Vector2f p, const PacketLook& look) {
    ReleasePacketAt(p, look);
}

bool Round::EndNow() {
    if (over_) {
        return false;
    }
    player_.Die();
    End();
    return true;
}

bool Round::ClearNow() {
    if (over_) {
        return false;
    }
    cleared_ = true;
    Log("round cleared");
    End();
    return true;
}

float Round::BulletReach() const {
    if (bullets_.empty()) {
        return 0.0f;
    }
    float reach = SpriteReach(bullets_.front().GetSprite());
    // Posed with the game's scale: a larger one reaches that much farther.
    const float grown = behaviours_.LargestScale() / Bullet::kImageScale;
    if (!scriptImages_.empty()) {
        // Bullets of several images: the farthest reach of them all.
        Bullet probe;
        reach = std::max(reach, SpriteReach(probe.GetSprite()));
        for (const Picture* image : scriptImages_) {
            probe.SetImage(image);
            reach = std::max(reach, SpriteReach(probe.GetSprite()));
        }
    }
    return reach * std::max(grown, 1.0f);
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
        ReleasePacketAt(sf::Vector2f(x, y));
        packetSchedule_.erase(packetSchedule_.begin());
    }
    while (!placedPackets_.empty() && time_ > placedPackets_.begin()->first) {
        const PlacedPacket& packet = placedPackets_.begin()->second;
        sf::Vector2f at = packet.at;
        if (!packet.placed) {
            at.x = util::Random(kPacketMargin, kWidth - kPacketMargin);
            at.y = util::Random(kPacketMargin, kHeight - kPacketMargin);
        }
        ReleasePacketAt(at, packet.look);
        placedPackets_.erase(placedPackets_.begin());
    }
}

void Round::ReleasePacketAt(sf::Vector2f p, const PacketLook& look) {
    packets_.emplace_back();
    packets_.back().SetLook(look);
    packets_.back().SetPosition(p);
    PlaySound("new_packet", kNewPacketVolume);
}

void Round::TestHits() {
    // Every bullet on the player counts: two at once explode and log twice.
    // The bullets stay in play.
    FindHits();
    if (hits_.empty()) {
        return;
    }
    if (!HasPlayerHitHandlers()) {
        for (std::size_t i = 0; i < hits_.size(); ++i) {
            player_.Die();
        }
        End();
        return;
    }
    // Each hit is offered to the scripts. Their handlers may spawn bullets
    // (added at the end: the indices hold), clear them all (then the rest of
    // the hits are gone too) or end the round themselves.
    const unsigned int clears = clears_;
    bool hit = false;
    absorbed_.clear();
    for (const std::size_t index : hits_) {
        if (clears_ != clears || over_) {
            break;
        }
        const sf::Vector2f p = bullets_[index].GetPosition();
        if (FirePlayerHit(p.x, p.y)) {
            absorbed_.push_back(index);
        } else if (!over_) {
            player_.Die();
            hit = true;
        }
    }
    if (clears_ == clears) {
        for (auto it = absorbed_.rbegin(); it != absorbed_.rend(); ++it) {
            bullets_.erase(bullets_.begin() + static_cast<std::ptrdiff_t>(*it));
            if (behaviours_.Active()) {
                behaviours_.Erase(*it);
            }
        }
    }
    if (hit) {
        End();
    }
}

void Round::End() {
    deathTime_ = time_;
    bulletsAtEnd_ = BulletsInFlight();
    packetsOnFieldAtEnd_ = PacketsOnField();
    over_ = true;
}

void Round::CollectPackets() {
    taken_.clear();
    for (auto it = packets_.begin(); it != packets_.end();) {
        if (Touches(player_, *it)) {
            taken_.push_back(*it);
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
    // (game/round/sprite_batch.h), and leaves out the many bullets still flying in
    // from outside the window.
    batch_.Clear(VisibleArea(target));
    // Bullets differ only in turn, place and (those of scripts) image, so one
    // reach serves all of them: a bullet that cannot be seen is passed over
    // before its sprite is posed.
    const float reach = BulletReach();
    if (behaviours_.Active()) {
        AddBehavingBullets(reach);
    } else {
        if (posedWithLook_) {
            // The sprite keeps the scale and colour of the last look it was
            // posed with; a plain bullet poses only its turn and place.
            bulletSprite_ = sf::Sprite();
            posedWithLook_ = false;
        }
        for (const Bullet& bullet : bullets_) {
            if (!batch_.MaySee(bullet.GetSpritePosition(), reach)) {
                continue;
            }
            bullet.PoseSprite(bulletSprite_);
            batch_.Add(bulletSprite_);
        }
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
    NoteBulletAdded(nullptr);
}

void Round::QueueBulletsNow(int count) {
    const float passed = std::nextafter(time_, -std::numeric_limits<float>::infinity());
    for (int i = 0; i < count; ++i) {
        bulletSchedule_.insert(passed);
    }
}

void Round::NoteBulletAdded(const BulletBehaviour* behaviour, float restAngle) {
    behaviours_.NoteAdded(bullets_, behaviour, restAngle);
}

void Round::RemoveBehavingBulletsOutsideArea(float low, float high) {
    // Lives are read only while some bullet may run out of its life.
    const bool mortal = behaviours_.Mortal();
    const auto leaves = [this, low, high, mortal](std::size_t i) {
        return IsOutsideSquare(bullets_[i].GetPosition(), low, high) ||
               (mortal && behaviours_.Life(i) <= 0.0f);
    };
    // As std::remove_if: the bullets before the first to leave stay where
    // they are, passed over by a loop that writes nothing; the rest move
    // down over those that leave.
    const std::size_t n = bullets_.size();
    std::size_t kept = 0;
    while (kept < n && !leaves(kept)) {
        ++kept;
    }
    for (std::size_t i = kept; i < n; ++i) {
        if (leaves(i)) {
            continue;
        }
        bullets_[kept] = bullets_[i];
        behaviours_.MoveBehaviour(i, kept);
        ++kept;
    }
    bullets_.resize(kept);
    behaviours_.Keep(kept);
}

void Round::FindHits() {
    hits_.clear();
    const sf::Vector2f p = player_.GetPosition();
    const float radius = playerRadius_;
    if (!behaviours_.Active() || !behaviours_.OwnRadii()) {
        // Every bullet has the same radius.
        const float bulletRadius = behaviours_.Active() ? behaviours_.DefaultRadius() : kHitRadius;
        for (std::size_t i = 0; i < bullets_.size(); ++i) {
            const sf::Vector2f q = bullets_[i].GetPosition();
            if (CirclesOverlap(p.x, p.y, radius, q.x, q.y, bulletRadius)) {
                hits_.push_back(i);
            }
        }
        return;
    }
    for (std::size_t i = 0; i < bullets_.size(); ++i) {
        const sf::Vector2f q = bullets_[i].GetPosition();
        if (CirclesOverlap(p.x, p.y, radius, q.x, q.y, behaviours_.Radius(i))) {
            hits_.push_back(i);
        }
    }
}

void Round::AddBehavingBullets(float reach) {
    posedWithLook_ = true;
    for (std::size_t i = 0; i < bullets_.size(); ++i) {
        const Bullet& bullet = bullets_[i];
        if (!batch_.MaySee(bullet.GetSpritePosition(), reach)) {
            continue;
        }
        bullet.PoseSprite(bulletSprite_);
        const float scale = behaviours_.Scale(i);
        bulletSprite_.setScale(scale, scale);
        bulletSprite_.setColor(behaviours_.Color(i));
        if (behaviours_.FacesFlight(i)) {
            // The image's right-hand side leads.
            const sf::Vector2f heading = behaviours_.Heading(i);
            bulletSprite_.setRotation(std::atan2(heading.y, heading.x) * 180.0f / kPi);
        }
        batch_.Add(bulletSprite_);
    }
}

int Round::CountBullets(const std::string& tag) const {
    if (tag.empty()) {
        return BulletsInFlight();
    }
    return CountTagged(behaviours_, behaviours_.FindTag(tag));
}

int Round::ClearBullets(const std::string& tag) {
    if (tag.empty()) {
        return ClearBullets();
    }
    const int removed = RemoveTagged(bullets_, behaviours_, behaviours_.FindTag(tag));
    if (removed > 0) {
        // The hit test's indices no longer hold.
        ++clears_;
    }
    return removed;
}

int Round::ChangeBullets(const std::string& tag, const BulletChanges& changes) {
    return ChangeTagged(bullets_, behaviours_, behaviours_.FindTag(tag), changes,
                        player_.GetPosition());
}

void Round::ReadBullets(const std::string& tag, std::size_t most,
                        std::vector<BulletState>& out) const {
    ReadTagged(bullets_, behaviours_, behaviours_.FindTag(tag), most, out);
}

float Round::SetPlayerHitbox(float radius) {
    playerRadius_ = radius < 0.0f ? kHitRadius : radius;
    return playerRadius_;
}

float Round::SetPlayerSpeed(float pixelsPerSecond) {
    // The player takes two movement steps in each of the round's steps
    // (StepPlayerAgainInRound), so each covers half.
    if (pixelsPerSecond < 0.0f) {
        player_.SetSpeed(-1.0f);
        return 2.0f * kPlayerSpeed;
    }
    player_.SetSpeed(pixelsPerSecond * 0.5f);
    return pixelsPerSecond;
}
