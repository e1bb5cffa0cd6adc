/*
 * Mutes everything through the listener's global volume, keeping a flag so IsAllMuted can answer.
 */
#include "engine/audio/mute.h"

#include <SFML/Audio/Listener.hpp>

namespace {

constexpr float kFullVolume = 100.0f;
bool gMuted = false;

}  // namespace

void SetAllMuted(bool muted) {
    gMuted = muted;
    sf::Listener::setGlobalVolume(muted ? 0.0f : kFullVolume);
}

bool IsAllMuted() {
    return gMuted;
}
