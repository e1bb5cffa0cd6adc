// What steers the player in one step of the round: the directions held and a
// pad's stick, read once a step in play and kept in replays as they were.
#ifndef ZARVOK_GAME_STEERING_H
#define ZARVOK_GAME_STEERING_H

#include <cstdint>
#include <functional>

#include <SFML/System/Vector2.hpp>
#include <SFML/Window/Keyboard.hpp>

struct Steering {
    // Bits of `keys`: a key bound to the direction is held.
    static constexpr std::uint8_t kUp = 1;
    static constexpr std::uint8_t kDown = 2;
    static constexpr std::uint8_t kLeft = 4;
    static constexpr std::uint8_t kRight = 8;
    // The stick's full deflection in padX and padY.
    static constexpr int kPadFull = 127;

    std::uint8_t keys = 0;
    // A pad's stick or directional pad, -kPadFull to kPadFull on each axis.
    std::int8_t padX = 0;
    std::int8_t padY = 0;

    // The direction the player moves in: each held key moves once, opposite
    // keys cancel, a diagonal applies both components in full, and the pad
    // adds its direction with each component kept within a key's.
    sf::Vector2f Direction() const;

    bool operator==(const Steering& other) const {
        return keys == other.keys && padX == other.padX && padY == other.padY;
    }
    bool operator!=(const Steering& other) const { return !(*this == other); }
};

// Tells whether a key is held now.
using SteeringKeySource = std::function<bool(sf::Keyboard::Key)>;

// ReadSteering reads held keys from this source. By default it is the held
// state built from the game window's key events (so only keys pressed while
// the window has the focus); tests hold keys through it without a keyboard.
// An empty function restores the default. Returns the source it replaces.
SteeringKeySource SetSteeringKeySource(SteeringKeySource source);

// The player's controls now (engine/input/key_bindings.h, the pads): the keys
// the player's key source says are held and, with `withTaps`, those pressed
// in this frame too, so a tap shorter than a step still steers once. The
// stick is rounded to the steps of padX and padY, as a replay keeps it.
Steering ReadSteering(bool withTaps);

#endif  // ZARVOK_GAME_STEERING_H
