#include "game/round/bullet_motion.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr float kPi = 3.14159265358979f;

sf::Vector2f VelocityOf(const Bullet& bullet) {
    return bullet.GetDirection() * bullet.GetSpeed();
}

// One step of `dt` seconds for the speeds and headings of `n` bullets, as
// BulletBehaviours keeps them: those that steer speed up and turn, the
// others keep theirs; and the direction each bullet that steers is to fly
// by, its velocity over its own speed factor (`ownSpeeds`, Bullet::GetSpeed).
// The arrays are distinct (__restrict) and every bullet's numbers are worked
// out, those of the bullets that do not steer then left, without a branch:
// so the compiler runs the loop on several bullets at once.
void SteerAll(std::size_t n, float dt, float* __restrict speeds, float* __restrict hxs,
              float* __restrict hys, const float* __restrict accels, const float* __restrict coss,
              const float* __restrict sins, const int* __restrict steers,
              const float* __restrict ownSpeeds, float* __restrict dirXs, float* __restrict dirYs) {
    for (std::size_t i = 0; i < n; ++i) {
        const float speed = speeds[i];
        const float hx = hxs[i];
        const float hy = hys[i];
        // std::max(0.0f, sum), in a form the compiler runs on several at once.
        const float sum = speed + accels[i] * dt;
        const float faster = 0.0f < sum ? sum : 0.0f;
        // Turned by the step's rotation; y grows downwards, so a positive
        // angle turns clockwise on the screen.
        const float turnedX = hx * coss[i] - hy * sins[i];
        const float turnedY = hx * sins[i] + hy * coss[i];
        // Kept of unit length against the rounding of many small turns.
        const float norm = 1.5f - 0.5f * (turnedX * turnedX + turnedY * turnedY);
        const bool steering = steers[i] != 0;
        const float newX = turnedX * norm;
        const float newY = turnedY * norm;
        speeds[i] = steering ? faster : speed;
        hxs[i] = steering ? newX : hx;
        hys[i] = steering ? newY : hy;
        const float k = faster / ownSpeeds[i];
        dirXs[i] = newX * k;
        dirYs[i] = newY * k;
    }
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
    if (plain && !Active()) {
        return;
    }
    // The bullets before it get the game's defaults the first time.
    while (Size() + 1 < bullets.size()) {
        const Bullet& bullet = bullets[Size()];
        Append(Defaults(VelocityOf(bullet), 0.0f), bullet.GetSpeed());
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
    Append(traits, bullets.back().GetSpeed());
}

void BulletBehaviours::Append(const BulletTraits& traits, float ownSpeed) {
    ForEachArray([](auto& array) { array.emplace_back(); });
    Set(Size() - 1, traits);
    ownSpeed_.back() = ownSpeed;
}

void BulletBehaviours::Clear() {
    ForEachArray([](auto& array) { array.clear(); });
    mortal_ = false;
    ownRadii_ = false;
}

BulletTraits BulletBehaviours::Get(std::size_t i) const {
    const Look& look = looks_[i];
    BulletTraits traits;
    traits.speed = speed_[i];
    traits.hx = hx_[i];
    traits.hy = hy_[i];
    traits.accel = accel_[i];
    traits.turn = look.turn;
    traits.turnCos = turnCos_[i];
    traits.turnSin = turnSin_[i];
    traits.life = lives_[i];
    traits.radius = radii_[i];
    traits.scale = look.scale;
    traits.color = look.color;
    traits.tag = look.tag;
    traits.faceFlight = look.faceFlight;
    return traits;
}

void BulletBehaviours::Set(std::size_t i, const BulletTraits& traits) {
    speed_[i] = traits.speed;
    hx_[i] = traits.hx;
    hy_[i] = traits.hy;
    accel_[i] = traits.accel;
    turnCos_[i] = traits.turnCos;
    turnSin_[i] = traits.turnSin;
    steers_[i] = traits.Steers() ? 1 : 0;
    lives_[i] = traits.life;
    radii_[i] = traits.radius;
    mortal_ = mortal_ || traits.life != std::numeric_limits<float>::infinity();
    ownRadii_ = ownRadii_ || traits.radius != hitRadius_;
    looks_[i] = Look{traits.turn, traits.scale, traits.color, traits.tag, traits.faceFlight};
}

void BulletBehaviours::MoveBehaviour(std::size_t from, std::size_t to) {
    ForEachArray([from, to](auto& array) { array[to] = array[from]; });
}

void BulletBehaviours::Keep(std::size_t n) {
    if (n == 0) {
        Clear();
        return;
    }
    ForEachArray([n](auto& array) { array.resize(n); });
}

void BulletBehaviours::Erase(std::size_t i) {
    if (Size() == 1) {
        Clear();
        return;
    }
    ForEachArray([i](auto& array) { array.erase(array.begin() + static_cast<std::ptrdiff_t>(i)); });
}

void BulletBehaviours::SetTurn(BulletTraits& traits, float degrees) const {
    traits.turn = degrees * kPi / 180.0f;
    traits.turnCos = std::cos(traits.turn * turnStep_);
    traits.turnSin = std::sin(traits.turn * turnStep_);
}

void BulletBehaviours::Move(std::vector<Bullet>& bullets, float dt) {
    const std::size_t n = Size();
    if (dt != turnStep_) {
        // The time scale changed: each step turns by another angle.
        turnStep_ = dt;
        for (std::size_t i = 0; i < n; ++i) {
            turnCos_[i] = std::cos(looks_[i].turn * dt);
            turnSin_[i] = std::sin(looks_[i].turn * dt);
        }
    }
    if (mortal_) {
        // (An infinite life stays so: the others need not run down.)
        for (float& life : lives_) {
            life -= dt;
        }
    }
    SteerAll(n, dt, speed_.data(), hx_.data(), hy_.data(), accel_.data(), turnCos_.data(),
             turnSin_.data(), steers_.data(), ownSpeed_.data(), dirX_.data(), dirY_.data());
    Bullet* bullet = bullets.data();
    for (std::size_t i = 0; i < n; ++i) {
        if (steers_[i] != 0) {
            bullet[i].UpdateInDirection(sf::Vector2f(dirX_[i], dirY_[i]), dt);
        } else {
            bullet[i].Update(dt);
        }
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
    for (const Look& look : looks_) {
        largest = std::max(largest, look.scale);
    }
    return largest;
}
