// A projectile the player must dodge.
#ifndef ZARVOK_GAME_BULLET_H
#define ZARVOK_GAME_BULLET_H

#include <SFML/Graphics/Sprite.hpp>

#include "game/round/entity.h"

class Picture;

// Shows the image "bullet" at 0.7 of its size about its centre, turning as it
// flies. It moves by direction_ x speed_ pixels per second; the world gives it
// a direction of length kBulletSpeed, so it covers kBulletSpeed squared pixels
// per second.
//
// A round keeps thousands of bullets, updated and tested every frame, so a
// bullet holds only the numbers that make its sprite (image, turn, place), not
// the sprite itself: its sprite is posed from them when drawn.
class Bullet final : public Entity {
public:
    // The scale of the image.
    static constexpr float kImageScale = 0.7f;
    // Degrees the image turns each Update.
    static constexpr float kTurnPerUpdate = 1.2f;

    Bullet();

    // Turns the sprite by 1.2 degrees per call, whatever `dt`, and moves it.
    // Defined here, as SetDirection, so that the round's loops over
    // thousands of bullets inline them.
    void Update(float dt) override;
    void Draw(sf::RenderTarget& target) override;
    // Places both the logical position and the sprite.
    void SetPosition(sf::Vector2f p) override;

    void SetDirection(float x, float y);
    // SetDirection(direction.x, direction.y), then Update(dt).
    void UpdateInDirection(sf::Vector2f direction, float dt);
    // Sets the direction that moves the bullet (vx, vy) pixels a second.
    void SetVelocity(float vx, float vy);
    // Shows `image` instead of "bullet"; null brings "bullet" back.
    void SetImage(const Picture* image);
    sf::Vector2f GetDirection() const { return direction_; }
    float GetSpeed() const { return speed_; }

    // Where the bullet's sprite stands: its position, except for a bullet
    // never placed or updated, whose sprite waits in the window's middle.
    sf::Vector2f GetSpritePosition() const { return spritePosition_; }
    // The bullet's sprite as it stands.
    sf::Sprite GetSprite() const;
    // Makes `sprite` this bullet's sprite. Posing one sprite for bullet after
    // bullet changes only its turn and place (and its image, scale and
    // origin when the image differs from the last bullet's).
    void PoseSprite(sf::Sprite& sprite) const;

private:
    // Update's work: turns the sprite and moves it along `direction` at
    // `speed`.
    void Advance(sf::Vector2f direction, float speed, float dt);

    const Picture* image_;
    float speed_;  // kBulletSpeed when the bullet was made
    sf::Vector2f direction_;
    // Where the sprite stands; the logical position follows it on Update.
    sf::Vector2f spritePosition_;
    // Degrees, kept from 0 to 360 as sf::Transformable keeps it.
    float rotation_ = 0.0f;
};

inline void Bullet::Update(float dt) {
    Entity::Update(dt);
    Advance(direction_, speed_, dt);
}

inline void Bullet::UpdateInDirection(sf::Vector2f direction, float dt) {
    // The speed is read before the direction is stored, and the direction
    // taken from the argument, not read back: a read of memory just written
    // (one that may take in its neighbours) waits for the write to finish.
    const float speed = speed_;
    direction_ = direction;
    Entity::Update(dt);
    Advance(direction, speed, dt);
}

inline void Bullet::Advance(sf::Vector2f direction, float speed, float dt) {
    // sf::Transformable::rotate's arithmetic (the sum wrapped into 0..360)
    // without its fmod: the sum of an angle below 360 and 1.2 is below 720,
    // where subtracting 360 once is exact.
    rotation_ += kTurnPerUpdate;
    if (rotation_ >= 360.0f) {
        rotation_ -= 360.0f;
    }
    // sf::Transformable::move's arithmetic. Both positions are stored from
    // the new place, not one copied from the other: reading back what was
    // just written in two halves waits for the writes to finish.
    const sf::Vector2f moved(spritePosition_.x + direction.x * dt * speed,
                             spritePosition_.y + direction.y * dt * speed);
    spritePosition_ = moved;
    position_ = moved;
}

inline void Bullet::SetDirection(float x, float y) {
    direction_ = sf::Vector2f(x, y);
}

#endif  // ZARVOK_GAME_BULLET_H
