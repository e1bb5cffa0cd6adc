/*
 * Builds a sprite centred in the playfield and, on each update, moves it by direction times speed,
 * keeping position_ in step with the sprite.
 */
#include "game/bullet.h"

#include "engine/image_mgr.h"
#include "game/config.h"

Bullet::Bullet() : speed_(kBulletSpeed) {
    sprite_.setTexture(ImageManager::GetInstance().GetImage("bullet"), true);
    sprite_.setPosition(kWidth * 0.5f, kHeight * 0.5f);
    sprite_.setScale(0.7f, 0.7f);
    SetCenterRelative(sprite_, 0.5f, 0.5f);
}

void Bullet::Update(float dt) {
    Entity::Update(dt);
    sprite_.rotate(1.2f);
    // With kBulletSpeed 2, a direction of (2, 0) and dt 0.5, the sprite moves 0.5 x 2 x 2 = 2
    // pixels to the right.
    sprite_.move(direction_.x * dt * speed_, direction_.y * dt * speed_);
    // Read back from the sprite, so GetPosition follows the move.
    position_ = sprite_.getPosition();
}

void Bullet::Draw(sf::RenderTarget& target) {
    Entity::Draw(target);
    target.draw(sprite_);
}

void Bullet::SetPosition(sf::Vector2f p) {
    position_ = p;
    sprite_.setPosition(p);
}

void Bullet::SetDirection(float x, float y) {
    direction_ = sf::Vector2f(x, y);
}
