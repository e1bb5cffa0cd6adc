#include "game/screens/options_rows.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/music_player.h"
#include "engine/audio/mute.h"
#include "engine/audio/sound_mgr.h"
#include "game/settings/config.h"
#include "game/settings/player_choices.h"

namespace {

// Every word the screen draws, in one place.
struct OptionsTexts {
    const char* title = "Options";
    const char* rows[kOptionsRowCount] = {
        "Music volume",  "Effects volume", "Mute all sound", "Display",           "Window size",
        "Frame cap",     "Language",       "Large text",     "Reduced motion",    "Clear counters",
        "Start at wave", "Move up",        "Move down",      "Move left",         "Move right",
        "Start a round", "Pause",          "Mute",           "Reset to defaults", "Back",
    };
    const char* on = "on";
    const char* off = "off";
    const char* window = "window";
    const char* fullScreen = "full screen";
    const char* noCap = "off";
    const char* perSecond = " a second";
    const char* tenths = " / 10";
    const char* sizes[kWindowSizeCount] = {"as configured", "1.5 times", "twice",
                                           "largest that fits"};
    const char* languages[kLanguageChoiceCount] = {"as the locale", "Chinese", "English"};
    const char* firstWave = "1 (a full round)";
    const char* practiceWave = " (practice, not recorded)";
    const char* pressKey = "press a key; Backspace keeps these";
    const char* defaults = "every choice but the sound";
    const char* hint =
        "Up and Down choose, Left and Right change, Return switches or changes a key; "
        "Backspace or O goes back";
};
const OptionsTexts kTexts;

OptionsHost* gHost = nullptr;

int Tenths(float volume) {
    return static_cast<int>(std::lround(volume / 10.0f));
}

float StepVolume(float volume, int step) {
    return static_cast<float>(std::clamp(Tenths(volume) + step, 0, 10) * 10);
}

// The cap after (step +1) or before (-1) `current` in the offered caps, "off"
// last.
int StepFrameCap(int current, int step) {
    const std::vector<int>& caps = OfferedFrameCaps();
    // Off (0) ranks above every number.
    const auto rank = [](int cap) { return cap == 0 ? 1 << 30 : cap; };
    if (step > 0) {
        for (const int cap : caps) {
            if (rank(cap) > rank(current)) {
                return cap;
            }
        }
        return caps.back();
    }
    for (auto it = caps.rbegin(); it != caps.rend(); ++it) {
        if (rank(*it) < rank(current)) {
            return *it;
        }
    }
    return caps.front();
}

// The next (step +1) or previous (-1) of `count` choices, round the list.
template <typename Choice>
Choice StepChoice(Choice choice, int step, int count) {
    return static_cast<Choice>((static_cast<int>(choice) + (step < 0 ? count - 1 : 1)) % count);
}

void SetLanguageChoice(LanguageChoice choice) {
    Choices().language = choice;
    UseLanguage(LanguageFor(choice));
}

void SetWindowSize(WindowSize size) {
    Choices().windowSize = size;
    if (gHost != nullptr) {
        gHost->ApplyWindowSize();
    }
}

}  // namespace

OptionsHost* InstallOptionsHost(OptionsHost* host) {
    OptionsHost* previous = gHost;
    gHost = host;
    return previous;
}

OptionsHost* CurrentOptionsHost() {
    return gHost;
}

bool IsKeyRow(OptionsRow row) {
    return row >= OptionsRow::KeyUp && row <= OptionsRow::KeyMute;
}

Action ActionOfRow(OptionsRow row) {
    return static_cast<Action>(static_cast<int>(row) - static_cast<int>(OptionsRow::KeyUp));
}

bool IsSteppedRow(OptionsRow row) {
    switch (row) {
        case OptionsRow::MusicVolume:
        case OptionsRow::EffectsVolume:
        case OptionsRow::WindowSize:
        case OptionsRow::FrameCap:
        case OptionsRow::Language:
        case OptionsRow::StartWave:
            return true;
        default:
            return false;
    }
}

const std::vector<int>& OfferedFrameCaps() {
    static const std::vector<int> caps = {30, 60, 120, 144, 0};
    return caps;
}

std::string OptionsTitle() {
    return kTexts.title;
}

std::string OptionsHint() {
    return kTexts.hint;
}

std::string OptionsPressKey() {
    return kTexts.pressKey;
}

std::string OptionsRowLabel(OptionsRow row) {
    return kTexts.rows[static_cast<int>(row)];
}

