#include "game/round/bullet_area.h"

#include <algorithm>
#include <cmath>

#include "game/settings/config.h"
#include "util/random.h"

namespace {

constexpr float kPi = 3.14159265358979f;

}  // namespace

float BulletStartRadius() {
    return kWidth * 0.8f;
}

float BulletAimSpread() {
    return kWidth / 6.0f;
}

// The square reaches half a width past the window on the left and top and one
// and a half widths from the left and top edge on the other side, as it always
// has, and further where a wide or tall window puts a start or aim point
// beyond that.
float BulletAreaMin() {
    return std::min(kWidth * -0.5f, kHeight * 0.5f - BulletStartRadius());
}

float BulletAreaMax() {
    return std::max(
        {kWidth * 1.5f, kHeight * 0.5f + BulletStartRadius(), kHeight + BulletAimSpread()});
}

void AimBullet(Bullet& bullet, float targetX, float targetY) {
    const float r = BulletStartRadius();
    const float a = util::Random(0.0f, 360.0f) * kPi / 180.0f;
    const sf::Vector2f p(std::sin(a) * r + kWidth * 0.5f, std::cos(a) * r + kHeight * 0.5f);
    bullet.SetPosition(p);
    const float s = BulletAimSpread();
    const float dx = (targetX - p.x) + util::Random(-s, s);
    const float dy = (targetY - p.y) + util::Random(-s, s);
    const float k = std::sqrt((kBulletSpeed * kBulletSpeed) / (dx * dx + dy * dy));
    bullet.SetDirection(dx * k, dy * k);
}

sf::Vector2f RandomStartPoint() {
    const float r = BulletStartRadius();
    const float a = util::Random(0.0f, 360.0f) * kPi / 180.0f;
    return sf::Vector2f(std::sin(a) * r + kWidth * 0.5f, std::cos(a) * r + kHeight * 0.5f);
}

bool IsOutsideBulletArea(const Entity& entity) {
    return IsOutsideSquare(entity.GetPosition(), BulletAreaMin(), BulletAreaMax());
}
