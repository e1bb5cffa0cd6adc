/*
 * Maps the locale variables to "zh", "en" or "" and picks the game's language: a configured "zh"
 * or "en" wins, then the locale, then Chinese.
 */
#include "game/settings/language.h"

#include <cstdlib>
#include <cstring>

std::string LanguageFromLocale(const char* lcAll, const char* lcMessages, const char* lang) {
    const char* value = nullptr;
    // An unset or empty variable falls through to the next, so LC_ALL="" with LANG="zh_TW" gives
    // "zh".
    for (const char* candidate : {lcAll, lcMessages, lang}) {
        if (candidate != nullptr && candidate[0] != '\0') {
            value = candidate;
            break;
        }
    }
    if (value == nullptr || std::strcmp(value, "C") == 0 || std::strcmp(value, "POSIX") == 0 ||
        std::strncmp(value, "C.", 2) == 0) {
        return std::string();
    }
    return std::strncmp(value, "zh", 2) == 0 ? "zh" : "en";
}

std::string LanguageOfEnvironment() {
    return LanguageFromLocale(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"),
                              std::getenv("LANG"));
}

std::string ChooseLanguage(const std::string& configured, const std::string& fromLocale) {
    if (configured == "zh" || configured == "en") {
        return configured;
    }
    return fromLocale.empty() ? "zh" : fromLocale;
}
