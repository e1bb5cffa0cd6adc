// The language in use while the game runs: the one the configuration or the
// locale chose (game/settings/language.h), or the player's choice on the
// Options screen, switched at once.
#ifndef ZARVOK_GAME_SETTINGS_LANGUAGE_CHOICE_H
#define ZARVOK_GAME_SETTINGS_LANGUAGE_CHOICE_H

#include <string>

// The event scripts hear (Game.On) after the player chose another language:
//   "language"  (the language now in use, "zh" or "en")
// Declared with the game's other events (game/screens/script_events.h).
extern const char* const kLanguageEvent;

// The player's choice on the Options screen: the language the configuration
// or the locale chose, or one of the two shipped.
enum class LanguageChoice { Configured, Chinese, English };
constexpr int kLanguageChoiceCount = 3;

// Remembers the language in use (kLanguage) as the one the configuration
// chose, for LanguageChoice::Configured. The game calls it once the
// configuration scripts have run.
void NoteConfiguredLanguage();
// The language the configuration or the locale chose ("zh" or "en").
const std::string& ConfiguredLanguage();
// "zh" or "en" for `choice`.
std::string LanguageFor(LanguageChoice choice);

// Puts `language` ("zh" or "en") in use: kLanguage holds it, the game's words
// follow (game/settings/game_texts.h) and scripts hear the event
// "language". Returns false, without the event, when it is in use already;
// the screens still make their words again, which may follow the player's
// choice of it.
bool UseLanguage(const std::string& language);
// Puts `language` in use as UseLanguage does, without the event: for the
// start, before scripts listen.
void SetLanguageInUse(const std::string& language);
// Counts the changes of the language in use: a screen that keeps texts made
// in one language makes them again when it changed.
unsigned int LanguageSerial();

#endif  // ZARVOK_GAME_SETTINGS_LANGUAGE_CHOICE_H
