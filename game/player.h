// The figure the user steers, and its explosion.
#ifndef ZARVOK_GAME_PLAYER_H
#define ZARVOK_GAME_PLAYER_H

#include <functional>

#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Window/Keyboard.hpp>

#include "engine/animation.h"
#include "game/entity.h"

// States: 0 alive (moves with W, A, S, D or the arrow keys, or a gamepad's
// left stick or directional pad: InputManager::GetPadDirection), 1 exploding (the
// explosion grows and fades by one step per Update call), 2 gone. The world
// replaces a gone player by assigning a new one.
class Player : public Entity {
public:
    // Tells whether a key is held now.
    using KeySource = std::function<bool(sf::Keyboard::Key)>;

    Player();

    void Update(float dt) override;
    void Draw(sf::RenderTarget& target) override;

    int GetState() const { return state_; }
    // Starts the explosion: plays "explosion" and logs "player died", whatever
    // the current state.
    void Die();

    const Animation& GetAnimation() const { return animation_; }
    const sf::Sprite& GetExplosion() const { return explosion_; }

    // The movement step reads held keys from this source. By default it is the
    // held state built from the game window's key events (so only keys pressed
    // while the window has the focus); tests hold keys through it without a
    // keyboard. An empty function restores the
    // default. Returns the source it replaces.
    static KeySource SetKeySource(KeySource source);

private:
    void Move(float dt);
    void KeepInsideWindow();

    int state_ = 0;
    sf::Sprite explosion_;
    Animation animation_;
};

#endif  // ZARVOK_GAME_PLAYER_H
