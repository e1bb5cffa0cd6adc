// The words the game draws itself, each a display text (StringManager) under
// a key of its own, so a resource script replaces or translates one with
// StringManager.AddString(key, text [, font [, size]]) before the game
// starts: the game then draws the script's characters in the script's font
// and size, in its own colour and place. A key no script filled draws the
// shipped text in the built-in font at the game's size, exactly as before.
//
// A text that shows a number holds "{}" where the number goes; without "{}"
// the number follows the text. The Scores screen's summary shows two numbers:
// each fills the next "{}" in turn.
#ifndef ZARVOK_GAME_GAME_TEXTS_H
#define ZARVOK_GAME_GAME_TEXTS_H

#include <cstdio>
#include <string>

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/System/String.hpp>

enum class GameWord {
    CounterTime,            // "Time : {}", along the top
    CounterBullets,         // "Bullets : {}"
    CounterPackets,         // "Packets : {}"
    ResultTime,             // "{}", the fail screen's time survived
    ResultBullets,          // "{}", its most bullets in flight
    ResultPackets,          // "{}", its packets collected
    NewBestTime,            // "New best time!" on the fail screen
    BestTime,               // "Best time: {} s" on the title screen
    Paused,                 // "Paused" over a paused round
    PausedHint,             // how to go on, under it
    NoticeHeading,          // the start-up notice's heading
    CounterPacketsOnField,  // "Packets on field : {}", with clear counters
    Practice,               // "Practice" on the fail screen of a practice round
    TopPlace,               // "Top 10: #{}" on the fail screen
    NewRecord,              // "New record!" beside the packets collected
    NotSaved,               // "Not saved: {}" (why) on the fail screen
    StartHint,              // "Press {} to start" (the start keys) on the title screen
    MoveHint,               // "... move with {}" (the movement keys) under it
    HintOr,                 // " or " between the last two keys a hint names
    HintPadStart,           // the pad's buttons that start a round
    HintPadMove,            // the pad's controls that move the player
    HintPadResume,          // the pad's button that ends a pause
    // The Options screen (game/screens/options_rows.h): its heading and hint,
    // each row's name, and the words of the rows' values.
    OptionsTitle,        // "Options"
    OptionsHint,         // how to use the list, at the bottom
    OptionsMusicVolume,  // the rows' names, in their order
    OptionsEffectsVolume,
    OptionsMuteAll,
    OptionsDisplay,
    OptionsWindowSize,
    OptionsFrameCap,
    OptionsLanguage,
    OptionsLargeText,
    OptionsReducedMotion,
    OptionsClearCounters,
    OptionsStartWave,
    OptionsKeyUp,
    OptionsKeyDown,
    OptionsKeyLeft,
    OptionsKeyRight,
    OptionsKeyStart,
    OptionsKeyPause,
    OptionsKeyMute,
    OptionsDefaults,
    OptionsBack,            // the last row's name
    OptionsOn,              // "on", a switch's value
    OptionsOff,             // "off"
    OptionsWindow,          // "window", the display's value
    OptionsFullScreen,      // "full screen"
    OptionsTenths,          // "{} / 10", a volume
    OptionsPerSecond,       // "{} a second", a frame cap
    OptionsFrameCapOff,     // "off", no frame cap
    OptionsSizeConfigured,  // the window sizes
    OptionsSizeOneAndHalf,
    OptionsSizeTwice,
    OptionsSizeLargest,
    OptionsAsLocale,  // the language choices
    OptionsChinese,
    OptionsEnglish,
    OptionsFirstWave,     // "{} (a full round)", the first wave
    OptionsPracticeWave,  // "{} (practice, not recorded)", a later one
    OptionsDefaultsNote,  // what the reset row resets
    OptionsPressKey,      // a key row waiting for its key
    // The Scores screen (game/screens/scores_screen.h) and its button.
    ScoresHeading,  // "Scores"
    ScoresPlace,    // the columns' headings: "#"
    ScoresTime,     // "Time"
    ScoresPackets,  // "Packets"
    ScoresBullets,  // "Most bullets"
    ScoresDate,     // "Date"
    ScoresSeconds,  // "{} s", a round's time in the table
    ScoresEmpty,    // "No rounds yet"
    ScoresSummary,  // the rounds played and the most packets, two "{}"
    ScoresHint,     // how to go on, at the bottom
    ScoresButton,   // "Scores (H)", the title screen's button
    Cleared,        // "Cleared!", the fail screen's heading after a cleared round
    Score,          // "Score": the Scores screen's column and the fail screen's
                    // "Score: {}" once a mod keeps a score (Game.SetScore)
};