std::string OptionsRowValue(OptionsRow row) {
    const PlayerChoices& choices = Choices();
    const auto onOff = [](bool on) { return std::string(on ? kTexts.on : kTexts.off); };
    switch (row) {
        case OptionsRow::MusicVolume:
            return std::to_string(Tenths(MusicPlayer::GetInstance().GetVolume())) + kTexts.tenths;
        case OptionsRow::EffectsVolume:
            return std::to_string(Tenths(SoundManager::GetInstance().GetEffectsVolume())) +
                   kTexts.tenths;
        case OptionsRow::Mute:
            return onOff(IsAllMuted());
        case OptionsRow::Display:
            return gHost != nullptr && gHost->IsFullScreen() ? kTexts.fullScreen : kTexts.window;
        case OptionsRow::WindowSize:
            return kTexts.sizes[static_cast<int>(choices.windowSize)];
        case OptionsRow::FrameCap:
            return kFrameLimit == 0 ? std::string(kTexts.noCap)
                                    : std::to_string(kFrameLimit) + kTexts.perSecond;
        case OptionsRow::Language:
            return kTexts.languages[static_cast<int>(choices.language)];
        case OptionsRow::LargeText:
            return onOff(choices.largeText);
        case OptionsRow::ReducedMotion:
            return onOff(choices.reducedMotion);
        case OptionsRow::ClearCounters:
            return onOff(choices.clearCounters);
        case OptionsRow::StartWave:
            return choices.startWave <= kFirstStartWave
                       ? std::string(kTexts.firstWave)
                       : std::to_string(choices.startWave) + kTexts.practiceWave;
        case OptionsRow::Defaults:
            return kTexts.defaults;
        case OptionsRow::Back:
            return "";
        default:
            break;
    }
    return KeysText(ActionOfRow(row));
}

void ChangeOptionsRow(OptionsRow row, int step) {
    PlayerChoices& choices = Choices();
    switch (row) {
        case OptionsRow::MusicVolume: {
            MusicPlayer& music = MusicPlayer::GetInstance();
            music.SetVolume(StepVolume(music.GetVolume(), step));
            break;
        }
        case OptionsRow::EffectsVolume: {
            SoundManager& sounds = SoundManager::GetInstance();
            sounds.SetEffectsVolume(StepVolume(sounds.GetEffectsVolume(), step));
            break;
        }
        case OptionsRow::FrameCap:
            kFrameLimit = StepFrameCap(kFrameLimit, step);
            break;
        case OptionsRow::WindowSize:
            SetWindowSize(StepChoice(choices.windowSize, step, kWindowSizeCount));
            break;
        case OptionsRow::Language:
            SetLanguageChoice(StepChoice(choices.language, step, kLanguageChoiceCount));
            break;
        case OptionsRow::StartWave:
            choices.startWave =
                std::clamp(choices.startWave + step, kFirstStartWave, kLastStartWave);
            break;
        case OptionsRow::Mute:
        case OptionsRow::Display:
        case OptionsRow::LargeText:
        case OptionsRow::ReducedMotion:
        case OptionsRow::ClearCounters:
            SwitchOptionsRow(row);
            break;
        default:
            break;
    }
}

void SwitchOptionsRow(OptionsRow row) {
    PlayerChoices& choices = Choices();
    switch (row) {
        case OptionsRow::MusicVolume:
        case OptionsRow::EffectsVolume:
        case OptionsRow::FrameCap:
        case OptionsRow::WindowSize:
        case OptionsRow::Language:
            ChangeOptionsRow(row, 1);
            break;
        case OptionsRow::StartWave:
            // Round the waves, so Return alone reaches every one.
            choices.startWave =
                choices.startWave >= kLastStartWave ? kFirstStartWave : choices.startWave + 1;
            break;
        case OptionsRow::Mute:
            SetAllMuted(!IsAllMuted());
            break;
        case OptionsRow::Display:
            if (gHost != nullptr) {
                gHost->SetFullScreen(!gHost->IsFullScreen());
            }
            break;
        case OptionsRow::LargeText:
            choices.largeText = !choices.largeText;
            break;
        case OptionsRow::ReducedMotion:
            choices.reducedMotion = !choices.reducedMotion;
            break;
        case OptionsRow::ClearCounters:
            choices.clearCounters = !choices.clearCounters;
            break;
        case OptionsRow::Defaults:
            if (gHost != nullptr) {
                const bool fullScreen = gHost->ForgetChoices();
                if (fullScreen != gHost->IsFullScreen()) {
                    gHost->SetFullScreen(fullScreen);
                }
                gHost->ApplyWindowSize();
            } else {
                ResetKeyBindings();
                choices = PlayerChoices();
            }
            UseLanguage(LanguageFor(choices.language));
            break;
        default:
            break;
    }
}
