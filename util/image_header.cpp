#include "util/image_header.h"

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

namespace util {

namespace {

std::uint32_t Be16(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) << 8 | p[1];
}

std::uint32_t Be32(const unsigned char* p) {
    return Be16(p) << 16 | Be16(p + 2);
}

std::uint32_t Le16(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[1]) << 8 | p[0];
}

std::uint32_t Le32(const unsigned char* p) {
    return Le16(p + 2) << 16 | Le16(p);
}

// A BMP height is negative for rows stored top down.
unsigned long Magnitude(std::uint32_t value) {
    const std::int64_t signedValue = static_cast<std::int32_t>(value);
    return static_cast<unsigned long>(signedValue < 0 ? -signedValue : signedValue);
}

bool ReadAt(std::ifstream& in, std::uint64_t offset, unsigned char* out, std::size_t count) {
    in.clear();
    in.seekg(static_cast<std::streamoff>(offset));
    in.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(count));
    return in && static_cast<std::size_t>(in.gcount()) == count;
}

// JPEG: the first start-of-frame marker after the segments before it.
std::optional<ImageSize> ReadJpeg(std::ifstream& in) {
    std::uint64_t offset = 2;
    for (int segments = 0; segments < 100000; ++segments) {
        unsigned char marker[2];
        if (!ReadAt(in, offset, marker, sizeof marker) || marker[0] != 0xFF) {
            return std::nullopt;
        }
        if (marker[1] == 0xFF) {
            ++offset;  // fill byte
            continue;
        }
        const unsigned char kind = marker[1];
        if (kind == 0xD8 || kind == 0x01 || (kind >= 0xD0 && kind <= 0xD7)) {
            offset += 2;  // markers without a length
            continue;
        }
        unsigned char segment[7];
        if (!ReadAt(in, offset + 2, segment, sizeof segment)) {
            return std::nullopt;
        }
        const bool frame =
            kind >= 0xC0 && kind <= 0xCF && kind != 0xC4 && kind != 0xC8 && kind != 0xCC;
        if (frame) {
            return ImageSize{Be16(segment + 5), Be16(segment + 3)};
        }
        if (kind == 0xD9 || kind == 0xDA) {
            return std::nullopt;  // image data before any frame header
        }
        offset += 2 + Be16(segment);
    }
    return std::nullopt;
}

// Skips blanks and comments of a PNM header and reads one decimal number.
bool ReadPnmNumber(const std::string& text, std::size_t& at, unsigned long& value) {
    while (at < text.size()) {
        if (text[at] == '#') {
            while (at < text.size() && text[at] != '\n') {
                ++at;
            }
        } else if (std::isspace(static_cast<unsigned char>(text[at])) != 0) {
            ++at;
        } else {
            break;
        }
    }
    const std::size_t start = at;
    value = 0;
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) != 0 &&
           at - start < 12) {
        value = value * 10 + static_cast<unsigned long>(text[at] - '0');
        ++at;
    }
    return at > start;
}

// Radiance HDR: the line "-Y height +X width" after the header's empty line.
std::optional<ImageSize> ReadHdr(const std::string& text) {
    const std::size_t end = text.find("\n\n");
    if (end == std::string::npos) {
        return std::nullopt;
    }
    std::size_t at = end + 2;
    if (text.compare(at, 3, "-Y ") != 0) {
        return std::nullopt;
    }
    at += 3;
    unsigned long height = 0;
    unsigned long width = 0;
    if (!ReadPnmNumber(text, at, height) || text.compare(at, 4, " +X ") != 0) {
        return std::nullopt;
    }
    at += 4;
    if (!ReadPnmNumber(text, at, width)) {
        return std::nullopt;
    }
    return ImageSize{width, height};
}

}  // namespace

std::optional<ImageSize> ReadImageSize(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    // Every header but JPEG's lies within its first kilobytes.
    std::vector<unsigned char> head(4096);
    in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<std::size_t>(in.gcount()));
    const std::size_t size = head.size();
    const unsigned char* p = head.data();
    const auto starts = [&](const char* magic, std::size_t length) {
        return size >= length && std::memcmp(p, magic, length) == 0;
    };
    if (starts("\x89PNG\r\n\x1a\n", 8) && size >= 24) {
        return ImageSize{Be32(p + 16), Be32(p + 20)};
    }
    if (size >= 2 && p[0] == 0xFF && p[1] == 0xD8) {
        return ReadJpeg(in);
    }
    if (starts("GIF8", 4) && size >= 10) {
        return ImageSize{Le16(p + 6), Le16(p + 8)};
    }
    if (starts("BM", 2) && size >= 26) {
        // The old OS/2 header holds 16-bit dimensions.
        if (Le32(p + 14) == 12) {
            return ImageSize{Le16(p + 18), Le16(p + 20)};
        }
        return ImageSize{Magnitude(Le32(p + 18)), Magnitude(Le32(p + 22))};
    }
    if (starts("8BPS", 4) && size >= 22) {
        return ImageSize{Be32(p + 18), Be32(p + 14)};
    }
    if (starts("\x53\x80\xF6\x34", 4) && size >= 96) {
        return ImageSize{Be16(p + 92), Be16(p + 94)};
    }
    const std::string text(head.begin(), head.end());
    if (size >= 2 && p[0] == 'P' && (p[1] == '5' || p[1] == '6')) {
        std::size_t at = 2;
        unsigned long width = 0;
        unsigned long height = 0;
        if (ReadPnmNumber(text, at, width) && ReadPnmNumber(text, at, height)) {
            return ImageSize{width, height};
        }
        return std::nullopt;
    }
    if (starts("#?RADIANCE\n", 11) || starts("#?RGBE\n", 7)) {
        return ReadHdr(text);
    }
    // TGA has no magic number: the colour map and image type bytes tell it,
    // as the image library tells it.
    if (size >= 18 && p[1] <= 1) {
        const unsigned char type = p[2];
        const bool mapped = p[1] == 1 && (type == 1 || type == 9);
        const bool plain = p[1] == 0 && (type == 2 || type == 3 || type == 10 || type == 11);
        if (mapped || plain) {
            return ImageSize{Le16(p + 12), Le16(p + 14)};
        }
    }
    return std::nullopt;
}

}  // namespace util
