#include "game/round/player.h"

#include <algorithm>
#include <utility>

#include <SFML/System/Vector3.hpp>

#include "engine/audio/sound_mgr.h"
#include "engine/resources/image_mgr.h"
#include "game/settings/config.h"
#include "game/settings/player_choices.h"
#include "util/logger.h"

Player::Player() {
    ImageManager& images = ImageManager::GetInstance();
    animation_.SetSheet(images.GetImage("players"));
    SetCenterRelative(animation_, 0.5f, 0.5f);
    animation_.setPosition(kWidth * 0.5f, kHeight * 0.5f);
    ShowImage(explosion_, images.GetImage("explosion"));
    explosion_.setPosition(animation_.getPosition());
    SetCenterRelative(explosion_, 0.5f, 0.5f);
}

void Player::Update(float dt) {
    Entity::Update(dt);
    switch (life_) {
        case Life::Alive: {
            const sf::Vector2f before = animation_.getPosition();
            animation_.Update(dt);
            Move(dt);
            KeepInsideWindow();
            moved_ = animation_.getPosition() != before;
            position_ = animation_.getPosition();
            explosion_.setPosition(position_);
            break;
        }
        case Life::Exploding: {
            // The steps count calls, not time: 255 fading calls from opaque,
            // and the 256th finds the explosion transparent. Growing, it soon
            // covers the whole window; with reduced motion it fades where it
            // is, at its own size.
            if (!Choices().reducedMotion) {
                explosion_.scale(1.025f, 1.025f);
            }
            sf::Color color = explosion_.getColor();
            if (color.a > 0) {
                color.a = static_cast<sf::Uint8>(color.a - 1);
                explosion_.setColor(color);
            } else {
                life_ = Life::Gone;
            }
            break;
        }
        case Life::Gone:
            break;
    }
}

bool Player::IsMoving() const {
    switch (life_) {
        case Life::Alive:
            return moved_ || (animation_.GetFrameCount() > 1 && animation_.GetFps() > 0.0f);
        case Life::Exploding:
            return true;
        case Life::Gone:
            break;
    }
    return false;
}

void Player::Move(float dt) {
    // The keys are the player's (W A S D and the arrows by default), as the
    // step's steering read them.
    animation_.move(steering_.Direction() * ((speed_ < 0.0f ? kPlayerSpeed : speed_) * dt));
}

void Player::KeepInsideWindow() {
    // The middle of the figure stays inside; up to half the image may leave.
    const sf::Vector2f p = animation_.getPosition();
    animation_.setPosition(std::min(std::max(p.x, 0.0f), kWidth),
                           std::min(std::max(p.y, 0.0f), kHeight));
}

void Player::Draw(sf::RenderTarget& target) {
    Entity::Draw(target);
    if (life_ == Life::Alive) {
        target.draw(animation_);
    } else if (life_ == Life::Exploding) {
        target.draw(explosion_);
    }
}

void Player::PlaceAt(sf::Vector2f p) {
    animation_.setPosition(p);
    KeepInsideWindow();
    position_ = animation_.getPosition();
    explosion_.setPosition(position_);
}

void Player::Die() {
    life_ = Life::Exploding;
    SoundManager::GetInstance().Play("explosion", false, 1.0f, 100.0f, sf::Vector3f(0, 0, 0));
    util::Logger::GetInstance().Log("player died", 1);
}
