// A pick-up the player collects by touching it.
#ifndef ZARVOK_GAME_PACKET_H
#define ZARVOK_GAME_PACKET_H

#include <optional>
#include <string>

#include <SFML/Graphics/Sprite.hpp>

#include "game/round/entity.h"
#include "game/round/round_plan.h"

// Shows the image "packet" (or a script's, SetLook), turning slowly and
// breathing between 0.7 and 0.8
// of its size. All packets share one pulse direction, so they grow and shrink
// together, and any packet leaving the band reverses it for all.
class Packet : public Entity {
public:
    Packet();

    // Per call, whatever `dt`: turns by -0.2 degrees and steps the pulse.
    void Update(float dt) override;
    void Draw(sf::RenderTarget& target) override;
    // Places both the logical position and the sprite.
    void SetPosition(sf::Vector2f p) override;

    const sf::Sprite& GetSprite() const { return sprite_; }

    // A script's packet: its kind, and its image instead of "packet" (the
    // sprite keeps its place, turn and size, centred on the new image).
    void SetLook(const PacketLook& look);
    // The kind a script gave the packet; none for the game's own.
    const std::optional<std::string>& GetKind() const { return kind_; }

    // The shared pulse direction: +1 (growing) or -1 (shrinking). It starts at
    // +1 with the program and is never reset.
    static float GetPulse();

private:
    sf::Sprite sprite_;
    std::optional<std::string> kind_;
};

#endif  // ZARVOK_GAME_PACKET_H
