// Sound names bound to buffer names, and the sounds playing now.
#ifndef ZARVOK_ENGINE_SOUND_MGR_H
#define ZARVOK_ENGINE_SOUND_MGR_H

#include <cstddef>
#include <list>
#include <map>
#include <string>
#include <utility>

#include <SFML/Audio/Sound.hpp>
#include <SFML/System/Vector3.hpp>

#include "util/singleton.h"

class SoundManager : public util::IGetInstance<SoundManager> {
public:
    ~SoundManager() override;

    // Binds `soundName` to `bufferName` (the buffer may be loaded later). True
    // when the sound name was new; the first binding stays.
    bool RegisterSound(const std::string& soundName, const std::string& bufferName);

    // The most instances playing at once. The audio device has a fixed number
    // of sources (256 with OpenAL Soft) shared with music streams; asking for
    // more makes the audio library hand out invalid ones, which then stop or
    // break other sounds and the music.
    static constexpr std::size_t kMaxPlaying = 200;

    // Drops finished sounds, then starts a new instance of `name`; with
    // kMaxPlaying instances still playing, the oldest is stopped and reused
    // for the new one (told once on standard error).
    void Play(const std::string& name, bool loop, float pitch, float volume,
              const sf::Vector3f& position);

    // The instances started and not yet dropped, oldest first.
    const std::list<std::pair<std::string, sf::Sound>>& Playing() const { return playing_; }

private:
    friend class util::IGetInstance<SoundManager>;
    SoundManager();

    std::map<std::string, std::string> sounds_;
    std::list<std::pair<std::string, sf::Sound>> playing_;
};

#endif  // ZARVOK_ENGINE_SOUND_MGR_H
