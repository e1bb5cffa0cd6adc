#include "util/encoding.h"

#include <string>

#include <gtest/gtest.h>

namespace {

TEST(Encoding, DecodesCodePage936) {
    const struct {
        std::string bytes;
        std::wstring wide;
    } cases[] = {
        {"", L""},
        {"plain ASCII", L"plain ASCII"},
        {"\xD6\xD0\xCE\xC4", L"\u4E2D\u6587"},  // two Chinese characters
        {"ab\xD6\xD0"
         "cd",
         L"ab\u4E2Dcd"},                                     // mixed with Latin
        {"\xA1\xA1", L"\u3000"},                             // ideographic space
        {"\x81\x41", L"\u4E04"},                             // an ASCII trail byte
        {"\x80", L"\u20AC"},                                 // the euro sign of 936
        {std::string("a\0b", 3), std::wstring(L"a\0b", 3)},  // zero bytes are kept
    };
    for (const auto& c : cases) {
        EXPECT_EQ(util::MbToWide(c.bytes), c.wide) << c.bytes;
    }
}

TEST(Encoding, InvalidBytesBecomeOneReplacementCharacterEach) {
    const struct {
        std::string bytes;
        std::wstring wide;
    } cases[] = {
        {"a\xFF"
         "b",
         L"a\uFFFDb"},                        // never a GBK byte
        {"\xD6", L"\uFFFD"},                  // lead byte cut off at the end
        {"x\xD6\xD0\xCE", L"x\u4E2D\uFFFD"},  // second character cut off
        {"\x81\x30"
         "c",
         L"\uFFFD0c"},  // lead byte before an ASCII byte: kept
        {"\x81\x7F", L"\uFFFD\x7F"},
        {"\xA2\xA0z", L"\uFFFDz"},  // unassigned pair: both bytes go
        {"\xFE\xFE\xD6\xD0", L"\uFFFD\u4E2D"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(util::MbToWide(c.bytes), c.wide) << c.bytes;
    }
}

TEST(Encoding, EncodesAndReplacesWhatCodePage936Lacks) {
    const struct {
        std::wstring wide;
        std::string bytes;
    } cases[] = {
        {L"", ""},
        {L"\u4E2D\u6587", "\xD6\xD0\xCE\xC4"},
        {L"A\u00E9", "A\xA8\xA6"},
        {L"\U0001F600!", "?!"},                                // no emoji in GBK
        {L"a\u0E01b", "a?b"},                                  // nor Thai
        {std::wstring(1, static_cast<wchar_t>(0xD800)), "?"},  // a lone surrogate
        // Tag characters, which the system converter drops silently.
        {L"a\U000E0027b\U000E0000\U000E007F", "a?b??"},
        {std::wstring(1, static_cast<wchar_t>(0x110000)), "?"},  // beyond Unicode
        {std::wstring(L"\u4E2D\0x", 3), std::string("\xD6\xD0\0x", 4)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(util::WideToMb(c.wide), c.bytes);
    }
}

TEST(Encoding, RoundTripsEveryValidText) {
    // All of ASCII and every two-byte character of the code page encode back
    // to the same bytes.
    std::string all;
    for (int byte = 0; byte < 0x80; ++byte) {
        all.push_back(static_cast<char>(byte));
    }
    int characters = 0;
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            if (trail == 0x7F) {
                continue;  // never a trail byte
            }
            const std::string pair{static_cast<char>(lead), static_cast<char>(trail)};
            const std::wstring wide = util::MbToWide(pair);
            if (wide.size() != 1 || wide[0] == L'\uFFFD') {
                continue;  // not a character of the code page
            }
            all += pair;
            ++characters;
        }
    }
    EXPECT_GT(characters, 20000);
    EXPECT_EQ(util::WideToMb(util::MbToWide(all)), all);
}

}  // namespace
