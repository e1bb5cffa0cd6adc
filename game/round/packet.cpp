/*
 * Drives a packet's sprite: a slow spin and a scale pulse shared by every packet through one
 * file-level direction, plus a script's kind and image.
 */
#include "game/round/packet.h"

#include "engine/resources/image_mgr.h"
#include "game/settings/config.h"

namespace {

float pulse = 1.0f;

}  // namespace

Packet::Packet() {
    ShowImage(sprite_, ImageManager::GetInstance().GetImage("packet"));
    sprite_.setPosition(kWidth * 0.5f, kHeight * 0.5f);
    sprite_.setScale(1.0f, 1.0f);
    SetCenterRelative(sprite_, 0.5f, 0.5f);
}

void Packet::Update(float dt) {
    Entity::Update(dt);
    sprite_.rotate(-0.2f);
    const float s = sprite_.getScale().x;
    if (0.7f <= s && s <= 0.8f) {
        // Each call scales by 1.0003 while growing or 0.9997 while shrinking, so crossing from 0.7
        // to 0.8 takes about 445 calls.
        const float factor = pulse * 0.0003f + 1.0f;
        sprite_.scale(factor, factor);
    } else {
        // Outside the band (a new packet starts at 1): snap to the bound the
        // pulse was heading for and turn back.
        const float bound = pulse > 0.0f ? 0.8f : 0.7f;
        sprite_.setScale(bound, bound);
        pulse = -pulse;
    }
}

void Packet::Draw(sf::RenderTarget& target) {
    Entity::Draw(target);
    target.draw(sprite_);
}

void Packet::SetPosition(sf::Vector2f p) {
    position_ = p;
    sprite_.setPosition(p);
}

void Packet::SetLook(const PacketLook& look) {
    if (look.hasKind) {
        kind_ = std::string(look.kind);
    }
    // A null image keeps the current picture; a new one is re-centred so the spin stays about its
    // middle.
    if (look.image != nullptr) {
        ShowImage(sprite_, *look.image);
        SetCenterRelative(sprite_, 0.5f, 0.5f);
    }
}

float Packet::GetPulse() {
    return pulse;
}
