// The common base of everything that moves in the game, and the circle test
// the world uses for its collisions.
#ifndef ZARVOK_GAME_ENTITY_H
#define ZARVOK_GAME_ENTITY_H

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/System/Vector2.hpp>

// An entity has a logical position, in window pixels, that the world reads for
// collisions and aiming; each kind updates and draws itself.
class Entity {
public:
    Entity() = default;
    Entity(const Entity&) = default;
    Entity& operator=(const Entity&) = default;
    virtual ~Entity();

    // One frame of behaviour; `dt` is the frame time in seconds. Defined here,
    // as GetPosition, so the world's per-bullet loops can inline them.
    virtual void Update(float) {}
    virtual void Draw(sf::RenderTarget& target);
    virtual sf::Vector2f GetPosition() const { return position_; }
    virtual void SetPosition(sf::Vector2f p);

protected:
    sf::Vector2f position_;
};

// True when the circles about (x1, y1) and (x2, y2) with radii r1 and r2
// overlap; circles that only touch do not.
inline bool CirclesOverlap(float x1, float y1, float r1, float x2, float y2, float r2) {
    const float reach = r1 + r2;
    const float dx = x1 - x2;
    const float dy = y1 - y2;
    return reach * reach > dx * dx + dy * dy;
}

#endif  // ZARVOK_GAME_ENTITY_H
