// The language of the shipped texts: chosen with the configuration key
// kLanguage ("zh" or "en"), or else from the player's locale.
#ifndef ZARVOK_GAME_LANGUAGE_H
#define ZARVOK_GAME_LANGUAGE_H

#include <string>

// "zh", "en", or "" when the locale chooses none.
//
// The locale's variables decide as they do for every program: the first of
// LC_ALL, LC_MESSAGES and LANG that is set and not empty. A value beginning
// "zh" (zh_CN.UTF-8, zh_TW) is Chinese; "C", "POSIX" and "C.<encoding>" mean
// no language was chosen; any other value is English.
std::string LanguageFromLocale(const char* lcAll, const char* lcMessages, const char* lang);

// LanguageFromLocale with this process's environment.
std::string LanguageOfEnvironment();

// The language the game uses: `configured` when it is "zh" or "en", else the
// locale's (`fromLocale`), and Chinese, the game's first language, when the
// locale chooses none.
std::string ChooseLanguage(const std::string& configured, const std::string& fromLocale);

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

#endif  // ZARVOK_GAME_LANGUAGE_H
