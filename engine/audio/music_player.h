// The background music: one looping stream and its volume.
//
// The volume lives here rather than with the stream, so a script may set it
// before the music starts (from the resource script) and it holds across
// every start. Volumes are on the audio library's scale of 0 to 100.
#ifndef ZARVOK_ENGINE_AUDIO_MUSIC_PLAYER_H
#define ZARVOK_ENGINE_AUDIO_MUSIC_PLAYER_H

#include <memory>
#include <string>

#include <SFML/Audio/Music.hpp>

#include "util/singleton.h"

class MusicPlayer : public util::IGetInstance<MusicPlayer> {
public:
    static constexpr float kDefaultVolume = 50.0f;
    static constexpr float kMinVolume = 0.0f;
    static constexpr float kMaxVolume = 100.0f;

    ~MusicPlayer() override;

    // Opens the file at `path` and plays it, looping, at the current volume.
    // A path that is not a readable music file is reported ("... playing
    // without music") and leaves the music stopped. The game's own music:
    // while music a script chose (Switch) plays, that music goes on instead.
    void Play(const std::string& path);

    // The folder Switch takes paths in, ending in "/" ("" for the working
    // folder): the resource folder in use.
    void SetFolder(const std::string& folder) { folder_ = folder; }

    // Switches to the music file at `path`, relative to the folder, looping,
    // at the current volume. A path that is absolute, climbs out of the
    // folder with "..", holds a NUL byte or leads out of the folder through a
    // link, or a file that is missing, no regular file, not readable as music
    // or without sound, is refused: false, with the reason in `problem` (the
    // audio library's own lines are kept off standard error), and the music
    // playing goes on.
    bool Switch(const std::string& path, std::string& problem);
    // Stops the music; the volume stays.
    void Stop();

    // Sets the volume, kept within 0 to 100 (NaN keeps the volume), and
    // returns the volume now in effect.
    float SetVolume(float volume);
    float GetVolume() const { return volume_; }

    // The share of the volume the music keeps while ducked (a paused round).
    static constexpr float kDuckedShare = 0.3f;
    // Ducks the music to kDuckedShare of its volume, or lets it back up. The
    // volume scripts set and read stays as it is.
    void SetDucked(bool ducked);
    bool IsDucked() const { return ducked_; }
    // The volume the stream plays at: the volume, ducked or not.
    float EffectiveVolume() const;

    const sf::Music& Stream() const { return *music_; }

private:
    friend class util::IGetInstance<MusicPlayer>;
    MusicPlayer();

    float volume_ = kDefaultVolume;
    bool ducked_ = false;
    std::string folder_;
    // True while music chosen with Switch plays.
    bool chosen_ = false;
    // Held by pointer so a switch opens the new file beside the old one and
    // replaces it only once it plays.
    std::unique_ptr<sf::Music> music_;
};

#endif  // ZARVOK_ENGINE_AUDIO_MUSIC_PLAYER_H
