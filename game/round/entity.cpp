/*
 * Out-of-line virtual destructor and defaults; SetPosition stores the logical position only.
 */
#include "game/round/entity.h"

Entity::~Entity() = default;

void Entity::Draw(sf::RenderTarget&) {}

void Entity::SetPosition(sf::Vector2f p) {
    position_ = p;
}
