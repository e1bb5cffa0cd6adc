#include "util/image_header.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <vector>

// The decoder family's header parsers, kept to this file (static functions):
// the graphics library carries its own copy for decoding.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_LINEAR
#define STBI_FAILURE_USERMSG
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace util {

namespace {

// Why the last ReadImageSize found no size, when it knows.
const char* gRefusal = nullptr;

// A file read through the parser's callbacks, with the bytes read counted
// and bounded.
struct Source {
    std::FILE* file;
    std::uint64_t read;
    bool over;   // the bound on bytes read is reached
    bool ended;  // the end of the file is reached; stays so
};

int ReadBytes(void* user, char* data, int size) {
    Source& source = *static_cast<Source*>(user);
    const std::uint64_t room = kMaxHeaderBytes - std::min(source.read, kMaxHeaderBytes);
    if (room == 0) {
        source.over = true;
        return 0;
    }
    const std::size_t want = static_cast<std::size_t>(
        std::min<std::uint64_t>(room, static_cast<std::uint64_t>(std::max(size, 0))));
    const std::size_t got = std::fread(data, 1, want, source.file);
    source.read += got;
    if (got < want) {
        source.ended = true;
    }
    return static_cast<int>(got);
}

// A skip past the end must still read as the end: the parser asks whether
// the file has ended after skipping, and a seek alone would clear that.
void SkipBytes(void* user, int count) {
    Source& source = *static_cast<Source*>(user);
    std::fseek(source.file, count, SEEK_CUR);
    const int next = std::fgetc(source.file);
    if (next == EOF) {
        source.ended = true;
    } else {
        std::ungetc(next, source.file);
    }
}

int AtEnd(void* user) {
    const Source& source = *static_cast<Source*>(user);
    return source.over || source.ended || std::feof(source.file) != 0;
}

struct CloseFile {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

std::uint32_t Be32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
           static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

// The bytes of filtered scan lines a PNG of this header inflates to: each
// line of each interlace pass has a filter byte and its packed samples.
std::uint64_t PngRawBytes(std::uint64_t width, std::uint64_t height, unsigned depth,
                          unsigned colourType, bool interlaced) {
    unsigned channels = 1;
    switch (colourType) {
        case 2:
            channels = 3;
            break;
        case 4:
            channels = 2;
            break;
        case 6:
            channels = 4;
            break;
        default:
            break;
    }
    const std::uint64_t bits = std::uint64_t{channels} * std::max(depth, 1u);
    const auto lines = [bits](std::uint64_t w, std::uint64_t h) -> std::uint64_t {
        return w == 0 || h == 0 ? 0 : h * (1 + (w * bits + 7) / 8);
    };
    if (!interlaced) {
        return lines(width, height);
    }
    // Adam7: the passes' origins and steps.
    const unsigned x0[7] = {0, 4, 0, 2, 0, 1, 0};
    const unsigned y0[7] = {0, 0, 4, 0, 2, 0, 1};
    const unsigned dx[7] = {8, 8, 4, 4, 2, 2, 1};
    const unsigned dy[7] = {8, 8, 8, 4, 4, 2, 2};
    std::uint64_t total = 0;
    for (int pass = 0; pass < 7; ++pass) {
        const std::uint64_t w = width > x0[pass] ? (width - x0[pass] + dx[pass] - 1) / dx[pass] : 0;
        const std::uint64_t h =
            height > y0[pass] ? (height - y0[pass] + dy[pass] - 1) / dy[pass] : 0;
        total += lines(w, h);
    }
    return total;
}

// For a PNG: "" when its IDAT chunks together hold no more than its declared
// size can need once compressed, else why not. Compressed data never needs
// much more than the raw bytes (a stored block adds 5 bytes in 65 535, a
// code of up to 15 bits a byte less than double), so twice the raw size and
// a margin is generous; a bomb holds a thousand times too much.
std::string CheckPngData(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    unsigned char head[33];
    if (!in.read(reinterpret_cast<char*>(head), sizeof head) ||
        std::memcmp(head, "\x89PNG\r\n\x1a\n", 8) != 0 || std::memcmp(head + 12, "IHDR", 4) != 0) {
        return "";  // not a PNG: nothing more to check
    }
    const std::uint64_t raw =
        PngRawBytes(Be32(head + 16), Be32(head + 20), head[24], head[25], head[28] != 0);
    const std::uint64_t allowed = 2 * raw + 65536;
    std::uint64_t offset = 8;
    std::uint64_t data = 0;
    for (;;) {
        unsigned char chunk[8];
        in.clear();
        in.seekg(static_cast<std::streamoff>(offset));
        if (!in.read(reinterpret_cast<char*>(chunk), sizeof chunk)) {
            break;
        }
        const std::uint64_t length = Be32(chunk);
        if (std::memcmp(chunk + 4, "IDAT", 4) == 0) {
            data += length;
            if (data > allowed) {
                return "holds more than " + std::to_string(allowed) +
                       " bytes of compressed pixels, more than its declared size can need";
            }
        } else if (std::memcmp(chunk + 4, "IEND", 4) == 0) {
            break;
        }
        offset += 12 + length;
    }
    return "";
}

// For a JPEG: false when one of its Huffman tables lists more than the 256
// codes a table can hold. The decoder family's parser (the header parser here
// and the graphics library's decoder alike) writes such a list past the end
// of its table, so a file holding one is refused before either sees it. All
// marker segments are walked, those between scans too; entropy-coded data is
// passed over to the next marker.
bool JpegTablesFit(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    char first = 0;
    if (!in.get(first) || first != '\xFF') {
        return true;  // not a JPEG
    }
    in.seekg(0);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                           std::istreambuf_iterator<char>());
    // The parser takes any number of fill bytes before the start marker.
    std::size_t at = 0;
    while (at < bytes.size() && bytes[at] == 0xFF) {
        ++at;
    }
    if (at == 0 || at >= bytes.size() || bytes[at] != 0xD8) {
        return true;  // not a JPEG
    }
    ++at;
    // Past the end of the file the parser reads zeros.
    const auto byteAt = [&bytes](std::size_t i) -> unsigned {
        return i < bytes.size() ? bytes[i] : 0;
    };
    while (at + 1 < bytes.size()) {
        if (bytes[at] != 0xFF) {
            ++at;  // entropy-coded data, or bytes between segments
            continue;
        }
        const unsigned char kind = bytes[at + 1];
        if (kind == 0xFF || kind == 0x00 || kind == 0x01 || kind == 0xD8 ||
            (kind >= 0xD0 && kind <= 0xD7)) {
            ++at;  // fill byte, stuffed zero or a marker without a length
            continue;
        }
        if (kind == 0xD9) {
            break;
        }
        const std::size_t length = byteAt(at + 2) << 8 | byteAt(at + 3);
        const std::size_t end = at + 2 + length;
        if (kind == 0xC4) {
            // Each table: its class byte, 16 counts, then that many values.
            std::size_t table = at + 4;
            while (table < end) {
                unsigned count = 0;
                for (std::size_t i = 1; i <= 16; ++i) {
                    count += byteAt(table + i);
                }
                if (count > 256) {
                    return false;
                }
                table += 17 + count;
            }
        }
        at = std::max(end, at + 2);
    }
    return true;
}

// For a binary PNM (P5, P6): false when a number of its header does not fit
// an int. The parser accumulates the digits in an int without a check (a
// signed overflow), as the graphics library's decoder does.
bool PnmNumbersFit(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    char magic[2] = {};
    if (!in.read(magic, 2) || magic[0] != 'P' || (magic[1] != '5' && magic[1] != '6')) {
        return true;  // not a binary PNM
    }
    in.seekg(0);
    std::vector<char> head(static_cast<std::size_t>(kMaxHeaderBytes));
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<std::size_t>(in.gcount()));
    const auto space = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
    };
    std::size_t at = 2;
    for (int number = 0; number < 3 && at < head.size(); ++number) {
        for (;;) {
            while (at < head.size() && space(head[at])) {
                ++at;
            }
            if (at >= head.size() || head[at] != '#') {
                break;
            }
            while (at < head.size() && head[at] != '\n' && head[at] != '\r') {
                ++at;
            }
        }
        long long value = 0;
        while (at < head.size() && head[at] >= '0' && head[at] <= '9') {
            value = value * 10 + (head[at] - '0');
            if (value > std::numeric_limits<int>::max()) {
                return false;
            }
            ++at;
        }
    }
    return true;
}

