// The figure the user steers, and its explosion.
#ifndef ZARVOK_GAME_PLAYER_H
#define ZARVOK_GAME_PLAYER_H

#include <SFML/Graphics/Sprite.hpp>

#include "engine/resources/animation.h"
#include "game/round/entity.h"
#include "game/round/steering.h"

// Alive, the player moves with W, A, S, D or the arrow keys, or a gamepad's
// left stick or directional pad (InputManager::GetPadDirection); exploding,
// the explosion grows (unless the player chose reduced motion) and fades by
// one step per Update call; gone, it neither
// moves nor draws. A new round starts with a new player.
class Player : public Entity {
public:
    enum class Life { Alive, Exploding, Gone };

    Player();

    // Moves by the steering last given (Steer) while alive; runs the
    // explosion otherwise.
    void Update(float dt) override;
    // What moves the player from the next Update on (game/round/steering.h).
    void Steer(const Steering& steering) { steering_ = steering; }
    void Draw(sf::RenderTarget& target) override;

    Life GetLife() const { return life_; }
    // True while the picture of the player changes by itself: the last
    // Update moved the figure, its look plays more than one cell, or the
    // explosion runs.
    bool IsMoving() const;
    // Where the figure stands (and its explosion), also before the first
    // Update, which gives the logical position.
    sf::Vector2f GetFigurePosition() const { return animation_.getPosition(); }
    // Puts a living player at `p`, kept inside the window as the keys keep
    // it. The step of the next Update starts from there.
    void PlaceAt(sf::Vector2f p);
    // Moves `pixelsPerSecond` a step's second from the next Update on;
    // below 0 for the configuration's kPlayerSpeed.
    void SetSpeed(float pixelsPerSecond) { speed_ = pixelsPerSecond; }
    // Starts the explosion: plays "explosion" and logs "player died", whatever
    // the player's life was.
    void Die();

    const Animation& GetAnimation() const { return animation_; }
    const sf::Sprite& GetExplosion() const { return explosion_; }

private:
    void Move(float dt);
    void KeepInsideWindow();

    Life life_ = Life::Alive;
    bool moved_ = false;
    float speed_ = -1.0f;  // below 0: kPlayerSpeed
    Steering steering_;
    sf::Sprite explosion_;
    Animation animation_;
};

#endif  // ZARVOK_GAME_PLAYER_H
