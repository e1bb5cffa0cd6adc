/*
 * Carries the player's Options settings between runs through a SaveStore. The constructor reads
 * full screen and the key bindings. RestoreDisplay then overrides the configured full screen and
 * frame cap and ends in RestoreChoices, and RestoreSound applies the kept volumes and muting.
 * Update, called repeatedly, compares the mute state, window mode, frame cap, bindings, choices
 * and volumes with snapshot members and writes only what changed. keptValues_ holds the choice
 * keys read or written, which the store's refill puts back; with no file name for the store
 * nothing is read or written.
 */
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

// The keys under which the choices are kept in the store; IsChoiceKey lists all of them except
// kKeysPrefix, which opens one key per action.
const char* const kMusicVolumeKey = "zarvok.musicVolume";
const char* const kMusicLevelKey = "zarvok.musicLevel";
const char* const kSoundVolumeKey = "zarvok.soundVolume";
const char* const kMutedKey = "zarvok.muted";
const char* const kFullScreenKey = "zarvok.fullScreen";
const char* const kFrameLimitKey = "zarvok.frameLimit";
const std::string kKeysPrefix = "zarvok.keys.";
const char* const kLanguageKey = "zarvok.language";
const char* const kWindowSizeKey = "zarvok.windowSize";
const char* const kStartWaveKey = "zarvok.startWave";
const char* const kReducedMotionKey = "zarvok.reducedMotion";
const char* const kClearCountersKey = "zarvok.clearCounters";
const char* const kLargeTextKey = "zarvok.largeText";
// The window sizes as kept, in the order of WindowSize; "" is not kept.
const char* const kWindowSizeNames[kWindowSizeCount] = {"", "1.5x", "2x", "largest"};
// The highest frame cap a kept choice may hold, as for kFrameLimit.
constexpr double kMaxKeptFrameLimit = 10000.0;

// An action's key is kKeysPrefix followed by ActionName of the action, and its value is the
// bindings as text (KeysToText).
std::string KeysKey(Action action) {
    return kKeysPrefix + ActionName(action);
}

// True for the keys of the player's choices.
bool IsChoiceKey(const std::string& key) {
    for (const char* choice :
         {kMusicVolumeKey, kMusicLevelKey, kSoundVolumeKey, kMutedKey, kFullScreenKey,
          kFrameLimitKey, kLanguageKey, kWindowSizeKey, kStartWaveKey, kReducedMotionKey,
          kClearCountersKey, kLargeTextKey}) {
        if (key == choice) {
            return true;
        }
    }
    // rfind at position 0 is a starts-with test, so any key under kKeysPrefix counts, whether or
    // not an action has that name.
    return key.rfind(kKeysPrefix, 0) == 0;
}

void TellUnreadable(const SaveStore& store, const char* key, const char* kind) {
    util::ReportOnce("the setting \"" + std::string(key) + "\" in " + store.File() +
                     " cannot be read (not " + kind + "); the default is used");
}

// The number kept under `key`, when there is one that reads as a number.
const double* KeptNumber(const SaveStore& store, const char* key) {
    // A missing key returns null without a report; a key holding another type is reported and also
    // returns null, so in both cases the caller keeps its current value.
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

const std::string* KeptText(const SaveStore& store, const char* key) {
    const SaveStore::Value* value = store.Find(key);
    if (value == nullptr) {
        return nullptr;
    }
    const auto* text = std::get_if<std::string>(value);
    if (text == nullptr) {
        TellUnreadable(store, key, "a text");
    }
    return text;
}

}  // namespace

