#include "game/settings/language_choice.h"

#include "engine/game_api/game_events.h"
#include "engine/interpreter/script_mgr.h"
#include "game/settings/config.h"

const char* const kLanguageEvent = "language";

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
    const HandlerArg arg = HandlerArg::Of(kLanguage.c_str());
    FireGameEvent(DeclareGameEvent(kLanguageEvent), &arg, 1);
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
