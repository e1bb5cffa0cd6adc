#include "engine/audio/sound_mgr.h"

#include <algorithm>
#include <cmath>

#include "engine/resources/soundbuf_mgr.h"
#include "util/container.h"
#include "util/report.h"

SoundManager::SoundManager() = default;

SoundManager::~SoundManager() {
    // Sounds first: they refer to the sound buffers.
    playing_.clear();
    sounds_.clear();
}

bool SoundManager::RegisterSound(const std::string& soundName, const std::string& bufferName) {
    if (!util::Insert(sounds_, std::make_pair(soundName, bufferName))) {
        util::ReportOnce("the sound \"" + soundName + "\" is registered already, to the buffer \"" +
                         sounds_.find(soundName)->second + "\"; it keeps that buffer");
        return false;
    }
    return true;
}

bool SoundManager::HasSound(const std::string& name) const {
    return util::HasKey(sounds_, name);
}

float SoundManager::SetEffectsVolume(float volume) {
    if (!std::isnan(volume)) {
        effectsVolume_ = std::clamp(volume, kMinVolume, kMaxVolume);
    }
    return effectsVolume_;
}

void SoundManager::Play(const std::string& name, bool loop, float pitch, float volume,
                        const sf::Vector3f& position) {
    // Erasing list nodes moves no other element, so sounds still playing go on.
    playing_.remove_if([](const std::pair<std::string, sf::Sound>& entry) {
        return entry.second.getStatus() == sf::Sound::Stopped;
    });
    // An unregistered name asks for the buffer "", which is silence.
    static const std::string kNoBuffer;
    const auto registered = sounds_.find(name);
    if (registered == sounds_.end()) {
        util::ReportOnce("no sound named \"" + name + "\" was registered; it stays silent");
    }
    const std::string& bufferName = registered == sounds_.end() ? kNoBuffer : registered->second;
    const sf::SoundBuffer& buffer = SoundbufManager::GetInstance().GetSoundbuf(bufferName);
    if (playing_.size() >= kMaxPlaying) {
        // Voice stealing: the sound that just started (a death, a pick-up)
        // matters more than the oldest one, which stops and gives the new
        // sound its audio source; the list stays oldest first.
        util::ReportOnce(std::to_string(kMaxPlaying) +
                         " sounds are playing at once, the most there is room for; each new "
                         "sound stops the oldest");
        playing_.front().second.stop();
        playing_.splice(playing_.end(), playing_, playing_.begin());
        playing_.back().first = name;
    } else {
        playing_.emplace_back(name, sf::Sound());
    }
    sf::Sound& sound = playing_.back().second;
    sound.setBuffer(buffer);
    sound.setLoop(loop);
    sound.setPitch(pitch);
    // At the default effects volume of 100 the sound's own volume is used
    // exactly as given.
    sound.setVolume(effectsVolume_ == kMaxVolume ? volume : volume * effectsVolume_ / kMaxVolume);
    sound.setPosition(position);
    sound.play();
}
