#include "game/round/bullet.h"

#include "engine/resources/image_mgr.h"
#include "game/settings/config.h"

namespace {

constexpr float kScale = Bullet::kImageScale;

}  // namespace

Bullet::Bullet()
    : image_(&ImageManager::GetInstance().GetImage("bullet")),
      speed_(kBulletSpeed),
      spritePosition_(kWidth * 0.5f, kHeight * 0.5f) {}

void Bullet::Draw(sf::RenderTarget& target) {
    Entity::Draw(target);
    target.draw(GetSprite());
}

void Bullet::SetPosition(sf::Vector2f p) {
    position_ = p;
    spritePosition_ = p;
}

void Bullet::SetVelocity(float vx, float vy) {
    // The bullet moves by direction x speed; speed is kBulletSpeed, which the
    // configuration keeps positive.
    direction_ = sf::Vector2f(vx / speed_, vy / speed_);
}

void Bullet::SetImage(const Picture* image) {
    image_ = image != nullptr ? image : &ImageManager::GetInstance().GetImage("bullet");
}

sf::Sprite Bullet::GetSprite() const {
    sf::Sprite sprite;
    PoseSprite(sprite);
    return sprite;
}

void Bullet::PoseSprite(sf::Sprite& sprite) const {
    // Without textures the sprite cannot tell which image it shows: it is
    // given the image's rectangle every time.
    const sf::Texture* texture = image_->GetTexture();
    if (sprite.getTexture() != texture || texture == nullptr) {
        ShowImage(sprite, *image_);
        sprite.setScale(kScale, kScale);
        SetCenterRelative(sprite, 0.5f, 0.5f);
    }
    sprite.setRotation(rotation_);
    sprite.setPosition(spritePosition_);
}
