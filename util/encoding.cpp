#include "util/encoding.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include <iconv.h>

#include "util/report.h"

// Both conversions go through glibc's iconv between "GBK" (code page 936) and
// "WCHAR_T" (the platform's wide characters, UCS-4 here). Nothing depends on
// the process locale.
//
// Decoding: every byte, including a zero byte, becomes a character; an
// embedded zero byte gives an embedded L'\0'. A sequence that is not valid
// GBK gives one U+FFFD: a lead byte (0x81 to 0xFE) followed by a byte of 0x80
// or above that together form no character consumes both bytes; any other bad
// byte (a lone 0x80 or 0xFF, or a lead byte followed by an ASCII byte or by
// nothing) consumes only itself, so the ASCII byte after it is kept.
//
// Encoding: a character GBK cannot represent (or that is no character at all,
// such as a surrogate) becomes '?'; an embedded L'\0' gives a zero byte.
// glibc's iconv drops the Unicode tag characters (U+E0000 to U+E007F) without
// an error; they become '?' here like every other character GBK lacks, so
// each character gives one or two bytes.

namespace util {

namespace {

constexpr wchar_t kReplacementCharacter = L'\uFFFD';

// An iconv descriptor closed on scope exit.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        if (ok()) {
            iconv_close(cd_);
        }
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() const { return cd_; }

private:
    iconv_t cd_;
};

void ReportMissingConverter(const char* direction) {
    static bool reported = false;
    if (!reported) {
        reported = true;
        ReportOnce(std::string("the system cannot convert ") + direction +
                   " code page 936 (iconv GBK); only ASCII characters are converted");
    }
}

bool IsLeadByte(unsigned char byte) {
    return byte >= 0x81 && byte <= 0xFE;
}

bool IsTagCharacter(wchar_t c) {
    return c >= 0xE0000 && c <= 0xE007F;
}

}  // namespace

std::wstring MbToWide(const std::string& bytes) {
    std::wstring wide;
    Converter converter("WCHAR_T", "GBK");
    if (!converter.ok()) {
        ReportMissingConverter("from");
        for (const char c : bytes) {
            const unsigned char byte = static_cast<unsigned char>(c);
            wide.push_back(byte < 0x80 ? static_cast<wchar_t>(byte) : kReplacementCharacter);
        }
        return wide;
    }

    // Never more characters than bytes.
    wide.resize(bytes.size());
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    char* out = reinterpret_cast<char*>(&wide[0]);
    std::size_t outLeft = wide.size() * sizeof(wchar_t);
    while (inLeft > 0) {
        if (iconv(converter.get(), &in, &inLeft, &out, &outLeft) != static_cast<std::size_t>(-1)) {
            break;
        }
        // EILSEQ: an invalid sequence; EINVAL: an incomplete one at the end.
        // Both give one replacement character (room is certain: the bad byte
        // has not produced a character yet).
        if (errno == E2BIG || outLeft < sizeof(wchar_t)) {
            break;
        }
        const unsigned char first = static_cast<unsigned char>(in[0]);
        std::size_t skipped = 1;
        if (errno == EILSEQ && inLeft >= 2 && IsLeadByte(first) &&
            static_cast<unsigned char>(in[1]) >= 0x80) {
            skipped = 2;
        }
        *reinterpret_cast<wchar_t*>(out) = kReplacementCharacter;
        out += sizeof(wchar_t);
        outLeft -= sizeof(wchar_t);
        in += skipped;
        inLeft -= skipped;
        iconv(converter.get(), nullptr, nullptr, nullptr, nullptr);
    }
    wide.resize(wide.size() - outLeft / sizeof(wchar_t));
    return wide;
}

std::wstring MbToWideReported(const std::string& bytes, const std::string& what) {
    std::wstring wide = MbToWide(bytes);
    // U+FFFD has no code page 936 form, so each one stands for bad bytes.
    if (wide.find(kReplacementCharacter) != std::wstring::npos) {
        ReportOnce(what +
                   " holds bytes that are not valid code page 936 (GBK) text; each bad "
                   "sequence shows as a replacement character");
    }
    return wide;
}

std::string WideToMb(const std::wstring& wide) {
    std::string bytes;
    Converter converter("GBK", "WCHAR_T");
    if (!converter.ok()) {
        ReportMissingConverter("to");
        for (const wchar_t c : wide) {
            bytes.push_back(c >= 0 && c < 0x80 ? static_cast<char>(c) : '?');
        }
        return bytes;
    }

    // Tag characters would vanish inside iconv; make them plain '?' first.
    std::wstring input = wide;
    std::replace_if(input.begin(), input.end(), IsTagCharacter, L'?');

    // At most two bytes per character.
    bytes.resize(2 * input.size());
    char* in = reinterpret_cast<char*>(&input[0]);
    std::size_t inLeft = input.size() * sizeof(wchar_t);
    char* out = &bytes[0];
    std::size_t outLeft = bytes.size();
    while (inLeft > 0) {
        if (iconv(converter.get(), &in, &inLeft, &out, &outLeft) != static_cast<std::size_t>(-1)) {
            break;
        }
        // EILSEQ: a character without a GBK form. Skip it and write '?'.
        if (errno == E2BIG || outLeft == 0) {
            break;
        }
        *out = '?';
        ++out;
        --outLeft;
        in += sizeof(wchar_t);
        inLeft -= sizeof(wchar_t);
        iconv(converter.get(), nullptr, nullptr, nullptr, nullptr);
    }
    bytes.resize(bytes.size() - outLeft);
    return bytes;
}

}  // namespace util
