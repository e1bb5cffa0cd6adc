/*
 * Default Update and Draw for entities, a stored position, and a circle-overlap test.
 */
#include "game/entity.h"

Entity::~Entity() = default;

void Entity::Update(float) {}

void Entity::Draw(sf::RenderTarget&) {}

sf::Vector2f Entity::GetPosition() const {
    return position_;
}

void Entity::SetPosition(sf::Vector2f p) {
    position_ = p;
}

bool CirclesOverlap(float x1, float y1, float r1, float x2, float y2, float r2) {
    const float reach = r1 + r2;
    const float dx = x1 - x2;
    const float dy = y1 - y2;
    // Compares squares to avoid a square root: radii 2 and 3 at distance 5 give 25 > 25, which is
    // false, so circles that only touch do not overlap.
    return reach * reach > dx * dx + dy * dy;
}
