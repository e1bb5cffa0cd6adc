// Sound names bound to buffer names, and the sounds playing now.
#ifndef ZARVOK_ENGINE_AUDIO_SOUND_MGR_H
#define ZARVOK_ENGINE_AUDIO_SOUND_MGR_H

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

    // True when `name` was registered.
    bool HasSound(const std::string& name) const;

    // The volume of every sound effect, 0 to 100, applied on top of each
    // sound's own volume (a sound played at 50 with an effects volume of 50
    // plays at 25). It holds for sounds started after it is set. 100 by
    // default, which leaves every sound at its own volume.
    static constexpr float kMinVolume = 0.0f;
    static constexpr float kMaxVolume = 100.0f;
    // Sets the effects volume, kept within 0 to 100 (NaN keeps it), and
    // returns the volume now in effect.
    float SetEffectsVolume(float volume);
    float GetEffectsVolume() const { return effectsVolume_; }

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

    float effectsVolume_ = kMaxVolume;
    std::map<std::string, std::string> sounds_;
    std::list<std::pair<std::string, sf::Sound>> playing_;
};

#endif  // ZARVOK_ENGINE_AUDIO_SOUND_MGR_H