std::uint32_t Le16(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8;
}

std::uint32_t Be16(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) << 8 | p[1];
}

std::uint64_t CeilDiv(std::uint64_t a, std::uint64_t b) {
    return (a + b - 1) / b;
}

bool StartsWith(const std::vector<unsigned char>& bytes, const char* magic, std::size_t length) {
    return bytes.size() >= length && std::memcmp(bytes.data(), magic, length) == 0;
}

// The whole file, when it is no larger than `limit` bytes; else its first
// `limit` bytes. `size` gets the file's length.
std::vector<unsigned char> ReadHead(const std::string& path, std::uint64_t limit,
                                    std::uint64_t& size) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    size = 0;
    if (!in) {
        return {};
    }
    const std::streamoff end = in.tellg();
    size = end > 0 ? static_cast<std::uint64_t>(end) : 0;
    in.seekg(0);
    std::vector<unsigned char> bytes(static_cast<std::size_t>(std::min(size, limit)));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    return bytes;
}

// For a Radiance HDR file (whole, in `bytes`): "" when its pixel data can be
// decoded from what the file holds, else why not. Run-length coded lines are
// walked as the decoder walks them: a packet counting no pixels, or more than
// the line has left, or a line that runs past the end of the file, is refused
// (a decoder reading zeros past the end can be held by such a line for good).
std::string CheckHdrData(const std::vector<unsigned char>& bytes, std::uint64_t width,
                         std::uint64_t height) {
    // The header: lines up to an empty one, then "-Y <h> +X <w>".
    std::size_t at = 0;
    bool empty = false;
    while (at < bytes.size() && !empty) {
        const std::size_t begin = at;
        while (at < bytes.size() && bytes[at] != '\n') {
            ++at;
        }
        empty = at == begin;
        ++at;
    }
    while (at < bytes.size() && bytes[at] != '\n') {
        ++at;  // the resolution line
    }
    ++at;
    const std::string truncated = "holds less pixel data than its declared size needs";
    const std::uint64_t flat = width * height * 4;
    if (width < 8 || width >= 32768) {
        return at + flat <= bytes.size() ? "" : truncated;
    }
    for (std::uint64_t line = 0; line < height; ++line) {
        if (at + 4 > bytes.size()) {
            return truncated;
        }
        if (bytes[at] != 2 || bytes[at + 1] != 2 || (bytes[at + 2] & 0x80) != 0) {
            // Not run-length coded: the rest of the image is flat.
            return at + (height - line) * width * 4 <= bytes.size() ? "" : truncated;
        }
        at += 4;
        for (int component = 0; component < 4; ++component) {
            std::uint64_t filled = 0;
            while (filled < width) {
                if (at >= bytes.size()) {
                    return truncated;
                }
                std::uint64_t count = bytes[at++];
                std::uint64_t data = count;
                if (count > 128) {
                    count -= 128;
                    data = 1;
                }
                if (count == 0 || count > width - filled) {
                    return "holds a run-length packet that does not fit its line";
                }
                at += data;
                filled += count;
            }
            if (at > bytes.size()) {
                return truncated;
            }
        }
    }
    return "";
}

