// Where bullets come from, where they are sent, and the square they live in,
// all worked out from the configured window size.
#ifndef ZARVOK_GAME_BULLET_AREA_H
#define ZARVOK_GAME_BULLET_AREA_H

#include <SFML/System/Vector2.hpp>

#include "game/round/bullet.h"
#include "game/round/entity.h"

// The radius of the circle about the window's middle on which bullets start:
// 0.8 x kWidth.
float BulletStartRadius();

// How far, on each axis, a bullet may be aimed beside its target:
// kWidth / 6.
float BulletAimSpread();

// The square in which bullets live, the same bounds on both axes (-380 to
// 1140 at 760 x 520). It holds the start circle and every point a bullet can
// be aimed at from a target inside the window, so a bullet crosses the window
// before it leaves.
float BulletAreaMin();
float BulletAreaMax();

// Places `bullet` at a random point of the start circle and sends it at
// kBulletSpeed towards a random point up to BulletAimSpread() away, on each
// axis, from (targetX, targetY).
void AimBullet(Bullet& bullet, float targetX, float targetY);

// A random point of the start circle, drawn as AimBullet draws a bullet's.
sf::Vector2f RandomStartPoint();

// True when the entity has left the square from BulletAreaMin() to
// BulletAreaMax() on either axis; a position on the boundary is inside.
bool IsOutsideBulletArea(const Entity& entity);

// True when `p` lies outside the square from `low` to `high` on either axis;
// a point on the boundary is inside.
inline bool IsOutsideSquare(sf::Vector2f p, float low, float high) {
    const bool inside = low <= p.x && p.x <= high && low <= p.y && p.y <= high;
    return !inside;
}

#endif  // ZARVOK_GAME_BULLET_AREA_H
