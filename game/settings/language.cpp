#include "game/settings/language.h"

#include <cstdlib>
#include <cstring>

#include "engine/game_api/game_events.h"
#include "engine/interpreter/script_mgr.h"
#include "game/settings/config.h"

std::string LanguageFromLocale(const char* lcAll, const char* lcMessages, const char* lang) {
    const char* value = nullptr;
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

namespace {

std::string& Configured() {
    static std::string language;
    return language;
}

unsigned int gSerial = 0;

}  // namespace

void NoteConfiguredLanguage() {
    Configured() = kLanguage;
}

const std::string& ConfiguredLanguage() {
    if (Configured().empty()) {
        Configured() = kLanguage;
    }
    return Configured();
}

std::string LanguageFor(LanguageChoice choice) {
    switch (choice) {
        case LanguageChoice::Chinese:
            return "zh";
        case LanguageChoice::English:
            return "en";
        case LanguageChoice::Configured:
            break;
    }
    return ConfiguredLanguage();
}

bool UseLanguage(const std::string& language) {
    if (language != "zh" && language != "en") {
        return false;
    }
    // Choosing Chinese where Chinese was only the language of a game with
    // none chosen changes the game's words (game/settings/game_texts.h), not
    // the language: the screens make their words again all the same.
    ++gSerial;
    if (language == kLanguage) {
        return false;
    }
    SetLanguageInUse(language);
    FireLanguage(kLanguage.c_str());
    return true;
}

void SetLanguageInUse(const std::string& language) {
    if (language == kLanguage) {
        return;
    }
    kLanguage = language;
    ++gSerial;
    // Scripts read the language in use from the global too.
    ScriptManager::GetInstance().SetGlobalString("kLanguage", kLanguage);
}

unsigned int LanguageSerial() {
    return gSerial;
}
