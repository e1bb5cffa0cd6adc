// The game itself: the round, its entities, schedules, screens and music.
#ifndef ZARVOK_GAME_WORLD_H
#define ZARVOK_GAME_WORLD_H

#include <SFML/Graphics/RenderTarget.hpp>

class World {
public:
    World();
    virtual ~World();

    void Draw(sf::RenderTarget& target);
    void Update(float dt);
};

#endif  // ZARVOK_GAME_WORLD_H
