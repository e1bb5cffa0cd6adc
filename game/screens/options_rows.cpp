/*
 * Maps each Options row to its label, its shown value and its changes. It acts on the music and
 * sound managers, the mute switch, the frame limit, the player's choices and an optional installed
 * host. kRowWords, IsKeyRow and ActionOfRow all rely on the enum's order: the key rows run from
 * KeyUp to KeyMute in the Action enum's order. ChangeOptionsRow answers Left and Right and hands
 * two-way rows to SwitchOptionsRow. SwitchOptionsRow in turn sends stepped rows back to
 * ChangeOptionsRow with +1.
 */
#include "game/screens/options_rows.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/music_player.h"
#include "engine/audio/mute.h"
#include "engine/audio/sound_mgr.h"
#include "game/settings/config.h"
#include "game/settings/player_choices.h"

namespace {

// The game word naming each row, in the rows' order.
constexpr GameWord kRowWords[kOptionsRowCount] = {
    GameWord::OptionsMusicVolume,   GameWord::OptionsEffectsVolume, GameWord::OptionsMuteAll,
    GameWord::OptionsDisplay,       GameWord::OptionsWindowSize,    GameWord::OptionsFrameCap,
    GameWord::OptionsLanguage,      GameWord::OptionsLargeText,     GameWord::OptionsReducedMotion,
    GameWord::OptionsClearCounters, GameWord::OptionsStartWave,     GameWord::OptionsKeyUp,
    GameWord::OptionsKeyDown,       GameWord::OptionsKeyLeft,       GameWord::OptionsKeyRight,
    GameWord::OptionsKeyStart,      GameWord::OptionsKeyPause,      GameWord::OptionsKeyMute,
    GameWord::OptionsDefaults,      GameWord::OptionsBack,
};
// The values' words of the window sizes and of the language choices, in
// their enums' order.
constexpr GameWord kSizeWords[kWindowSizeCount] = {
    GameWord::OptionsSizeConfigured, GameWord::OptionsSizeOneAndHalf, GameWord::OptionsSizeTwice,
    GameWord::OptionsSizeLargest};
constexpr GameWord kLanguageWords[kLanguageChoiceCount] = {
    GameWord::OptionsAsLocale, GameWord::OptionsChinese, GameWord::OptionsEnglish};

// The characters of `word` in the language in use.
sf::String Words(GameWord word) {
    return GameText(word).getString();
}

// `word` as a row's value, with `number` where its "{}" stands.
OptionsValue Shown(GameWord word, const std::string& number = std::string()) {
    // An empty number means the word is shown whole; any non-empty number, "0" included, is put
    // where the word's "{}" stands.
    return {number.empty() ? Words(word) : WithNumber(Words(word), number), word};
}

// toUtf8 yields bytes of sf::Uint8, copied one for one into a std::string.
std::string Utf8(const sf::String& text) {
    const auto bytes = text.toUtf8();
    return std::string(bytes.begin(), bytes.end());
}

// Set only through InstallOptionsHost; every use below checks it for nullptr first.
OptionsHost* gHost = nullptr;

// Volumes show in tenths, rounded to nearest: 45 gives lround(4.5) = 5, and 44 gives 4.
int Tenths(float volume) {
    return static_cast<int>(std::lround(volume / 10.0f));
}

float StepVolume(float volume, int step) {
    // Snaps to a multiple of ten while stepping: 47 with +1 becomes tenths 5, then 6, then 60. The
    // result is clamped to 0..100, so a step past either end keeps that end.
    return static_cast<float>(std::clamp(Tenths(volume) + step, 0, 10) * 10);
}

// The cap after (step +1) or before (-1) `current` in the offered caps, "off"
// last.
int StepFrameCap(int current, int step) {
    const std::vector<int>& caps = OfferedFrameCaps();
    // Off (0) ranks above every number.
    const auto rank = [](int cap) { return cap == 0 ? 1 << 30 : cap; };
    // A cap not in the list steps to the nearest offered one on that side: 90 with +1 gives 120,
    // and with -1 gives 60. At the ends it stays: off with +1 returns caps.back(), which is off,
    // and 30 with -1 returns caps.front(), 30.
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
    // Adding count - 1 steps back without going negative: with count 3, choice 0 and step -1 gives
    // (0 + 2) % 3 = 2. Any negative step moves one back, and any other step, 0 included, moves one
    // forward.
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

// The previous host is returned so a caller can put it back.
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
    // The offset from KeyUp: KeyUp gives action 0 and KeyMute gives 6; it is only meaningful for
    // rows that IsKeyRow accepts.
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
    // Built once, at the first call; the numbers ascend with 0 (off) last, the order that
    // StepFrameCap's rank expects.
    static const std::vector<int> caps = {30, 60, 120, 144, 0};
    return caps;
}

GameWord OptionsRowLabelWord(OptionsRow row) {
    // Indexed by the enum's value, so kRowWords must hold one word per row, in the enum's order.
    return kRowWords[static_cast<int>(row)];
}

std::string OptionsRowLabel(OptionsRow row) {
    return Utf8(Words(OptionsRowLabelWord(row)));
}

OptionsValue OptionsRowShown(OptionsRow row) {
    const PlayerChoices& choices = Choices();
    const auto onOff = [](bool on) {
        return Shown(on ? GameWord::OptionsOn : GameWord::OptionsOff);
    };
    switch (row) {
        case OptionsRow::MusicVolume:
            return Shown(GameWord::OptionsTenths,
                         std::to_string(Tenths(MusicPlayer::GetInstance().GetVolume())));
        case OptionsRow::EffectsVolume:
            return Shown(GameWord::OptionsTenths,
                         std::to_string(Tenths(SoundManager::GetInstance().GetEffectsVolume())));
        case OptionsRow::Mute:
            return onOff(IsAllMuted());
        case OptionsRow::Display:
            // Without a host, the display row always reads as a window.
            return Shown(gHost != nullptr && gHost->IsFullScreen() ? GameWord::OptionsFullScreen
                                                                   : GameWord::OptionsWindow);
        case OptionsRow::WindowSize:
            return Shown(kSizeWords[static_cast<int>(choices.windowSize)]);
        case OptionsRow::FrameCap:
            // Shows the frame limit in force, which need not be one of the offered caps.
            return kFrameLimit == 0
                       ? Shown(GameWord::OptionsFrameCapOff)
                       : Shown(GameWord::OptionsPerSecond, std::to_string(kFrameLimit));
        case OptionsRow::Language:
            return Shown(kLanguageWords[static_cast<int>(choices.language)]);
        case OptionsRow::LargeText:
            return onOff(choices.largeText);
        case OptionsRow::ReducedMotion:
            return onOff(choices.reducedMotion);
        case OptionsRow::ClearCounters:
            return onOff(choices.clearCounters);
        case OptionsRow::StartWave:
            // Any wave at or below the first shows as the first wave; a later one shows as a
            // practice wave with its number.
            return choices.startWave <= kFirstStartWave
                       ? Shown(GameWord::OptionsFirstWave, std::to_string(kFirstStartWave))
                       : Shown(GameWord::OptionsPracticeWave, std::to_string(choices.startWave));
        case OptionsRow::Defaults:
            return Shown(GameWord::OptionsDefaultsNote);
        case OptionsRow::Back:
            return {};
        default:
            break;
    }
    // Only the key rows get here: their value is the text of the action's bound keys, with no
    // word, so the screen draws it in the built-in look.
    return {sf::String(KeysText(ActionOfRow(row))), std::nullopt};
}

void ChangeOptionsRow(OptionsRow row, int step) {
    PlayerChoices& choices = Choices();
    switch (row) {
        case OptionsRow::MusicVolume: {
            MusicPlayer& music = MusicPlayer::GetInstance();
            // The managers hold the volume; OptionsRowShown reads it back from them.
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
            // Left and Right clamp to the wave range, while Return in SwitchOptionsRow wraps round
            // it.
            choices.startWave =
                std::clamp(choices.startWave + step, kFirstStartWave, kLastStartWave);
            break;
        case OptionsRow::Mute:
        case OptionsRow::Display:
        case OptionsRow::LargeText:
        case OptionsRow::ReducedMotion:
        case OptionsRow::ClearCounters:
            // A two-way row switches on either direction. Defaults, Back and the key rows fall to
            // default and change nothing here.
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
            // Return steps these up once: the volumes stop at 100 and the frame cap at off, while
            // the window size and the language wrap.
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
                // With a host, ForgetChoices does the reset and reports the configured window
                // mode; full screen is switched only when it differs, and then the window takes
                // the kept size.
                const bool fullScreen = gHost->ForgetChoices();
                if (fullScreen != gHost->IsFullScreen()) {
                    gHost->SetFullScreen(fullScreen);
                }
                gHost->ApplyWindowSize();
            } else {
                ResetKeyBindings();
                choices = PlayerChoices();
            }
            // `choices` refers to the kept choices, so after either reset it reads the reset
            // language, and the words follow it at once.
            UseLanguage(LanguageFor(choices.language));
            break;
        default:
            break;
    }
}
