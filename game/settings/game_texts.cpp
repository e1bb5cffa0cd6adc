/*
 * Holds one row per game word (its display-text key, shipped UTF-8 text and pixel size) and turns
 * a word into the sf::Text the game draws. GameText picks, in turn, a script's ".zh" text when
 * Chinese is wanted, a script's text under the plain key, or the shipped text in the built-in
 * font. Script texts are reset to the origin and white, so callers place them afterwards. WithText
 * fills a caption's "{}", and NumberText keeps a caption and redraws its text only when the
 * printed number changes.
 */
#include "game/settings/game_texts.h"

#include "engine/resources/default_font.h"
#include "engine/resources/string_mgr.h"
#include "game/settings/config.h"
#include "game/settings/language.h"
#include "game/settings/language_choice.h"
#include "game/settings/player_choices.h"

namespace {

// One row of the table; `size` is the character size in pixels used for the shipped text and for
// the default AddGameTextDefaults adds.
struct Entry {
    GameWord word;
    const char* key;
    const char* text;
    unsigned int size;
};

// The game's words, their keys, shipped texts and sizes (pixels).
constexpr Entry kEntries[] = {
    {GameWord::CounterTime, "zarvok.counterTime", "Time : {}", 15},
    {GameWord::CounterBullets, "zarvok.counterBullets", "Bullets : {}", 15},
    {GameWord::CounterPackets, "zarvok.counterPackets", "Packets : {}", 15},
    {GameWord::ResultTime, "zarvok.resultTime", "{}", 19},
    {GameWord::ResultBullets, "zarvok.resultBullets", "{}", 19},
    {GameWord::ResultPackets, "zarvok.resultPackets", "{}", 19},
    {GameWord::NewBestTime, "zarvok.newBestTime", "New best time!", 15},
    {GameWord::BestTime, "zarvok.bestTime", "Best time: {} s", 15},
    {GameWord::Paused, "zarvok.paused", "Paused", 32},
    {GameWord::PausedHint, "zarvok.pausedHint", "Press {} to go on - ESCAPE quits", 15},
    {GameWord::NoticeHeading, "zarvok.noticeHeading", "Zarvok started with problems:", 13},
    {GameWord::CounterPacketsOnField, "zarvok.counterPacketsOnField", "Packets on field : {}", 15},
    {GameWord::Practice, "zarvok.practice", "Practice", 15},
    {GameWord::TopPlace, "zarvok.topPlace", "Top 10: #{}", 14},
    {GameWord::NewRecord, "zarvok.newRecord", "New record!", 14},
    {GameWord::NotSaved, "zarvok.notSaved", "Not saved: {}", 14},
    {GameWord::StartHint, "zarvok.startHint", "Press {} to start", 24},
    {GameWord::MoveHint, "zarvok.moveHint",
     "Dodge the bullets, collect the packets  -  move with {}", 14},
    {GameWord::HintOr, "zarvok.hintOr", " or ", 14},
    {GameWord::HintPadStart, "zarvok.hintPadStart", "A or START", 14},
    {GameWord::HintPadMove, "zarvok.hintPadMove", "the left stick or the directional pad", 14},
    {GameWord::HintPadResume, "zarvok.hintPadResume", "START", 14},
    {GameWord::OptionsTitle, "zarvok.optionsTitle", "Options", 28},
    {GameWord::OptionsHint, "zarvok.optionsHint",
     "Up and Down choose, Left and Right change, Return switches or changes a key; Backspace or O "
     "goes back",
     12},
    {GameWord::OptionsMusicVolume, "zarvok.optionsMusicVolume", "Music volume", 16},
    {GameWord::OptionsEffectsVolume, "zarvok.optionsEffectsVolume", "Effects volume", 16},
    {GameWord::OptionsMuteAll, "zarvok.optionsMuteAll", "Mute all sound", 16},
    {GameWord::OptionsDisplay, "zarvok.optionsDisplay", "Display", 16},
    {GameWord::OptionsWindowSize, "zarvok.optionsWindowSize", "Window size", 16},
    {GameWord::OptionsFrameCap, "zarvok.optionsFrameCap", "Frame cap", 16},
    {GameWord::OptionsLanguage, "zarvok.optionsLanguage", "Language", 16},
    {GameWord::OptionsLargeText, "zarvok.optionsLargeText", "Large text", 16},
    {GameWord::OptionsReducedMotion, "zarvok.optionsReducedMotion", "Reduced motion", 16},
    {GameWord::OptionsClearCounters, "zarvok.optionsClearCounters", "Clear counters", 16},
    {GameWord::OptionsStartWave, "zarvok.optionsStartWave", "Start at wave", 16},
    {GameWord::OptionsKeyUp, "zarvok.optionsKeyUp", "Move up", 16},
    {GameWord::OptionsKeyDown, "zarvok.optionsKeyDown", "Move down", 16},
    {GameWord::OptionsKeyLeft, "zarvok.optionsKeyLeft", "Move left", 16},
    {GameWord::OptionsKeyRight, "zarvok.optionsKeyRight", "Move right", 16},
    {GameWord::OptionsKeyStart, "zarvok.optionsKeyStart", "Start a round", 16},
    {GameWord::OptionsKeyPause, "zarvok.optionsKeyPause", "Pause", 16},
    {GameWord::OptionsKeyMute, "zarvok.optionsKeyMute", "Mute", 16},
    {GameWord::OptionsDefaults, "zarvok.optionsDefaults", "Reset to defaults", 16},
    {GameWord::OptionsBack, "zarvok.optionsBack", "Back", 16},
    {GameWord::OptionsOn, "zarvok.optionsOn", "on", 16},
    {GameWord::OptionsOff, "zarvok.optionsOff", "off", 16},
    {GameWord::OptionsWindow, "zarvok.optionsWindow", "window", 16},
    {GameWord::OptionsFullScreen, "zarvok.optionsFullScreen", "full screen", 16},
    {GameWord::OptionsTenths, "zarvok.optionsTenths", "{} / 10", 16},
    {GameWord::OptionsPerSecond, "zarvok.optionsPerSecond", "{} a second", 16},
    {GameWord::OptionsFrameCapOff, "zarvok.optionsFrameCapOff", "off", 16},
    {GameWord::OptionsSizeConfigured, "zarvok.optionsSizeConfigured", "as configured", 16},
    {GameWord::OptionsSizeOneAndHalf, "zarvok.optionsSizeOneAndHalf", "1.5 times", 16},
    {GameWord::OptionsSizeTwice, "zarvok.optionsSizeTwice", "twice", 16},
    {GameWord::OptionsSizeLargest, "zarvok.optionsSizeLargest", "largest that fits", 16},
    {GameWord::OptionsAsLocale, "zarvok.optionsAsLocale", "as the locale", 16},
    {GameWord::OptionsChinese, "zarvok.optionsChinese", "Chinese", 16},
    {GameWord::OptionsEnglish, "zarvok.optionsEnglish", "English", 16},
    {GameWord::OptionsFirstWave, "zarvok.optionsFirstWave", "{} (a full round)", 16},
    {GameWord::OptionsPracticeWave, "zarvok.optionsPracticeWave", "{} (practice, not recorded)",
     16},
    {GameWord::OptionsDefaultsNote, "zarvok.optionsDefaultsNote", "every choice but the sound", 16},
    {GameWord::OptionsPressKey, "zarvok.optionsPressKey", "press a key; Backspace keeps these", 16},
    {GameWord::ScoresHeading, "zarvok.scoresHeading", "Scores", 26},
    {GameWord::ScoresPlace, "zarvok.scoresPlace", "#", 14},
    {GameWord::ScoresTime, "zarvok.scoresTime", "Time", 14},
    {GameWord::ScoresPackets, "zarvok.scoresPackets", "Packets", 14},
    {GameWord::ScoresBullets, "zarvok.scoresBullets", "Most bullets", 14},
    {GameWord::ScoresDate, "zarvok.scoresDate", "Date", 14},
    {GameWord::ScoresSeconds, "zarvok.scoresSeconds", "{} s", 16},
    {GameWord::ScoresEmpty, "zarvok.scoresEmpty", "No rounds yet", 16},
    {GameWord::ScoresSummary, "zarvok.scoresSummary", "Rounds played: {}      Most packets: {}",
     16},
    {GameWord::ScoresHint, "zarvok.scoresHint",
     "H or Backspace: back     Space or Return: play     Escape: quit", 13},
    {GameWord::ScoresButton, "zarvok.scoresButton", "Scores (H)", 14},
    {GameWord::Cleared, "zarvok.cleared", "Cleared!", 32},
    {GameWord::Score, "zarvok.score", "Score", 14},
};

// A linear search of the table; a word with no row gets the first row (CounterTime's key, text and
// size).
const Entry& EntryOf(GameWord word) {
    for (const Entry& entry : kEntries) {
        if (entry.word == word) {
            return entry;
        }
    }
    return kEntries[0];
}

// The shipped texts are UTF-8.
sf::String ShippedString(const Entry& entry) {
    // The text is copied into a std::string only to get begin and end iterators for
    // sf::String::fromUtf8.
    const std::string text = entry.text;
    return sf::String::fromUtf8(text.begin(), text.end());
}

sf::Text ShippedText(const Entry& entry) {
    sf::Text text = MakeHudText(entry.size);
    text.setString(ShippedString(entry));
    return text;
}

// The player's language is Chinese, chosen in the game or by the locale
// (with none chosen the game's words are the ones it always drew).
bool ChineseWordsWanted() {
    // kLanguage must hold "zh" and, besides, the player chose Chinese or the locale gives "zh";
    // with kLanguage "en" this is always false, whatever the choice.
    return kLanguage == "zh" &&
           (Choices().language == LanguageChoice::Chinese || LanguageOfEnvironment() == "zh");
}

// A script's text as the game draws it: in its place and colour.
sf::Text Placed(sf::Text text) {
    // Position and origin go back to zero and the fill to white, whatever the script's text held,
    // so every screen places the text itself as it does the shipped one.
    text.setPosition(0.0f, 0.0f);
    text.setOrigin(0.0f, 0.0f);
    text.setFillColor(sf::Color::White);
    return text;
}

}  // namespace

