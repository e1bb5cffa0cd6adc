// What scripts give bullets beyond a straight flight (acceleration, turning,
// a life, a tag, a hit radius and a look), kept beside the round's store of
// bullets and worked out for all of them at once each step.
#ifndef ZARVOK_GAME_BULLET_MOTION_H
#define ZARVOK_GAME_BULLET_MOTION_H

#include <cstddef>
#include <string>
#include <vector>

#include <SFML/Graphics/Color.hpp>
#include <SFML/System/Vector2.hpp>

#include "game/round/bullet.h"
#include "game/round/round_plan.h"

// The behaviour of one bullet. Its flight is kept as a speed along a unit
// heading, so a bullet slowed to a stop keeps the heading it speeds up and
// turns along again.
struct BulletTraits {
    float speed = 0.0f;  // pixels a second, never below 0
    float hx = 1.0f;     // unit heading
    float hy = 0.0f;
    float accel = 0.0f;    // pixels a second squared
    float turn = 0.0f;     // radians a second, clockwise on the screen
    float turnCos = 1.0f;  // the turn of one step (BulletBehaviours::Step)
    float turnSin = 0.0f;
    float life = 0.0f;  // seconds left; infinite for none
    float radius = 0.0f;
    float scale = 0.0f;
    sf::Color color = sf::Color::White;
    int tag = 0;  // 0 for none, else the tag's number (BulletBehaviours::TagNumber)
    bool faceFlight = false;

    bool Steers() const { return accel != 0.0f || turn != 0.0f; }
};

// The behaviours of the round's bullets, one for each bullet at the same
// index of the round's store, or none at all: a round whose bullets all
// behave as the game's own keeps this empty and pays nothing for it. Once a
// bullet with a behaviour comes, every bullet gets one (the game's defaults
// for the others) until the store is empty again.
class BulletBehaviours {
public:
    // The game's hit radius and image scale, the defaults.
    BulletBehaviours(float hitRadius, float scale) : hitRadius_(hitRadius), scale_(scale) {}

    // True while the bullets have behaviours.
    bool Active() const { return !traits_.empty(); }
    std::vector<BulletTraits>& Traits() { return traits_; }
    const std::vector<BulletTraits>& Traits() const { return traits_; }

    // Keeps the store in step after `bullets`' last bullet was added with
    // `behaviour` (null for the game's own): makes behaviours when the
    // bullet needs one, and adds one for it while they are kept.
    // `restAngle` (degrees) heads a bullet launched at rest.
    void NoteAdded(const std::vector<Bullet>& bullets, const BulletBehaviour* behaviour,
                   float restAngle = 0.0f);
    // Forgets every behaviour (the store was emptied).
    void Clear() { traits_.clear(); }

    // One step of `dt` seconds before the bullets move: speeds change,
    // headings turn, the bullets' velocities follow, lives run down.
    void Step(std::vector<Bullet>& bullets, float dt);

    // The number of `tag`, made on first use; 0 for "".
    int TagNumber(const std::string& tag);
    // The number of `tag`, or -1 when no bullet ever had it; 0 for "".
    int FindTag(const std::string& tag) const;

    // The largest image scale among the bullets (the game's when none has
    // behaviours).
    float LargestScale() const;

    // Sets the turn of `traits`, in degrees a second.
    void SetTurn(BulletTraits& traits, float degrees) const;

private:
    // Traits for a bullet flying at `velocity`, with the game's defaults.
    BulletTraits Defaults(sf::Vector2f velocity, float restAngle) const;

    std::vector<BulletTraits> traits_;
    std::vector<std::string> tags_;
    float hitRadius_;
    float scale_;
    // The step the turns' cosines and sines were worked out for.
    float turnStep_ = 1.0f / 60.0f;
};

#endif  // ZARVOK_GAME_BULLET_MOTION_H
