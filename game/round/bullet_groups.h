// The bullets of a tag as one group: counted, removed, changed at once and
// read (Game.CountBullets, Game.ClearBullets, Game.SetBullets,
// Game.GetBullets), over the round's store of bullets and their behaviours.
#ifndef ZARVOK_GAME_BULLET_GROUPS_H
#define ZARVOK_GAME_BULLET_GROUPS_H

#include <cstddef>
#include <vector>

#include <SFML/Graphics/Color.hpp>
#include <SFML/System/Vector2.hpp>

#include "game/round/bullet.h"
#include "game/round/bullet_motion.h"

// What Game.SetBullets changes; each `has...` says whether it was given.
struct BulletChanges {
    bool hasSpeed = false;
    float speed = 0.0f;  // pixels a second
    bool hasAngle = false;
    float angle = 0.0f;  // degrees, 0 along +x, clockwise
    bool hasVx = false;
    float vx = 0.0f;
    bool hasVy = false;
    float vy = 0.0f;
    bool hasAccel = false;
    float accel = 0.0f;
    bool hasTurn = false;
    float turn = 0.0f;  // degrees a second
    bool hasColor = false;
    unsigned char color[4] = {255, 255, 255, 255};
    bool hasFace = false;
    bool faceFlight = false;
    // Heads each bullet toward `target`, keeping its speed.
    bool aim = false;
};

// One bullet as Game.GetBullets shows it.
struct BulletState {
    float x = 0.0f;
    float y = 0.0f;
    float vx = 0.0f;
    float vy = 0.0f;
};

// The number of bullets of tag number `tag` (BulletBehaviours::FindTag; -1
// for a tag no bullet had).
int CountTagged(const BulletBehaviours& behaviours, int tag);
// Applies `changes` to every bullet of tag number `tag`; how many. `target`
// is the player's position, for `aim`.
int ChangeTagged(std::vector<Bullet>& bullets, BulletBehaviours& behaviours, int tag,
                 const BulletChanges& changes, sf::Vector2f target);
// At most `most` bullets of tag number `tag` into `out` (emptied first), in
// the store's order.
void ReadTagged(const std::vector<Bullet>& bullets, const BulletBehaviours& behaviours, int tag,
                std::size_t most, std::vector<BulletState>& out);
// Removes the bullets of tag number `tag`; how many.
int RemoveTagged(std::vector<Bullet>& bullets, BulletBehaviours& behaviours, int tag);

#endif  // ZARVOK_GAME_BULLET_GROUPS_H
