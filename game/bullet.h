// A projectile the player must dodge.
#ifndef ZARVOK_GAME_BULLET_H
#define ZARVOK_GAME_BULLET_H

#include <SFML/Graphics/Sprite.hpp>

#include "game/entity.h"

// Shows the image "bullet" at 0.7 of its size, turning as it flies. It moves
// by direction_ x speed_ pixels per second; the world gives it a direction of
// length kBulletSpeed, so it covers kBulletSpeed squared pixels per second.
class Bullet : public Entity {
public:
    Bullet();

    // Turns the sprite by 1.2 degrees per call, whatever `dt`, and moves it.
    void Update(float dt) override;
    void Draw(sf::RenderTarget& target) override;
    // Places both the logical position and the sprite.
    void SetPosition(sf::Vector2f p) override;

    void SetDirection(float x, float y);
    sf::Vector2f GetDirection() const { return direction_; }
    float GetSpeed() const { return speed_; }
    const sf::Sprite& GetSprite() const { return sprite_; }

private:
    sf::Sprite sprite_;
    float speed_;  // kBulletSpeed when the bullet was made
    sf::Vector2f direction_;
};

#endif  // ZARVOK_GAME_BULLET_H
