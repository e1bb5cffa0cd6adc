#include "game/world.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include <SFML/Graphics/Text.hpp>

#include <SFML/System/Vector3.hpp>
#include <SFML/Window/Keyboard.hpp>

#include "engine/animation.h"
#include "engine/default_font.h"
#include "engine/image_mgr.h"
#include "engine/input_mgr.h"
#include "engine/music_player.h"
#include "engine/screen_roots.h"
#include "engine/sound_mgr.h"
#include "game/config.h"
#include "game/donate.h"
#include "util/delegate.h"
#include "util/logger.h"
#include "util/random.h"

namespace {

// Radius of the player and of every bullet and packet in the collision tests:
// centres closer than 19 pixels touch.
constexpr float kHitRadius = 9.5f;

constexpr float kPi = 3.14159265358979f;

const sf::Vector2f kDonateSize(58.0f, 23.0f);

void Log(const char* message) {
    util::Logger::GetInstance().Log(message, 1);
}

bool StartKeyReleased() {
    return InputManager::GetInstance().IsStartReleased();
}

bool Touches(const Entity& a, const Entity& b) {
    const sf::Vector2f p = a.GetPosition();
    const sf::Vector2f q = b.GetPosition();
    return CirclesOverlap(p.x, p.y, kHitRadius, q.x, q.y, kHitRadius);
}

// The screen whose script-built interface shows in `state`.
Screen ScreenOfState(int state) {
    Screen screen = Screen::Title;
    ScreenFromState(state, screen);
    return screen;
}

}  // namespace

World::World() {
    Log("creating world");
    MusicPlayer::GetInstance().Play(kResDir + "musics/bg.ogg");
    SetUpHudTexts();
    Reset();
}

World::~World() {
    MusicPlayer::GetInstance().Stop();
    // The interfaces scripts attached go with the world, while the
    // interpreter that holds their click handlers is still open.
    ScreenRoots::GetInstance().Clear();
}

const sf::Music& World::GetMusic() const {
    return MusicPlayer::GetInstance().Stream();
}

void World::Reset() {
    state_ = 0;
    roundTime_ = 0.0f;
    deathTime_ = 0.0f;
    maxBullets_ = 0;
    packetsCollected_ = 0;
    SetUpScreenSprites();
    FillBulletSchedule();
    FillPacketSchedule();
    SetUpDonateButton();
}

void World::SetUpScreenSprites() {
    ImageManager& images = ImageManager::GetInstance();
    failSprite_.setTexture(images.GetImage("fail"), true);
    failSprite_.setPosition(kWidth * 0.5f, kHeight * 0.5f);
    SetCenterRelative(failSprite_, 0.5f, 0.5f);
    failLayout_ =
        LayOutFailScreen(failSprite_.getGlobalBounds(), sf::Vector2f(kWidth, kHeight), kDonateSize);
    for (int row = 0; row < 3; ++row) {
        hudTexts_[3 + row].setPosition(failLayout_.results[row]);
    }
    titleSprite_.setTexture(images.GetImage("start"), true);
    titleSprite_.setPosition(kWidth * 0.5f, kHeight * 0.85f);
    SetCenterRelative(titleSprite_, 0.5f, 0.5f);
}

void World::FillBulletSchedule() {
    // 35 waves, one every 3 s; wave i releases n bullets evenly over 1.5 s.
    for (int i = 0; i < 70; i += 2) {
        const int n = kBaseBulletNumber + i;
        for (int j = 0; j < n; ++j) {
            bulletSchedule_.insert(static_cast<float>(1.5 * i + 1.5 * j / n));
        }
    }
}

void World::FillPacketSchedule() {
    for (int k = 1; k <= 9; ++k) {
        packetSchedule_.insert(10.0f * static_cast<float>(k) + util::Random(-3.0f, 3.0f));
    }
}

void World::ClearAll() {
    bullets_.clear();
    bulletSchedule_.clear();
    packets_.clear();
    packetSchedule_.clear();
}

void World::StartRound() {
    state_ = 1;
    Log("begin playing");
}

void World::Update(float dt) {
    ReapDonateOpeners();
    ScreenRoots::GetInstance().Update(ScreenOfState(state_), dt);
    player_.Update(dt);
    if (state_ == 0) {
        if (StartKeyReleased()) {
            StartRound();
        }
        return;
    }

    UpdateBullets(dt);
    RemoveOutOfAreaBullets();
    SpawnBullets();
    UpdatePackets(dt);
    SpawnPackets();
    if (player_.GetState() != 2) {
        player_.Update(dt);
    }
    // Tested once, so the frame of a hit still collects and counts.
    if (state_ == 1) {
        CheckBulletHits();
        CollectPackets();
        maxBullets_ = std::max(maxBullets_, static_cast<int>(bullets_.size()));
    }
    roundTime_ += dt;
    if (state_ == 2) {
        donateButton_.Update(dt);
        if (StartKeyReleased()) {
            ClearAll();
            Reset();
            player_ = Player();
            StartRound();
        }
    }
}

void World::UpdateBullets(float dt) {
    for (Bullet& bullet : bullets_) {
        bullet.Update(dt);
    }
}

