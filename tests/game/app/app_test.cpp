// The window title is decoded from code page 936 like every other text.
#include "game/app/app.h"

#include <string>

#include <gtest/gtest.h>

namespace {

TEST(WindowTitle, IsDecodedFromCodePage936) {
    const struct {
        std::string bytes;
        std::wstring title;
        bool told;
    } cases[] = {
        {"Zarvok", L"Zarvok", false},
        {"\xD6\xD0\xCE\xC4 Zarvok", L"\u4E2D\u6587 Zarvok", false},  // "Chinese" in GBK
        {"bad \xFF", L"bad \uFFFD", true},
    };
    for (const auto& c : cases) {
        testing::internal::CaptureStderr();
        const sf::String title = WindowTitle(c.bytes);
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_EQ(title.toWideString(), c.title) << c.bytes;
        EXPECT_EQ(errors.find("the window title (kTitle)") != std::string::npos, c.told) << errors;
    }
}

}  // namespace
