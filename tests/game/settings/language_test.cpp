/*
 * Checks LanguageFromLocale, which turns the LC_ALL, LC_MESSAGES and LANG values into "zh", "en"
 * or an empty string for no language, and ChooseLanguage, which picks between a key's language and
 * a fallback, ending at "zh".
 */
#include "game/settings/language.h"

#include <gtest/gtest.h>

namespace {

// The first of LC_ALL, LC_MESSAGES and LANG that is set and not empty
// decides; C and POSIX choose no language.
TEST(Language, TheLocaleVariablesDecideInTheirOrder) {
    // A null member is an unset variable; by these rows any zh_ locale gives "zh", and every other
    // named locale, even de_DE, gives "en".
    const struct {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        const char* language;
    } cases[] = {
        {nullptr, nullptr, nullptr, ""},
        {nullptr, nullptr, "C", ""},
        {nullptr, nullptr, "POSIX", ""},
        {nullptr, nullptr, "C.UTF-8", ""},
        {nullptr, nullptr, "zh_CN.UTF-8", "zh"},
        {nullptr, nullptr, "zh_TW", "zh"},
        {nullptr, nullptr, "en_GB.UTF-8", "en"},
        {nullptr, nullptr, "de_DE.UTF-8", "en"},
        {"", "", "zh_CN.UTF-8", "zh"},
        {nullptr, "en_US.UTF-8", "zh_CN.UTF-8", "en"},
        {"zh_CN.UTF-8", "en_US.UTF-8", "en_US.UTF-8", "zh"},
        {"C", nullptr, "zh_CN.UTF-8", ""},
        {"POSIX", "zh_CN", nullptr, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("LC_ALL=") + (c.lcAll ? c.lcAll : "(unset)") +
                     " LC_MESSAGES=" + (c.lcMessages ? c.lcMessages : "(unset)") +
                     " LANG=" + (c.lang ? c.lang : "(unset)"));
        EXPECT_EQ(LanguageFromLocale(c.lcAll, c.lcMessages, c.lang), c.language);
    }
}

// An empty first argument falls to the second, and "fr" with an empty second still ends at "zh".
TEST(Language, TheKeyWinsAndNoLanguageIsChinese) {
    EXPECT_EQ(ChooseLanguage("en", "zh"), "en");
    EXPECT_EQ(ChooseLanguage("zh", "en"), "zh");
    EXPECT_EQ(ChooseLanguage("", "en"), "en");
    EXPECT_EQ(ChooseLanguage("", ""), "zh");
    EXPECT_EQ(ChooseLanguage("fr", ""), "zh");
}

}  // namespace
