// Code page 936 conversions. The first input byte picks the direction:
//  - even: the rest is a byte string. Decoding must not fail; where every
//    byte decoded to a real character (no U+FFFD), encoding gives the bytes
//    back.
//  - odd: the rest is a wide string (four bytes per character, any value).
//    Encoding must not fail and decodes back to one character per character:
//    the same one, or '?' where code page 936 has none.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "support.h"
#include "util/encoding.h"

namespace {

void CheckBytes(const std::string& bytes) {
    const std::wstring wide = util::MbToWide(bytes);
    if (wide.size() > bytes.size()) {
        fuzz::Fail("decoding gave more characters than bytes");
    }
    if (wide.find(L'\uFFFD') != std::wstring::npos) {
        return;
    }
    if (util::WideToMb(wide) != bytes) {
        fuzz::Fail("valid code page 936 bytes do not survive decoding and encoding");
    }
}

void CheckWide(const std::wstring& wide) {
    const std::string bytes = util::WideToMb(wide);
    if (bytes.size() > 2 * wide.size()) {
        fuzz::Fail("encoding gave more than two bytes per character");
    }
    const std::wstring back = util::MbToWide(bytes);
    if (back.size() != wide.size()) {
        fuzz::Fail("encoding and decoding changed the number of characters");
    }
    for (std::size_t i = 0; i < wide.size(); ++i) {
        if (back[i] != wide[i] && back[i] != L'?') {
            fuzz::Fail("a character came back as another character");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::uint8_t mode = data[0];
    ++data;
    --size;
    if ((mode & 1) == 0) {
        CheckBytes(std::string(reinterpret_cast<const char*>(data), size));
        return 0;
    }
    std::wstring wide(size / sizeof(std::uint32_t), L'\0');
    for (std::size_t i = 0; i < wide.size(); ++i) {
        std::uint32_t value = 0;
        std::memcpy(&value, data + i * sizeof(value), sizeof(value));
        // Keep plain code points most of the time; any 32-bit value otherwise.
        if ((mode & 2) == 0) {
            value %= 0x110000u;
        }
        wide[i] = static_cast<wchar_t>(value);
    }
    CheckWide(wide);
    return 0;
}