// The fewest bytes a PSD's pixel data can take: raw planes, or run-length
// coded lines (a count table, then at most 128 pixels per 2 bytes).
std::uint64_t PsdLeastBytes(const std::vector<unsigned char>& bytes, std::uint64_t width,
                            std::uint64_t height) {
    if (bytes.size() < 26) {
        return 0;
    }
    const std::uint64_t channels = Be16(&bytes[12]);
    const std::uint64_t depth = std::max<std::uint64_t>(Be16(&bytes[22]) / 8, 1);
    std::uint64_t at = 26;
    for (int section = 0; section < 3; ++section) {
        if (at + 4 > bytes.size()) {
            return std::numeric_limits<std::uint64_t>::max();
        }
        at += 4 + Be32(&bytes[static_cast<std::size_t>(at)]);
    }
    if (at + 2 > bytes.size()) {
        return std::numeric_limits<std::uint64_t>::max();
    }
    const std::uint64_t planes = std::min<std::uint64_t>(std::max<std::uint64_t>(channels, 1), 4);
    if (Be16(&bytes[static_cast<std::size_t>(at)]) == 1) {
        return at + height * channels * 2 + planes * height * 2 * CeilDiv(width, 128);
    }
    return at + width * height * planes * depth;
}

// Reading past the end of a file, the decoders see zeros and go on: a file
// of a few bytes declaring a large image is decoded whole. "" when the file
// holds at least the bytes its declared size needs in its format (raw data:
// every pixel; run-length coding: its best packing), else why not. Formats
// with stronger compression (PNG: CheckPngData; JPEG, GIF) are bounded by the
// image loader's pixel budget.
std::string CheckDataSize(const std::string& path, const ImageSize& size) {
    std::uint64_t fileSize = 0;
    std::vector<unsigned char> head = ReadHead(path, 1 << 16, fileSize);
    const std::uint64_t w = size.width;
    const std::uint64_t h = size.height;
    std::uint64_t least = 0;
    std::size_t fill = 0;
    while (fill < head.size() && head[fill] == 0xFF) {
        ++fill;
    }
    const bool jpeg = fill > 0 && fill < head.size() && head[fill] == 0xD8;
    if (StartsWith(head, "\x89PNG", 4) || StartsWith(head, "GIF8", 4) || jpeg) {
        return "";
    }
    if (StartsWith(head, "#?RADIANCE\n", 11) || StartsWith(head, "#?RGBE\n", 7)) {
        // Run-length coding never takes much more than the flat pixels.
        head = ReadHead(path, 2 * w * h * 4 + (std::uint64_t{1} << 20), fileSize);
        return CheckHdrData(head, w, h);
    }
    if (StartsWith(head, "BM", 2) && head.size() >= 30) {
        least = CeilDiv(w * std::max<std::uint32_t>(Le16(&head[28]), 1), 8) * h;
    } else if (StartsWith(head, "8BPS", 4)) {
        least = PsdLeastBytes(head, w, h);
    } else if (StartsWith(head, "\x53\x80\xF6\x34", 4)) {
        // Softimage PIC: each line needs a packet of at least 4 bytes.
        least = 92 + h * 4;
    } else if (StartsWith(head, "P5", 2) || StartsWith(head, "P6", 2)) {
        least = w * h * (head[1] == '6' ? 3 : 1);
    } else if (head.size() >= 18) {
        // TGA, which has no signature: types 1 to 3 raw, 9 to 11 run-length
        // coded (at most 128 pixels per packet of a count and one pixel).
        const std::uint64_t pixelBytes = std::max<std::uint64_t>(CeilDiv(head[16], 8), 1);
        const unsigned type = head[2];
        least = 18 + (type >= 9 ? CeilDiv(w * h, 128) * (1 + pixelBytes) : w * h * pixelBytes);
    }
    if (fileSize < least) {
        return "declares " + std::to_string(w) + " x " + std::to_string(h) + " pixels but holds " +
               std::to_string(fileSize) + " bytes, fewer than the " + std::to_string(least) +
               " its format needs for them";
    }
    return "";
}

}  // namespace

