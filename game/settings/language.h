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

#endif  // ZARVOK_GAME_LANGUAGE_H
