#include "engine/sound_mgr.h"

#include "engine/soundbuf_mgr.h"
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

void SoundManager::Play(const std::string& name, bool loop, float pitch, float volume,
                        const sf::Vector3f& position) {
    // Erasing list nodes moves no other element, so sounds still playing go on.
    playing_.remove_if([](const std::pair<std::string, sf::Sound>& entry) {
        return entry.second.getStatus() == sf::Sound::Stopped;
    });
    if (playing_.size() >= kMaxPlaying) {
        // Many bullets hitting in one frame each play the explosion: the
        // ones beyond the limit are not heard apart anyway.
        util::ReportOnce(std::to_string(kMaxPlaying) +
                         " sounds are playing at once, the most there is room for; further "
                         "sounds stay silent until some of them end");
        return;
    }
    if (!util::HasKey(sounds_, name)) {
        util::ReportOnce("no sound named \"" + name + "\" was registered; it stays silent");
    }
    const std::string& bufferName = util::GetValue(sounds_, name);
    const sf::SoundBuffer& buffer = SoundbufManager::GetInstance().GetSoundbuf(bufferName);
    playing_.emplace_back(name, sf::Sound());
    sf::Sound& sound = playing_.back().second;
    sound.setBuffer(buffer);
    sound.setLoop(loop);
    sound.setPitch(pitch);
    sound.setVolume(volume);
    sound.setPosition(position);
    sound.play();
}