// The style is set to Regular explicitly, so a text made here never carries bold or italic.
sf::Text MakeHudText(unsigned int size, sf::Vector2f position) {
    sf::Text text;
    text.setFont(GetDefaultFont());
    text.setFillColor(sf::Color::White);
    text.setStyle(sf::Text::Regular);
    text.setCharacterSize(size);
    text.setPosition(position);
    return text;
}

const char* GameTextKey(GameWord word) {
    return EntryOf(word).key;
}

const char* GameTextDefault(GameWord word) {
    return EntryOf(word).text;
}

unsigned int GameTextSize(GameWord word) {
    return EntryOf(word).size;
}

// The ".zh" key is tried only when Chinese is wanted and only when a script added it; otherwise
// the plain key is used.
sf::Text GameText(GameWord word) {
    const Entry& entry = EntryOf(word);
    StringManager& strings = StringManager::GetInstance();
    if (ChineseWordsWanted()) {
        const std::string chinese = std::string(entry.key) + ".zh";
        if (strings.HasString(chinese)) {
            return Placed(strings.GetString(chinese));
        }
    }
    // With nothing under the key, the shipped text is drawn at the table's size; it is already
    // white at the origin, so it skips Placed.
    if (!strings.HasString(entry.key)) {
        return ShippedText(entry);
    }
    // The game gives the place and the colour.
    return Placed(strings.GetString(entry.key));
}