// Every word, for lists and tests.
constexpr GameWord kGameWords[] = {
    GameWord::CounterTime,
    GameWord::CounterBullets,
    GameWord::CounterPackets,
    GameWord::ResultTime,
    GameWord::ResultBullets,
    GameWord::ResultPackets,
    GameWord::NewBestTime,
    GameWord::BestTime,
    GameWord::Paused,
    GameWord::PausedHint,
    GameWord::NoticeHeading,
    GameWord::CounterPacketsOnField,
    GameWord::Practice,
    GameWord::TopPlace,
    GameWord::NewRecord,
    GameWord::NotSaved,
    GameWord::StartHint,
    GameWord::MoveHint,
    GameWord::HintOr,
    GameWord::HintPadStart,
    GameWord::HintPadMove,
    GameWord::HintPadResume,
    GameWord::OptionsTitle,
    GameWord::OptionsHint,
    GameWord::OptionsMusicVolume,
    GameWord::OptionsEffectsVolume,
    GameWord::OptionsMuteAll,
    GameWord::OptionsDisplay,
    GameWord::OptionsWindowSize,
    GameWord::OptionsFrameCap,
    GameWord::OptionsLanguage,
    GameWord::OptionsLargeText,
    GameWord::OptionsReducedMotion,
    GameWord::OptionsClearCounters,
    GameWord::OptionsStartWave,
    GameWord::OptionsKeyUp,
    GameWord::OptionsKeyDown,
    GameWord::OptionsKeyLeft,
    GameWord::OptionsKeyRight,
    GameWord::OptionsKeyStart,
    GameWord::OptionsKeyPause,
    GameWord::OptionsKeyMute,
    GameWord::OptionsDefaults,
    GameWord::OptionsBack,
    GameWord::OptionsOn,
    GameWord::OptionsOff,
    GameWord::OptionsWindow,
    GameWord::OptionsFullScreen,
    GameWord::OptionsTenths,
    GameWord::OptionsPerSecond,
    GameWord::OptionsFrameCapOff,
    GameWord::OptionsSizeConfigured,
    GameWord::OptionsSizeOneAndHalf,
    GameWord::OptionsSizeTwice,
    GameWord::OptionsSizeLargest,
    GameWord::OptionsAsLocale,
    GameWord::OptionsChinese,
    GameWord::OptionsEnglish,
    GameWord::OptionsFirstWave,
    GameWord::OptionsPracticeWave,
    GameWord::OptionsDefaultsNote,
    GameWord::OptionsPressKey,
    GameWord::ScoresHeading,
    GameWord::ScoresPlace,
    GameWord::ScoresTime,
    GameWord::ScoresPackets,
    GameWord::ScoresBullets,
    GameWord::ScoresDate,
    GameWord::ScoresSeconds,
    GameWord::ScoresEmpty,
    GameWord::ScoresSummary,
    GameWord::ScoresHint,
    GameWord::ScoresButton,
    GameWord::Cleared,
    GameWord::Score,
};

// "zarvok.counterTime", ...: the display-text key of `word`.
const char* GameTextKey(GameWord word);
// The shipped text of `word` and the size the game draws it at.
const char* GameTextDefault(GameWord word);
unsigned int GameTextSize(GameWord word);

// A white text in the built-in font at `size` pixels, at `position`: how the
// game's own words are drawn unless a resource script gives them a font.
sf::Text MakeHudText(unsigned int size, sf::Vector2f position = sf::Vector2f(0.0f, 0.0f));

// The text the game draws for `word`: the one a script added under its key
// (characters, font, size, style), else the shipped one in the built-in font;
// white, at the origin. While the player's language is Chinese, chosen on
// the Options screen or by the locale, a text a script added under the key
// followed by ".zh" comes first (the shipped resource script adds them all),
// so the words follow the language; with no language chosen they stay as
// they always were. Screens read it when they are made and again when the
// language changes (LanguageSerial, game/settings/language_choice.h).
sf::Text GameText(GameWord word);

// Adds the shipped text under each key no script filled, so scripts may show
// the game's words by key too (the game calls it after the resource script).
void AddGameTextDefaults();

// `caption` with `number` where "{}" stands, or after it.
sf::String WithNumber(const sf::String& caption, const std::string& number);
// `caption` with `text` (any characters) where "{}" stands, or after it.
sf::String WithText(const sf::String& caption, const sf::String& text);

// A word with a number in it, kept as the caption and the text drawn. The
// text's characters change only when the number printed does, and the
// graphics library lays out its glyphs again only then.
class NumberText {
public:
    NumberText() = default;
    NumberText(GameWord word, sf::Vector2f position);

    // Prints `value` with the printf `format` where the caption takes it.
    template <typename T>
    void Set(const char* format, T value) {
        char number[64];
        std::snprintf(number, sizeof number, format, value);
        Show(number);
    }
    template <typename T>
    void Draw(const char* format, T value, sf::RenderTarget& target) {
        Set(format, value);
        target.draw(text_);
    }

    sf::Text& Text() { return text_; }
    const sf::Text& Text() const { return text_; }

private:
    void Show(const char* number);

    sf::String caption_;
    std::string shown_;
    bool set_ = false;
    sf::Text text_;
};

#endif  // ZARVOK_GAME_GAME_TEXTS_H
