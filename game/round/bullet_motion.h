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

// The behaviour of one bullet, whole: what a bullet is added with and what
// scripts read and change. Its flight is kept as a speed along a unit
// heading, so a bullet slowed to a stop keeps the heading it speeds up and
// turns along again.
struct BulletTraits {
    float speed = 0.0f;  // pixels a second, never below 0
    float hx = 1.0f;     // unit heading
    float hy = 0.0f;
    float accel = 0.0f;    // pixels a second squared
    float turn = 0.0f;     // radians a second, clockwise on the screen
    float turnCos = 1.0f;  // the turn of one step (BulletBehaviours::Move)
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
//
// The behaviours are kept by field, not by bullet: each number the step
// reads in an array of its own (the flight's, read and written by the move;
// the lives, by the area's check; the hit radii, by the hit test), and the
// look, read only to draw and by scripts, apart. A step with thousands of
// bullets then carries through the cache only what it uses, and works out
// the flights of several bullets at once (the compiler's vector
// instructions, which round each bullet's numbers as one at a time would).
class BulletBehaviours {
public:
    // The game's hit radius and image scale, the defaults.
    BulletBehaviours(float hitRadius, float scale) : hitRadius_(hitRadius), scale_(scale) {}

    // True while the bullets have behaviours.
    bool Active() const { return !looks_.empty(); }
    // The number of behaviours: the number of bullets, or 0.
    std::size_t Size() const { return looks_.size(); }

    // Keeps the store in step after `bullets`' last bullet was added with
    // `behaviour` (null for the game's own): makes behaviours when the
    // bullet needs one, and adds one for it while they are kept.
    // `restAngle` (degrees) heads a bullet launched at rest.
    void NoteAdded(const std::vector<Bullet>& bullets, const BulletBehaviour* behaviour,
                   float restAngle = 0.0f);
    // Forgets every behaviour (the store was emptied).
    void Clear();

    // One step of `dt` seconds for `bullets`, which have behaviours: speeds
    // change, headings turn, the bullets' velocities follow and the bullets
    // move (Bullet::Update), all in one pass; lives run down.
    void Move(std::vector<Bullet>& bullets, float dt);

    // Bullet `i`'s behaviour, whole, and its replacement (the turn's step
    // worked out anew).
    BulletTraits Get(std::size_t i) const;
    void Set(std::size_t i, const BulletTraits& traits);
    // What the step's passes read of bullet `i`.
    float Life(std::size_t i) const { return lives_[i]; }
    float Radius(std::size_t i) const { return radii_[i]; }
    // False while every bullet lives for ever (each Life is infinite): the
    // area's check need not read the lives, nor the step run them down.
    bool Mortal() const { return mortal_; }
    // False while every bullet has the game's hit radius (each Radius is
    // DefaultRadius): the hit test need not read the radii.
    bool OwnRadii() const { return ownRadii_; }
    float DefaultRadius() const { return hitRadius_; }
    int Tag(std::size_t i) const { return looks_[i].tag; }
    // And what drawing reads: the heading (for a face along the flight),
    // scale and colour.
    sf::Vector2f Heading(std::size_t i) const { return {hx_[i], hy_[i]}; }
    float Scale(std::size_t i) const { return looks_[i].scale; }
    sf::Color Color(std::size_t i) const { return looks_[i].color; }
    bool FacesFlight(std::size_t i) const { return looks_[i].faceFlight; }

    // Moves bullet `from`'s behaviour to `to`, over the one there.
    void MoveBehaviour(std::size_t from, std::size_t to);
    // Keeps the first `n` behaviours; none left forgets them all.
    void Keep(std::size_t n);
    // Removes bullet `i`'s behaviour; those after it move down one.
    void Erase(std::size_t i);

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
    // What only drawing and scripts read.
    struct Look {
        float turn;
        float scale;
        sf::Color color;
        int tag;
        bool faceFlight;
    };

    // Calls `f` with each array of behaviours, all of one length.
    template <typename F>
    void ForEachArray(F f) {
        f(speed_);
        f(hx_);
        f(hy_);
        f(accel_);
        f(turnCos_);
        f(turnSin_);
        f(steers_);
        f(ownSpeed_);
        f(dirX_);
        f(dirY_);
        f(lives_);
        f(radii_);
        f(looks_);
    }

    // Traits for a bullet flying at `velocity`, with the game's defaults.
    BulletTraits Defaults(sf::Vector2f velocity, float restAngle) const;
    // Adds `traits` for a bullet whose speed factor (Bullet::GetSpeed) is
    // `ownSpeed`.
    void Append(const BulletTraits& traits, float ownSpeed);

    // The fields of BulletTraits of the same names.
    std::vector<float> speed_;
    std::vector<float> hx_;
    std::vector<float> hy_;
    std::vector<float> accel_;
    std::vector<float> turnCos_;
    std::vector<float> turnSin_;
    // BulletTraits::Steers, 0 or 1: an int, the width of the floats, so that
    // the step's arithmetic runs on several bullets at once.
    std::vector<int> steers_;
    // Each bullet's speed factor (Bullet::GetSpeed), fixed when it is made.
    std::vector<float> ownSpeed_;
    // The directions the step gives the bullets that steer.
    std::vector<float> dirX_;
    std::vector<float> dirY_;
    std::vector<float> lives_;
    std::vector<float> radii_;
    std::vector<Look> looks_;
    std::vector<std::string> tags_;
    float hitRadius_;
    float scale_;
    // Whether some bullet had a finite life, or a radius of its own, since
    // the store was last empty.
    bool mortal_ = false;
    bool ownRadii_ = false;
    // The step the turns' cosines and sines were worked out for.
    float turnStep_ = 1.0f / 60.0f;
};

#endif  // ZARVOK_GAME_BULLET_MOTION_H