std::optional<ImageSize> ReadImageSize(const std::string& path) {
    gRefusal = nullptr;
    const std::unique_ptr<std::FILE, CloseFile> file(std::fopen(path.c_str(), "rbe"));
    if (!file) {
        return std::nullopt;
    }
    if (!JpegTablesFit(path)) {
        gRefusal = "a Huffman table lists more than 256 codes";
        return std::nullopt;
    }
    if (!PnmNumbersFit(path)) {
        gRefusal = "a number of its header is too large";
        return std::nullopt;
    }
    Source source{file.get(), 0, false, false};
    const stbi_io_callbacks callbacks{ReadBytes, SkipBytes, AtEnd};
    int width = 0;
    int height = 0;
    int channels = 0;
    if (stbi_info_from_callbacks(&callbacks, &source, &width, &height, &channels) == 0 ||
        width <= 0 || height <= 0) {
        gRefusal = stbi_failure_reason();
        return std::nullopt;
    }
    return ImageSize{static_cast<unsigned long>(width), static_cast<unsigned long>(height)};
}

std::string CheckImageFile(const std::string& path, unsigned long sideLimit) {
    const std::optional<ImageSize> size = ReadImageSize(path);
    if (!size) {
        // The parser's own reason, as "Image too large to decode".
        const char* reason = gRefusal;
        return std::string("is not an image the game can read (") +
               (reason != nullptr ? reason : "no size found in its header") + ")";
    }
    if (size->width > sideLimit || size->height > sideLimit) {
        return "declares " + std::to_string(size->width) + " x " + std::to_string(size->height) +
               " pixels, more than the " + std::to_string(sideLimit) + " x " +
               std::to_string(sideLimit) + " an image may have";
    }
    const std::string data = CheckDataSize(path, *size);
    if (!data.empty()) {
        return data;
    }
    return CheckPngData(path);
}

}  // namespace util