// Volumes start from the players' current values, so Update sees no change until one is made;
// kept_ is false for a store with no file, and then nothing more is read.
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
            keptValues_.emplace(key, value);
        }
    }
    // The refill adds each kept choice to the map it is handed; emplace never overwrites, so a key
    // already in that map keeps its value there. The lambda holds this, which is why the
    // destructor clears it.
    store_.SetRefill([this](SaveStore::Map& stored) {
        for (const auto& [key, value] : keptValues_) {
            stored.emplace(key, value);
        }
    });
    // Only held here; RestoreDisplay is what applies it to kFullscreen.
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
        // A value that is not text, or whose key names BindKeys refuses, is reported.
        if (text == nullptr || !BindKeys(action, KeysFromText(*text))) {
            TellUnreadable(store_, KeysKey(action).c_str(), "key names");
        }
    }
    // keys_ holds the text of each binding now in force, so Update keeps only bindings changed
    // afterwards.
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
    // The configured values are taken before the kept ones override them, so ForgetChoices can go
    // back to them.
    configuredFullScreen_ = kFullscreen;
    configuredFrameLimit_ = kFrameLimit;
    const auto tellOverride = [&playerConfig](const char* key, const std::string& choice) {
        util::ReportOnce(std::string(key) + " in your configuration " + playerConfig +
                         " is overridden by the choice made in the game (" + choice +
                         "); Options, Reset to defaults goes back to it");
    };
    if (keptFullScreen_) {
        // The player is told of the override only when their configuration set the value and it
        // differs from the kept one.
        if (fullScreenByPlayer && *keptFullScreen_ != kFullscreen) {
            tellOverride("kFullscreen", *keptFullScreen_ ? "full screen" : "a window");
        }
        kFullscreen = *keptFullScreen_;
    }
    if (kept_) {
        if (const double* limit = KeptNumber(store_, kFrameLimitKey)) {
            // The range test comes first so the int cast only sees values in range; the equality
            // then rejects fractions: 60 passes, while 60.5 and 20000 are reported. A kept 0 means
            // no cap.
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
    // Must run before RestoreChoices, whose SetLanguageInUse may change kLanguage; otherwise the
    // configured language noted would be the player's choice.
    NoteConfiguredLanguage();
    RestoreChoices();
}

void PlayerSettings::RestoreChoices() {
    PlayerChoices& choices = Choices();
    if (kept_) {
        // Only "zh" or "en" are ever kept; anything else is reported and choices.language keeps
        // its value.
        if (const std::string* language = KeptText(store_, kLanguageKey)) {
            if (*language == "zh" || *language == "en") {
                choices.language =
                    *language == "zh" ? LanguageChoice::Chinese : LanguageChoice::English;
            } else {
                TellUnreadable(store_, kLanguageKey, "\"zh\" or \"en\"");
            }
        }
        if (const std::string* size = KeptText(store_, kWindowSizeKey)) {
            bool known = false;
            // Starts at 1: index 0 stands for Configured, which is never kept, so a kept "" is
            // reported as unreadable.
            for (int i = 1; i < kWindowSizeCount; ++i) {
                if (*size == kWindowSizeNames[i]) {
                    choices.windowSize = static_cast<WindowSize>(i);
                    known = true;
                }
            }
            if (!known) {
                TellUnreadable(store_, kWindowSizeKey, "\"1.5x\", \"2x\" or \"largest\"");
            }
        }
        if (const double* wave = KeptNumber(store_, kStartWaveKey)) {
            // The same whole-number test as the frame cap: 12 passes, while 12.5, 0 and 36 are
            // reported.
            if (*wave >= kFirstStartWave && *wave <= kLastStartWave &&
                *wave == static_cast<int>(*wave)) {
                choices.startWave = static_cast<int>(*wave);
            } else {
                TellUnreadable(store_, kStartWaveKey, "a whole wave of 1 to 35");
            }
        }
        // Pointers to members let one loop read the three flags onto Choices().
        const struct {
            const char* key;
            bool PlayerChoices::*flag;
        } flags[] = {{kReducedMotionKey, &PlayerChoices::reducedMotion},
                     {kClearCountersKey, &PlayerChoices::clearCounters},
                     {kLargeTextKey, &PlayerChoices::largeText}};
        for (const auto& flag : flags) {
            if (const bool* on = KeptFlag(store_, flag.key)) {
                choices.*flag.flag = *on;
            }
        }
    }
    // choices_ is the snapshot KeepChoices compares with, so values just read are not written
    // back.
    choices_ = choices;
    // Before the resource script runs: its interface is built in the language
    // in use.
    SetLanguageInUse(LanguageFor(choices.language));
}

void PlayerSettings::KeepChoices() {
    const PlayerChoices& choices = Choices();
    if (choices == choices_) {
        return;
    }
    if (choices.language != choices_.language) {
        // Configured counts as the default, so its key is removed rather than set to the string
        // LanguageFor returns.
        KeepChoice(kLanguageKey, LanguageFor(choices.language),
                   choices.language == LanguageChoice::Configured);
    }
    if (choices.windowSize != choices_.windowSize) {
        KeepChoice(kWindowSizeKey,
                   std::string(kWindowSizeNames[static_cast<int>(choices.windowSize)]),
                   choices.windowSize == WindowSize::Configured);
    }
    if (choices.startWave != choices_.startWave) {
        KeepChoice(kStartWaveKey, static_cast<double>(choices.startWave),
                   choices.startWave == kFirstStartWave);
    }
    if (choices.reducedMotion != choices_.reducedMotion) {
        KeepChoice(kReducedMotionKey, choices.reducedMotion, !choices.reducedMotion);
    }
    if (choices.clearCounters != choices_.clearCounters) {
        KeepChoice(kClearCountersKey, choices.clearCounters, !choices.clearCounters);
    }
    if (choices.largeText != choices_.largeText) {
        KeepChoice(kLargeTextKey, choices.largeText, !choices.largeText);
    }
    choices_ = choices;
}

void PlayerSettings::KeepChoice(const char* key, const SaveStore::Value& value, bool atDefault) {
    if (!kept_) {
        return;
    }
    // A default is kept as the key's absence, in keptValues_ and in the store alike, so a later
    // run reads nothing for it.
    if (atDefault) {
        keptValues_.erase(key);
    } else {
        keptValues_[key] = value;
    }
    std::string problem;
    const bool done = atDefault ? store_.Remove(key, problem) : store_.Set(key, value, problem);
    // The failure is only reported; keptValues_ already holds the new state.
    if (!done) {
        util::ReportOnce("the settings were not saved: " + problem);
    }
}

bool PlayerSettings::ForgetChoices() {
    // Bindings, frame cap and full screen return to what RestoreDisplay recorded as configured,
    // and the snapshots follow, so Update keeps nothing for them afterwards.
    ResetKeyBindings();
    kFrameLimit = configuredFrameLimit_;
    frameLimit_ = kFrameLimit;
    fullScreen_ = configuredFullScreen_;
    keptFullScreen_.reset();
    for (int i = 0; i < kActionCount; ++i) {
        keys_[i] = KeysToText(static_cast<Action>(i));
    }
    // Resetting the snapshot too keeps KeepChoices from writing the defaults back.
    Choices() = PlayerChoices();
    choices_ = Choices();
    if (kept_) {
        keptValues_.erase(kFullScreenKey);
        keptValues_.erase(kFrameLimitKey);
        for (int i = 0; i < kActionCount; ++i) {
            keptValues_.erase(KeysKey(static_cast<Action>(i)));
        }
        std::string problem;
        // The && chain stops calling Remove after the first failure, so problem keeps that
        // failure's reason.
        bool removed =
            store_.Remove(kFullScreenKey, problem) && store_.Remove(kFrameLimitKey, problem);
        for (int i = 0; removed && i < kActionCount; ++i) {
            removed = store_.Remove(KeysKey(static_cast<Action>(i)), problem);
        }
        // The sound keys and the mute flag are not among those removed, so volumes and muting
        // survive a reset.
        for (const char* key : {kLanguageKey, kWindowSizeKey, kStartWaveKey, kReducedMotionKey,
                                kClearCountersKey, kLargeTextKey}) {
            keptValues_.erase(key);
            removed = removed && store_.Remove(key, problem);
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
    // Each snapshot takes what SetVolume or SetEffectsVolume returns for the kept number, not the
    // number itself.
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

void PlayerSettings::AnswerMuteKey() {
    // Answers at most once between Updates, so one release of the mute key toggles muting once
    // even if this is called again before Update.
    if (muteKeyAnswered_) {
        return;
    }
    muteKeyAnswered_ = true;
    if (InputManager::GetInstance().IsActionReleased(Action::Mute)) {
        SetAllMuted(!IsAllMuted());
    }
}

void PlayerSettings::Update(bool fullScreen) {
    AnswerMuteKey();
    muteKeyAnswered_ = false;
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
    KeepChoices();
    const float music = MusicPlayer::GetInstance().GetVolume();
    if (music != musicVolume_) {
        musicVolume_ = music;
        Keep(kMusicVolumeKey, static_cast<double>(music));
        // musicLevel_ keeps the last volume above zero: going from 60 to 0 keeps 0 as the volume
        // and leaves the level at 60.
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
    // keptValues_ takes the value even when Set fails, so the refill still puts it back.
    keptValues_[key] = value;
    std::string problem;
    if (!store_.Set(key, value, problem)) {
        util::ReportOnce("the settings were not saved: " + problem);
    }
}
