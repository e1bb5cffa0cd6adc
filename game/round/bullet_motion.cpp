#include "game/round/bullet_motion.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr float kPi = 3.14159265358979f;

sf::Vector2f VelocityOf(const Bullet& bullet) {
    return bullet.GetDirection() * bullet.GetSpeed();
}

}  // namespace

BulletTraits BulletBehaviours::Defaults(sf::Vector2f velocity, float restAngle) const {
    BulletTraits traits;
    const float speed = std::sqrt(velocity.x * velocity.x + velocity.y * velocity.y);
    if (speed > 0.0f) {
        traits.speed = speed;
        traits.hx = velocity.x / speed;
        traits.hy = velocity.y / speed;
    } else {
        traits.hx = std::cos(restAngle * kPi / 180.0f);
        traits.hy = std::sin(restAngle * kPi / 180.0f);
    }
    traits.life = std::numeric_limits<float>::infinity();
    traits.radius = hitRadius_;
    traits.scale = scale_;
    return traits;
}

void BulletBehaviours::NoteAdded(const std::vector<Bullet>& bullets,
                                 const BulletBehaviour* behaviour, float restAngle) {
    const bool plain = behaviour == nullptr || behaviour->IsPlain();
    if (plain && traits_.empty()) {
        return;
    }
    // The bullets before it get the game's defaults the first time.
    while (traits_.size() + 1 < bullets.size()) {
        traits_.push_back(Defaults(VelocityOf(bullets[traits_.size()]), 0.0f));
    }
    BulletTraits traits = Defaults(VelocityOf(bullets.back()), restAngle);
    if (!plain) {
        traits.accel = behaviour->accel;
        SetTurn(traits, behaviour->turn);
        if (behaviour->life > 0.0f) {
            traits.life = behaviour->life;
        }
        if (behaviour->radius >= 0.0f) {
            traits.radius = behaviour->radius;
        }
        if (behaviour->scale >= 0.0f) {
            traits.scale = behaviour->scale;
        }
        if (behaviour->colored) {
            traits.color = sf::Color(behaviour->color[0], behaviour->color[1], behaviour->color[2],
                                     behaviour->color[3]);
        }
        traits.faceFlight = behaviour->faceFlight;
        traits.tag = TagNumber(behaviour->tag);
    }
    traits_.push_back(traits);
}

void BulletBehaviours::SetTurn(BulletTraits& traits, float degrees) const {
    traits.turn = degrees * kPi / 180.0f;
    traits.turnCos = std::cos(traits.turn * turnStep_);
    traits.turnSin = std::sin(traits.turn * turnStep_);
}

void BulletBehaviours::Step(std::vector<Bullet>& bullets, float dt) {
    if (traits_.empty()) {
        return;
    }
    if (dt != turnStep_) {
        // The time scale changed: each step turns by another angle.
        turnStep_ = dt;
        for (BulletTraits& traits : traits_) {
            traits.turnCos = std::cos(traits.turn * dt);
            traits.turnSin = std::sin(traits.turn * dt);
        }
    }
    const std::size_t n = traits_.size();
    BulletTraits* traits = traits_.data();
    Bullet* bullet = bullets.data();
    for (std::size_t i = 0; i < n; ++i) {
        BulletTraits& t = traits[i];
        t.life -= dt;
        if (!t.Steers()) {
            continue;
        }
        t.speed = std::max(0.0f, t.speed + t.accel * dt);
        // Turned by the step's rotation; y grows downwards, so a positive
        // angle turns clockwise on the screen.
        const float hx = t.hx * t.turnCos - t.hy * t.turnSin;
        const float hy = t.hx * t.turnSin + t.hy * t.turnCos;
        // Kept of unit length against the rounding of many small turns.
        const float norm = 1.5f - 0.5f * (hx * hx + hy * hy);
        t.hx = hx * norm;
        t.hy = hy * norm;
        // The bullet moves by direction x its own speed factor.
        const float k = t.speed / bullet[i].GetSpeed();
        bullet[i].SetDirection(t.hx * k, t.hy * k);
    }
}

int BulletBehaviours::TagNumber(const std::string& tag) {
    if (tag.empty()) {
        return 0;
    }
    const int found = FindTag(tag);
    if (found > 0) {
        return found;
    }
    tags_.push_back(tag);
    return static_cast<int>(tags_.size());
}

int BulletBehaviours::FindTag(const std::string& tag) const {
    if (tag.empty()) {
        return 0;
    }
    const auto it = std::find(tags_.begin(), tags_.end(), tag);
    return it == tags_.end() ? -1 : static_cast<int>(it - tags_.begin()) + 1;
}

float BulletBehaviours::LargestScale() const {
    float largest = scale_;
    for (const BulletTraits& traits : traits_) {
        largest = std::max(largest, traits.scale);
    }
    return largest;
}
