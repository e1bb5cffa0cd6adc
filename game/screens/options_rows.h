// The rows of the Options screen: their order, what each shows, and how Left,
// Right and Return change it. The screen itself (game/screens/
// options_screen.h) lays them out and answers the keys, the pad and the mouse.
//
// Every word the screen draws is a game word (game/settings/game_texts.h): a
// resource script replaces or translates it under its key, and the words
// follow the language in use.
#ifndef ZARVOK_GAME_SCREENS_OPTIONS_ROWS_H
#define ZARVOK_GAME_SCREENS_OPTIONS_ROWS_H

#include <optional>
#include <string>
#include <vector>

#include <SFML/System/String.hpp>

#include "engine/input/key_bindings.h"
#include "game/settings/game_texts.h"

// What the screen changes beyond the engine's managers: the window and the
// kept choices. The game installs one (main); without one the display row
// shows the window and does not switch, the window size is only kept, and the
// way back resets the keys and the choices alone.
class OptionsHost {
public:
    virtual ~OptionsHost() = default;
    virtual bool IsFullScreen() const = 0;
    virtual void SetFullScreen(bool fullScreen) = 0;
    // Forgets the kept choices (game/settings/player_settings.h ForgetChoices) and
    // returns the configuration's window mode.
    virtual bool ForgetChoices() = 0;
    // The window size chosen (Choices().windowSize) changed: a window takes
    // it at once, full screen when it goes back to a window.
    virtual void ApplyWindowSize() {}
};

// `host` must outlive its use; nullptr removes it. Returns the one before.
OptionsHost* InstallOptionsHost(OptionsHost* host);
OptionsHost* CurrentOptionsHost();

// In the order shown: the sound, the display, the language and how the game
// shows the round, the practice round's wave; then, a little apart, the keys
// of each action; last the way back to the defaults and to the title screen.
enum class OptionsRow {
    MusicVolume,
    EffectsVolume,
    Mute,
    Display,
    WindowSize,
    FrameCap,
    Language,
    LargeText,
    ReducedMotion,
    ClearCounters,
    StartWave,
    KeyUp,
    KeyDown,
    KeyLeft,
    KeyRight,
    KeyStart,
    KeyPause,
    KeyMute,
    Defaults,
    Back,
};
constexpr int kOptionsRowCount = 20;

bool IsKeyRow(OptionsRow row);
// The action whose keys a key row shows.
Action ActionOfRow(OptionsRow row);
// A row of values in a line (volumes, frame caps, sizes, languages, waves):
// a click on the left half of its value lowers it, on the right half raises it.
bool IsSteppedRow(OptionsRow row);

// The game word that names `row` ("Music volume").
GameWord OptionsRowLabelWord(OptionsRow row);

// A row's value as drawn: its characters, and the game word whose look
// (font, size, style) they take, which holds the number or choice shown
// ("{} / 10", "on"). A key row's value is its keys, in the built-in font, and
// Back has none.
struct OptionsValue {
    sf::String text;
    std::optional<GameWord> word;
};
OptionsValue OptionsRowShown(OptionsRow row);

// The row's label as drawn ("Music volume"), in UTF-8.
std::string OptionsRowLabel(OptionsRow row);

// Left (-1) or Right (+1) on `row`: a number steps, a choice of two switches.
void ChangeOptionsRow(OptionsRow row, int step);
// Return (a click, a pad's first button) on `row` other than a key row and
// Back: a number steps up, a choice of two switches, Reset to defaults resets.
void SwitchOptionsRow(OptionsRow row);

// The frame caps offered, 0 for none ("off"), in the order Right steps
// through them.
const std::vector<int>& OfferedFrameCaps();

#endif  // ZARVOK_GAME_SCREENS_OPTIONS_ROWS_H
