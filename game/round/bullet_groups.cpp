/*
 * Counts, changes, reads and removes the bullets of one tag number by walking the behaviour
 * store's indices alongside the bullets vector, where index i of each names the same bullet.
 * ChangeTagged merges the given changes into each matching bullet's traits, then writes both the
 * bullet's velocity and the stored behaviour. RemoveTagged keeps the two stores paired by
 * compacting them together.
 */
#include "game/round/bullet_groups.h"

#include <cmath>

namespace {

constexpr float kPi = 3.14159265358979f;

}  // namespace

int CountTagged(const BulletBehaviours& behaviours, int tag) {
    // Tag 0 marks untagged bullets and -1 a tag no bullet had, so neither may match; with no
    // behaviours kept, Size() is 0 and nothing matches.
    if (tag <= 0) {
        return 0;
    }
    int count = 0;
    for (std::size_t i = 0; i < behaviours.Size(); ++i) {
        count += behaviours.Tag(i) == tag ? 1 : 0;
    }
    return count;
}

int ChangeTagged(std::vector<Bullet>& bullets, BulletBehaviours& behaviours, int tag,
                 const BulletChanges& changes, sf::Vector2f target) {
    if (tag <= 0) {
        return 0;
    }
    int changed = 0;
    for (std::size_t i = 0; i < behaviours.Size(); ++i) {
        if (behaviours.Tag(i) != tag) {
            continue;
        }
        BulletTraits traits = behaviours.Get(i);
        Bullet& bullet = bullets[i];
        // The order matters: an angle replaces the heading, then a given vx or vy overrides its
        // part of the velocity made from speed and heading, and aim turns the heading last. E.g.
        // speed 100, angle 90 and vx 30 give heading (0,1), velocity (30,100), speed about 104.4.
        float speed = changes.hasSpeed ? changes.speed : traits.speed;
        float hx = traits.hx;
        float hy = traits.hy;
        if (changes.hasAngle) {
            hx = std::cos(changes.angle * kPi / 180.0f);
            hy = std::sin(changes.angle * kPi / 180.0f);
        }
        if (changes.hasVx || changes.hasVy) {
            const float vx = changes.hasVx ? changes.vx : hx * speed;
            const float vy = changes.hasVy ? changes.vy : hy * speed;
            speed = std::sqrt(vx * vx + vy * vy);
            // A zero velocity leaves the previous heading, so a stopped bullet speeds up along it
            // again.
            if (speed > 0.0f) {
                hx = vx / speed;
                hy = vy / speed;
            }
        }
        if (changes.aim) {
            const sf::Vector2f to = target - bullet.GetPosition();
            const float length = std::sqrt(to.x * to.x + to.y * to.y);
            // A bullet on the player keeps its heading.
            if (length > 0.0f) {
                hx = to.x / length;
                hy = to.y / length;
            }
        }
        traits.speed = speed;
        traits.hx = hx;
        traits.hy = hy;
        // Set below only updates the behaviour arrays, so the bullet's own velocity is set here.
        bullet.SetVelocity(hx * speed, hy * speed);
        if (changes.hasAccel) {
            traits.accel = changes.accel;
        }
        if (changes.hasTurn) {
            behaviours.SetTurn(traits, changes.turn);
        }
        if (changes.hasColor) {
            traits.color =
                sf::Color(changes.color[0], changes.color[1], changes.color[2], changes.color[3]);
        }
        if (changes.hasFace) {
            traits.faceFlight = changes.faceFlight;
        }
        behaviours.Set(i, traits);
        ++changed;
    }
    return changed;
}

void ReadTagged(const std::vector<Bullet>& bullets, const BulletBehaviours& behaviours, int tag,
                std::size_t most, std::vector<BulletState>& out) {
    out.clear();
    if (tag <= 0) {
        return;
    }
    // Stops once `most` states are gathered, so a `most` of 0 leaves `out` empty.
    for (std::size_t i = 0; i < behaviours.Size() && out.size() < most; ++i) {
        if (behaviours.Tag(i) != tag) {
            continue;
        }
        const sf::Vector2f p = bullets[i].GetPosition();
        const sf::Vector2f v = bullets[i].GetDirection() * bullets[i].GetSpeed();
        out.push_back(BulletState{p.x, p.y, v.x, v.y});
    }
}

int RemoveTagged(std::vector<Bullet>& bullets, BulletBehaviours& behaviours, int tag) {
    if (tag <= 0) {
        return 0;
    }
    // Compacts in place, keeping order: each surviving bullet and its behaviour slide down to
    // index `kept`. E.g. tags [2,5,2,7] with tag 2 leave [5,7] and return 2.
    const std::size_t all = behaviours.Size();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < all; ++i) {
        if (behaviours.Tag(i) == tag) {
            continue;
        }
        if (kept != i) {
            bullets[kept] = bullets[i];
            behaviours.MoveBehaviour(i, kept);
        }
        ++kept;
    }
    // Both stores are cut to the same length so their indices stay paired; Keep(0) clears the
    // behaviours and their mortal and radius flags.
    bullets.resize(kept);
    behaviours.Keep(kept);
    return static_cast<int>(all - kept);
}
