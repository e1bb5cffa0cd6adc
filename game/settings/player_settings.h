// The player's sound and window choices, kept between runs in the saved-data
// store of the resource folder (engine/save/save_store.h), under reserved keys
// (game/records.h) that scripts may read with Game.Load but not write:
//   "zarvok.musicVolume"  the music volume, 0 when the music is switched off
//   "zarvok.musicLevel"   the last music volume above 0, for switching it on
//   "zarvok.soundVolume"  the sound effects' volume
//   "zarvok.muted"        whether M muted all sound
//   "zarvok.fullScreen"   whether the game was in full screen (F11, Options)
//   "zarvok.frameLimit"   the frame cap chosen on the Options screen
//   "zarvok.keys.<action>" the keys bound to an action ("up", "start", ...;
//                         engine/input/key_bindings.h), as key names
//                         ("W Up"), when the player changed them
//   "zarvok.language"     "zh" or "en" when the player chose one
//   "zarvok.windowSize"   "1.5x", "2x" or "largest" when not as configured
//   "zarvok.startWave"    the wave practice rounds start at, above 1
//   "zarvok.reducedMotion", "zarvok.clearCounters", "zarvok.largeText"
//                         true when the player switched them on
// (game/settings/player_choices.h); a choice at its default is not kept.
#ifndef ZARVOK_GAME_PLAYER_SETTINGS_H
#define ZARVOK_GAME_PLAYER_SETTINGS_H

#include <optional>
#include <string>

#include "engine/input/key_bindings.h"
#include "engine/save/save_store.h"
#include "game/settings/player_choices.h"

class PlayerSettings {
public:
    // Puts every kept choice back when a write finds the saved data deleted
    // while the game runs (SaveStore::SetRefill), until destroyed.
    explicit PlayerSettings(SaveStore& store);
    ~PlayerSettings();
    PlayerSettings(const PlayerSettings&) = delete;
    PlayerSettings& operator=(const PlayerSettings&) = delete;

    // Applies the kept volumes and mute. Called before the resource script,
    // so its interface shows them (and a script that sets a volume itself
    // has the last word). A kept value of the wrong kind is told on standard
    // error and left out.
    void RestoreSound();
    // Full screen (true) or the window (false) as the game was last left,
    // when that was kept. It wins over kFullscreen, which decides only
    // until the player has switched with F11.
    std::optional<bool> KeptFullScreen() const { return keptFullScreen_; }
    // The window mode the game starts in, taken as the kept one without
    // writing it: only a switch the player makes is kept.
    void StartedFullScreen(bool fullScreen) { fullScreen_ = fullScreen; }

    // Applies the kept frame cap, keys and choices (a kept language wins
    // over kLanguage) and settles the window mode (kFullscreen, kFrameLimit)
    // before the window opens. A kept choice wins
    // over the configuration; when the player's own configuration script
    // (`playerConfig`) set the value it overrides, the message names it (for
    // the start-up notice). `fullScreenByPlayer` and `frameLimitByPlayer`
    // say whether that script changed the value. The configuration's values
    // are remembered for ForgetChoices.
    void RestoreDisplay(const std::string& playerConfig, bool fullScreenByPlayer,
                        bool frameLimitByPlayer);

    // A released mute key (M by default) mutes or unmutes all sound, once a
    // frame: the game calls it before the frame's handlers run, so they see
    // the mute the key brought.
    void AnswerMuteKey();
    // One frame, before the frame's keys are cleared: the mute key, when
    // AnswerMuteKey did not answer it yet; then every choice that changed
    // (by a key, the Options screen or a script) is written (nothing without
    // a saved-data file).
    void Update(bool fullScreen);

    // The Options screen's way back: the keys and the choices return to their
    // defaults, the frame cap to the configuration's, and the kept window
    // mode, frame cap, keys and choices are forgotten; the language is the
    // caller's to put back in use. Returns the configuration's window mode, which
    // the caller switches the window to.
    bool ForgetChoices();

    // All sound, music and effects, silenced or back; the volumes stay.
    void SetMuted(bool muted);
    bool IsMuted() const { return muted_; }

private:
    void Keep(const char* key, const SaveStore::Value& value);
    // Keeps `value` under `key`, or forgets the key when `atDefault`.
    void KeepChoice(const char* key, const SaveStore::Value& value, bool atDefault);
    void RestoreChoices();
    void KeepChoices();

    SaveStore& store_;
    bool kept_;
    bool muted_ = false;
    // The mute key of this frame was answered.
    bool muteKeyAnswered_ = false;
    bool fullScreen_ = false;
    std::optional<bool> keptFullScreen_;
    bool configuredFullScreen_ = false;
    int configuredFrameLimit_ = 0;
    int frameLimit_ = 0;
    std::string keys_[kActionCount];
    PlayerChoices choices_;
    // Every choice kept in the store, as this run last knew it.
    SaveStore::Map keptValues_;
    // What the store holds now, to write only what changed.
    float musicVolume_;
    float musicLevel_;
    float soundVolume_;
};

#endif  // ZARVOK_GAME_PLAYER_SETTINGS_H