void World::RemoveOutOfAreaBullets() {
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

void World::SpawnBullets() {
    while (!bulletSchedule_.empty() && roundTime_ > *bulletSchedule_.begin()) {
        const sf::Vector2f target = player_.GetPosition();
        bullets_.emplace_back();
        AimBullet(bullets_.back(), target.x, target.y);
        bulletSchedule_.erase(bulletSchedule_.begin());
    }
}

void World::UpdatePackets(float dt) {
    for (Packet& packet : packets_) {
        packet.Update(dt);
    }
}

void World::SpawnPackets() {
    while (!packetSchedule_.empty() && roundTime_ > *packetSchedule_.begin()) {
        const float x = util::Random(10.0f, kWidth - 10.0f);
        const float y = util::Random(10.0f, kHeight - 10.0f);
        packets_.emplace_back();
        packets_.back().SetPosition(sf::Vector2f(x, y));
        SoundManager::GetInstance().Play("new_packet", false, 1.0f, 50.0f, sf::Vector3f(0, 0, 0));
        packetSchedule_.erase(packetSchedule_.begin());
    }
}

void World::CheckBulletHits() {
    // Every bullet on the player counts: two at once explode and log twice.
    // The bullets stay in play.
    for (const Bullet& bullet : bullets_) {
        if (Touches(player_, bullet)) {
            player_.Die();
            deathTime_ = roundTime_;
            state_ = 2;
        }
    }
}

void World::CollectPackets() {
    for (auto it = packets_.begin(); it != packets_.end();) {
        if (Touches(player_, *it)) {
            it = packets_.erase(it);
            SoundManager::GetInstance().Play("got_packet", false, 1.0f, 100.0f,
                                             sf::Vector3f(0, 0, 0));
            ++packetsCollected_;
            Log("player got a packet");
        } else {
            ++it;
        }
    }
}

void World::Draw(sf::RenderTarget& target) {
    if (state_ == 0) {
        target.draw(titleSprite_);
    }
    if (state_ == 2 && !failLayout_.buttonOverImage) {
        donateButton_.Draw(target);
    }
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
    DrawHud(target);
    ScreenRoots::GetInstance().Draw(ScreenOfState(state_), target);
    if (state_ == 0) {
        target.draw(startupNotice_);
    }
}

void World::SetUpHudTexts() {
    // Counters at size 15 along the top; the round's results at size 19 in a
    // column on the fail image, placed with it (SetUpScreenSprites).
    const sf::Vector2f counters[3] = {
        {20.0f, 10.0f}, {kWidth / 2 - 35, 10.0f}, {kWidth - 100, 10.0f}};
    for (int i = 0; i < kHudTexts; ++i) {
        sf::Text& text = hudTexts_[i];
        text.setFont(GetDefaultFont());
        text.setFillColor(sf::Color::White);
        text.setStyle(sf::Text::Regular);
        text.setCharacterSize(i < 3 ? 15 : 19);
        if (i < 3) {
            text.setPosition(counters[i]);
        }
    }
}

void World::DrawHud(sf::RenderTarget& target) {
    // Each text keeps its string from frame to frame, and sf::Text lays out
    // its glyphs again only when the string changes: the counters of bullets
    // and packets seldom do.
    const auto draw = [this, &target](int index, const char* format, auto value) {
        char line[64];
        std::snprintf(line, sizeof line, format, value);
        hudTexts_[index].setString(line);
        target.draw(hudTexts_[index]);
    };
    draw(0, "Time : %f", roundTime_);
    draw(1, "Bullets : %d", static_cast<int>(bullets_.size()));
    draw(2, "Packets : %d", static_cast<int>(packets_.size()));
    if (state_ != 2) {
        return;
    }
    target.draw(failSprite_);
    draw(3, "%f", deathTime_);
    draw(4, "%d", maxBullets_);
    draw(5, "%d", packetsCollected_);
    // Only in a window too small for both side by side.
    if (failLayout_.buttonOverImage) {
        donateButton_.Draw(target);
    }
}

void World::SetUpDonateButton() {
    donateButton_.SetSize(kDonateSize);
    donateButton_.SetPosition(failLayout_.button);
    Animation look;
    look.setTexture(ImageManager::GetInstance().GetImage("donate"), true);
    donateButton_.AddAnimation("_normal", look);
    // The button owns the list and deletes the one it held before, so every
    // restart replaces the handler instead of adding another.
    auto* clicks = new util::DelegateList1<UIWidget*>;
    clicks->Add(util::MakeFuncDelegate(OnDonateClicked));
    donateButton_.SetClickDelegates(clicks);
}

void World::AddBulletForTest(sf::Vector2f position, sf::Vector2f direction) {
    bullets_.emplace_back();
    bullets_.back().SetPosition(position);
    bullets_.back().SetDirection(direction.x, direction.y);
}

void World::QueueBulletsNow(int count) {
    const float passed = std::nextafter(roundTime_, -std::numeric_limits<float>::infinity());
    for (int i = 0; i < count; ++i) {
        bulletSchedule_.insert(passed);
    }
}

void AimBullet(Bullet& bullet, float targetX, float targetY) {
    const float r = kWidth * 0.8f;
    const float a = util::Random(0.0f, 360.0f) * kPi / 180.0f;
    const sf::Vector2f p(std::sin(a) * r + kWidth * 0.5f, std::cos(a) * r + kHeight * 0.5f);
    bullet.SetPosition(p);
    const float s = kWidth / 6.0f;
    const float dx = (targetX - p.x) + util::Random(-s, s);
    const float dy = (targetY - p.y) + util::Random(-s, s);
    const float k = std::sqrt((kBulletSpeed * kBulletSpeed) / (dx * dx + dy * dy));
    bullet.SetDirection(dx * k, dy * k);
}

bool IsOutsideBulletArea(const Entity& entity) {
    return IsOutsideSquare(entity.GetPosition(), BulletAreaMin(), BulletAreaMax());
}
