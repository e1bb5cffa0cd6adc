#include "game/settings/player_settings.h"

#include <initializer_list>
#include <string>
#include <variant>

#include <SFML/Window/Keyboard.hpp>

#include "engine/audio/music_player.h"
#include "engine/audio/mute.h"
#include "engine/audio/sound_mgr.h"
#include "engine/input/input_mgr.h"
#include "game/settings/config.h"
#include "util/number_cast.h"
#include "util/report.h"

namespace {

const char* const kMusicVolumeKey = "zarvok.musicVolume";
const char* const kMusicLevelKey = "zarvok.musicLevel";
const char* const kSoundVolumeKey = "zarvok.soundVolume";
const char* const kMutedKey = "zarvok.muted";
const char* const kFullScreenKey = "zarvok.fullScreen";
const char* const kFrameLimitKey = "zarvok.frameLimit";
const std::string kKeysPrefix = "zarvok.keys.";
// The highest frame cap a kept choice may hold, as for kFrameLimit.
constexpr double kMaxKeptFrameLimit = 10000.0;

std::string KeysKey(Action action) {
    return kKeysPrefix + ActionName(action);
}

// True for the keys of the player's choices.
bool IsChoiceKey(const std::string& key) {
    for (const char* choice : {kMusicVolumeKey, kMusicLevelKey, kSoundVolumeKey, kMutedKey,
                               kFullScreenKey, kFrameLimitKey}) {
        if (key == choice) {
            return true;
        }
    }
    return key.rfind(kKeysPrefix, 0) == 0;
}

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

PlayerSettings::PlayerSettings(SaveStore& store)
    : store_(store),
      kept_(!store.File().empty()),
      musicVolume_(MusicPlayer::GetInstance().GetVolume()),
      musicLevel_(musicVolume_),
      soundVolume_(SoundManager::GetInstance().GetEffectsVolume()) {
    if (!kept_) {
        return;
    }
    for (const auto& [key, value] : store_.Values()) {
        if (IsChoiceKey(key)) {
            choices_.emplace(key, value);
        }
    }
    store_.SetRefill([this](SaveStore::Map& stored) {
        for (const auto& [key, value] : choices_) {
            stored.emplace(key, value);
        }
    });
    if (const bool* fullScreen = KeptFlag(store_, kFullScreenKey)) {
        keptFullScreen_ = *fullScreen;
        fullScreen_ = *fullScreen;
    }
    for (int i = 0; i < kActionCount; ++i) {
        const Action action = static_cast<Action>(i);
        const SaveStore::Value* value = store_.Find(KeysKey(action));
        if (value == nullptr) {
            continue;
        }
        const auto* text = std::get_if<std::string>(value);
        if (text == nullptr || !BindKeys(action, KeysFromText(*text))) {
            TellUnreadable(store_, KeysKey(action).c_str(), "key names");
        }
    }
    for (int i = 0; i < kActionCount; ++i) {
        keys_[i] = KeysToText(static_cast<Action>(i));
    }
}

PlayerSettings::~PlayerSettings() {
    if (kept_) {
        store_.SetRefill(nullptr);
    }
}

void PlayerSettings::RestoreDisplay(const std::string& playerConfig, bool fullScreenByPlayer,
                                    bool frameLimitByPlayer) {
    configuredFullScreen_ = kFullscreen;
    configuredFrameLimit_ = kFrameLimit;
    const auto tellOverride = [&playerConfig](const char* key, const std::string& choice) {
        util::ReportOnce(std::string(key) + " in your configuration " + playerConfig +
                         " is overridden by the choice made in the game (" + choice +
                         "); Options, Reset to defaults goes back to it");
    };
    if (keptFullScreen_) {
        if (fullScreenByPlayer && *keptFullScreen_ != kFullscreen) {
            tellOverride("kFullscreen", *keptFullScreen_ ? "full screen" : "a window");
        }
        kFullscreen = *keptFullScreen_;
    }
    if (kept_) {
        if (const double* limit = KeptNumber(store_, kFrameLimitKey)) {
            if (*limit >= 0.0 && *limit <= kMaxKeptFrameLimit &&
                *limit == static_cast<int>(*limit)) {
                const int kept = static_cast<int>(*limit);
                if (frameLimitByPlayer && kept != kFrameLimit) {
                    tellOverride("kFrameLimit", kept == 0 ? std::string("no cap")
                                                          : std::to_string(kept) + " a second");
                }
                kFrameLimit = kept;
            } else {
                TellUnreadable(store_, kFrameLimitKey, "a whole frame cap of 0 to 10000");
            }
        }
    }
    frameLimit_ = kFrameLimit;
}

bool PlayerSettings::ForgetChoices() {
    ResetKeyBindings();
    kFrameLimit = configuredFrameLimit_;
    frameLimit_ = kFrameLimit;
    fullScreen_ = configuredFullScreen_;
    keptFullScreen_.reset();
    for (int i = 0; i < kActionCount; ++i) {
        keys_[i] = KeysToText(static_cast<Action>(i));
    }
    if (kept_) {
        choices_.erase(kFullScreenKey);
        choices_.erase(kFrameLimitKey);
        for (int i = 0; i < kActionCount; ++i) {
            choices_.erase(KeysKey(static_cast<Action>(i)));
        }
        std::string problem;
        bool removed =
            store_.Remove(kFullScreenKey, problem) && store_.Remove(kFrameLimitKey, problem);
        for (int i = 0; removed && i < kActionCount; ++i) {
            removed = store_.Remove(KeysKey(static_cast<Action>(i)), problem);
        }
        if (!removed) {
            util::ReportOnce("the settings were not saved: " + problem);
        }
    }
    return configuredFullScreen_;
}

void PlayerSettings::RestoreSound() {
    if (!kept_) {
        return;
    }
    MusicPlayer& music = MusicPlayer::GetInstance();
    SoundManager& sounds = SoundManager::GetInstance();
    if (const double* volume = KeptNumber(store_, kMusicVolumeKey)) {
        musicVolume_ = music.SetVolume(util::ToFloat(*volume));
    }
    musicLevel_ = musicVolume_;
    if (const double* level = KeptNumber(store_, kMusicLevelKey)) {
        musicLevel_ = util::ToFloat(*level);
    }
    if (const double* volume = KeptNumber(store_, kSoundVolumeKey)) {
        soundVolume_ = sounds.SetEffectsVolume(util::ToFloat(*volume));
    }
    if (const bool* muted = KeptFlag(store_, kMutedKey)) {
        SetMuted(*muted);
    }
}

void PlayerSettings::SetMuted(bool muted) {
    muted_ = muted;
    SetAllMuted(muted);
}

void PlayerSettings::Update(bool fullScreen) {
    if (InputManager::GetInstance().IsActionReleased(Action::Mute)) {
        SetAllMuted(!IsAllMuted());
    }
    // The M key, the Options screen or a script (Game.SetMuted).
    if (IsAllMuted() != muted_) {
        muted_ = IsAllMuted();
        Keep(kMutedKey, muted_);
    }
    if (fullScreen != fullScreen_) {
        fullScreen_ = fullScreen;
        Keep(kFullScreenKey, fullScreen_);
    }
    if (kFrameLimit != frameLimit_) {
        frameLimit_ = kFrameLimit;
        Keep(kFrameLimitKey, static_cast<double>(frameLimit_));
    }
    for (int i = 0; i < kActionCount; ++i) {
        const Action action = static_cast<Action>(i);
        const std::string keys = KeysToText(action);
        if (keys != keys_[i]) {
            keys_[i] = keys;
            Keep(KeysKey(action).c_str(), keys);
        }
    }
    const float music = MusicPlayer::GetInstance().GetVolume();
    if (music != musicVolume_) {
        musicVolume_ = music;
        Keep(kMusicVolumeKey, static_cast<double>(music));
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
    if (!kept_) {
        return;
    }
    choices_[key] = value;
    std::string problem;
    if (!store_.Set(key, value, problem)) {
        util::ReportOnce("the settings were not saved: " + problem);
    }
}