void AddGameTextDefaults() {
    StringManager& strings = StringManager::GetInstance();
    for (const Entry& entry : kEntries) {
        // A key a script already filled keeps the script's text; only empty keys get the shipped
        // text, converted from UTF-8 to a wide string, in the built-in font and at the table's
        // size.
        if (!strings.HasString(entry.key)) {
            strings.AddString(entry.key, ShippedString(entry).toWideString(), GetDefaultFont(),
                              static_cast<float>(entry.size));
        }
    }
}

// The number's characters are taken as they are, so a digit string is passed through unchanged.
sf::String WithNumber(const sf::String& caption, const std::string& number) {
    return WithText(caption, sf::String(number));
}

sf::String WithText(const sf::String& caption, const sf::String& text) {
    // Only the first "{}" is replaced: "Best time: {} s" with "12.3" gives "Best time: 12.3 s". A
    // caption with two slots, like the Scores summary, is filled by calling this twice, each call
    // taking the next remaining "{}".
    const std::size_t slot = caption.find("{}");
    if (slot == sf::String::InvalidPos) {
        // Without a slot the text is appended with no space: "Score" and "5" give "Score5".
        return caption + text;
    }
    sf::String shown = caption;
    shown.replace(slot, 2, text);
    return shown;
}

// GameText is called twice, once for the caption kept as a template and once for the drawn text.
// The position is set after GameText because Placed resets it to the origin.
NumberText::NumberText(GameWord word, sf::Vector2f position)
    : caption_(GameText(word).getString()), text_(GameText(word)) {
    text_.setPosition(position);
}

void NumberText::Show(const char* number) {
    // `set_` makes the first call always lay out the text, even when `number` is "" and so equals
    // the empty `shown_`; after that an unchanged number returns at once.
    if (set_ && shown_ == number) {
        return;
    }
    set_ = true;
    shown_ = number;
    // Each new number fills the stored caption, not the text last shown, so the "{}" slot is still
    // there to be filled.
    text_.setString(WithNumber(caption_, shown_));
}
