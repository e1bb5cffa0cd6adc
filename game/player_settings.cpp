/*
 * Keeps the player's audio and full-screen choices in the saved-data store and restores them on
 * start. The constructor snapshots the current music and effects volumes and reads the kept
 * full-screen flag. RestoreSound then applies the kept volumes and mute state to the music player,
 * the sound manager and the listener. Update is called regularly with the window's full-screen
 * state: it toggles mute on M and writes each setting that differs from the last value it saw.
 * Without a store file nothing is read or written, but muting still works.
 */
#include "game/player_settings.h"

#include <string>
#include <variant>

#include <SFML/Audio/Listener.hpp>
#include <SFML/Window/Keyboard.hpp>

#include "engine/audio/music_player.h"
#include "engine/audio/sound_mgr.h"
#include "engine/input/input_mgr.h"
#include "util/number_cast.h"
#include "util/report.h"

namespace {

const char* const kMusicVolumeKey = "zarvok.musicVolume";
const char* const kMusicLevelKey = "zarvok.musicLevel";
const char* const kSoundVolumeKey = "zarvok.soundVolume";
const char* const kMutedKey = "zarvok.muted";
const char* const kFullScreenKey = "zarvok.fullScreen";

// The listener's volume scales every sound and the music at once.
constexpr float kFullVolume = 100.0f;

void TellUnreadable(const SaveStore& store, const char* key, const char* kind) {
    util::ReportOnce("the setting \"" + std::string(key) + "\" in " + store.File() +
                     " cannot be read (not " + kind + "); the default is used");
}

// The number kept under `key`, when there is one that reads as a number.
const double* KeptNumber(const SaveStore& store, const char* key) {
    const SaveStore::Value* value = store.Find(key);
    if (value == nullptr) {
        return nullptr;
    }
    // A missing key is silent, and only a key holding the wrong type is reported. That key then
    // returns null, so the caller keeps its default.
    const auto* number = std::get_if<double>(value);
    if (number == nullptr) {
        TellUnreadable(store, key, "a number");
    }
    return number;
}

const bool* KeptFlag(const SaveStore& store, const char* key) {
    const SaveStore::Value* value = store.Find(key);
    if (value == nullptr) {
        return nullptr;
    }
    const auto* flag = std::get_if<bool>(value);
    if (flag == nullptr) {
        TellUnreadable(store, key, "true or false");
    }
    return flag;
}

}  // namespace

// musicLevel_ starts equal to the current volume and afterwards remembers the last nonzero music
// volume.
PlayerSettings::PlayerSettings(SaveStore& store)
    : store_(store),
      kept_(!store.File().empty()),
      musicVolume_(MusicPlayer::GetInstance().GetVolume()),
      musicLevel_(musicVolume_),
      soundVolume_(SoundManager::GetInstance().GetEffectsVolume()) {
    if (!kept_) {
        return;
    }
    if (const bool* fullScreen = KeptFlag(store_, kFullScreenKey)) {
        // keptFullScreen_ holds the value from the file; fullScreen_ tracks the current state for
        // Update's change check.
        keptFullScreen_ = *fullScreen;
        fullScreen_ = *fullScreen;
    }
}

void PlayerSettings::RestoreSound() {
    if (!kept_) {
        return;
    }
    MusicPlayer& music = MusicPlayer::GetInstance();
    SoundManager& sounds = SoundManager::GetInstance();
    if (const double* volume = KeptNumber(store_, kMusicVolumeKey)) {
        // The value the player reports back is stored rather than the kept one, so the next Update
        // compares against the player's own value and does not rewrite it.
        musicVolume_ = music.SetVolume(util::ToFloat(*volume));
    }
    // With no kept level, the level defaults to the restored volume.
    musicLevel_ = musicVolume_;
    if (const double* level = KeptNumber(store_, kMusicLevelKey)) {
        // The level is only remembered here; it is not applied to the music player.
        musicLevel_ = util::ToFloat(*level);
    }
    if (const double* volume = KeptNumber(store_, kSoundVolumeKey)) {
        soundVolume_ = sounds.SetEffectsVolume(util::ToFloat(*volume));
    }
    if (const bool* muted = KeptFlag(store_, kMutedKey)) {
        // SetMuted also sets the listener volume, so a kept mute takes effect at once.
        SetMuted(*muted);
    }
}

void PlayerSettings::SetMuted(bool muted) {
    muted_ = muted;
    // Muting goes through the global listener volume, which leaves the separate music and effects
    // volumes and their kept values untouched.
    sf::Listener::setGlobalVolume(muted ? 0.0f : kFullVolume);
}

void PlayerSettings::Update(bool fullScreen) {
    // Acts on release, so holding M flips the mute once.
    if (InputManager::GetInstance().IsKeyReleased(sf::Keyboard::M)) {
        SetMuted(!muted_);
        Keep(kMutedKey, muted_);
    }
    // Each setting is written only on change, so calling Update every frame does not rewrite the
    // store.
    if (fullScreen != fullScreen_) {
        fullScreen_ = fullScreen;
        Keep(kFullScreenKey, fullScreen_);
    }
    const float music = MusicPlayer::GetInstance().GetVolume();
    // Volumes are polled from the music player and sound manager, so changes made anywhere are
    // kept.
    if (music != musicVolume_) {
        musicVolume_ = music;
        Keep(kMusicVolumeKey, static_cast<double>(music));
        // A volume of 0 never becomes the level, so the level remembers the last audible volume;
        // e.g. 70 then 0 keeps volume 0 and level 70.
        if (music > 0.0f && music != musicLevel_) {
            musicLevel_ = music;
            Keep(kMusicLevelKey, static_cast<double>(music));
        }
    }
    const float sound = SoundManager::GetInstance().GetEffectsVolume();
    if (sound != soundVolume_) {
        soundVolume_ = sound;
        Keep(kSoundVolumeKey, static_cast<double>(sound));
    }
}

void PlayerSettings::Keep(const char* key, const SaveStore::Value& value) {
    // Without a file every Keep does nothing; a failed Set is reported and the values in memory
    // stay as they are.
    if (!kept_) {
        return;
    }
    std::string problem;
    if (!store_.Set(key, value, problem)) {
        util::ReportOnce("the settings were not saved: " + problem);
    }
}
