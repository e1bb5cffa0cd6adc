#include "util/sound_header.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>

namespace util {

namespace {

// What a header declares: samples over all channels, and for an uncompressed
// file the bytes of its sample data and the bytes the file holds for them.
struct Declared {
    bool known = false;
    // The format is recognised but its length cannot be found: the file is
    // refused rather than handed to the decoder unchecked.
    std::string unreadable;
    bool compressed = false;
    std::uint64_t samples = 0;
    std::uint64_t dataBytes = 0;
    std::uint64_t dataRoom = 0;
};

std::uint32_t Le16(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8;
}

std::uint32_t Le32(const unsigned char* p) {
    return Le16(p) | Le16(p + 2) << 16;
}

std::uint64_t Le64(const unsigned char* p) {
    return static_cast<std::uint64_t>(Le32(p)) | static_cast<std::uint64_t>(Le32(p + 4)) << 32;
}

bool ReadAt(std::ifstream& in, std::uint64_t offset, unsigned char* out, std::size_t count) {
    in.clear();
    in.seekg(static_cast<std::streamoff>(offset));
    in.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(count));
    return in && static_cast<std::size_t>(in.gcount()) == count;
}

// RIFF WAVE: the "data" chunk's size, in samples of the "fmt " chunk's width.
Declared ReadWav(std::ifstream& in, std::uint64_t size) {
    Declared declared;
    unsigned char head[12];
    if (!ReadAt(in, 0, head, sizeof head) || std::memcmp(head, "RIFF", 4) != 0 ||
        std::memcmp(head + 8, "WAVE", 4) != 0) {
        return declared;
    }
    // The audio library divides the data's size by the sample width of the
    // format chunk: a data chunk without a usable one before it (the width
    // would be 0) is refused.
    std::uint64_t bytesPerSample = 0;
    std::uint64_t offset = 12;
    // Every chunk up to the data chunk, however many: the walk is bounded by
    // the file's size, a chunk header being 8 bytes at least.
    while (offset + 8 <= size) {
        unsigned char chunk[8];
        if (!ReadAt(in, offset, chunk, sizeof chunk)) {
            break;
        }
        const std::uint64_t chunkSize = Le32(chunk + 4);
        if (std::memcmp(chunk, "fmt ", 4) == 0 && chunkSize >= 16) {
            unsigned char format[16];
            if (ReadAt(in, offset + 8, format, sizeof format) && Le16(format + 14) >= 8) {
                bytesPerSample = Le16(format + 14) / 8;
            }
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (bytesPerSample == 0) {
                declared.unreadable = "is a WAV file without a format chunk before its data";
                return declared;
            }
            declared.known = true;
            declared.dataBytes = chunkSize;
            declared.dataRoom = size - (offset + 8);
            declared.samples = chunkSize / bytesPerSample;
            return declared;
        }
        offset += 8 + chunkSize + (chunkSize & 1);
    }
    declared.unreadable = "is a WAV file without a data chunk";
    return declared;
}

// FLAC: the STREAMINFO block's total samples times its channels, after an
// ID3v2 tag when one leads.
Declared ReadFlac(std::ifstream& in) {
    Declared declared;
    std::uint64_t offset = 0;
    unsigned char tag[10];
    if (ReadAt(in, 0, tag, sizeof tag) && std::memcmp(tag, "ID3", 3) == 0) {
        const std::uint64_t tagSize = (tag[6] & 0x7Fu) << 21 | (tag[7] & 0x7Fu) << 14 |
                                      (tag[8] & 0x7Fu) << 7 | (tag[9] & 0x7Fu);
        offset = 10 + tagSize + ((tag[5] & 0x10u) != 0 ? 10 : 0);
    }
    unsigned char head[8 + 34];
    if (!ReadAt(in, offset, head, 4) || std::memcmp(head, "fLaC", 4) != 0) {
        return declared;
    }
    if (!ReadAt(in, offset, head, sizeof head) || (head[4] & 0x7Fu) != 0) {
        declared.unreadable = "is a FLAC file without its stream information first";
        return declared;
    }
    const unsigned char* info = head + 8;
    const std::uint64_t channels = ((info[12] >> 1) & 0x7u) + 1;
    const std::uint64_t total = static_cast<std::uint64_t>(info[13] & 0xFu) << 32 |
                                static_cast<std::uint64_t>(info[14]) << 24 |
                                static_cast<std::uint64_t>(info[15]) << 16 |
                                static_cast<std::uint64_t>(info[16]) << 8 | info[17];
    declared.known = true;
    declared.compressed = true;
    declared.samples = total * channels;  // at most 2^36 x 8: no overflow
    return declared;
}

// Ogg Vorbis: the granule position of the last page that has one (the
// samples of one channel), times the identification header's channels. The
// Ogg reader finds its first page after up to 64 kB of other bytes, so the
// first page is looked for there too.
Declared ReadOgg(std::ifstream& in, std::uint64_t size) {
    Declared declared;
    const std::uint64_t headSize = std::min<std::uint64_t>(size, 65536 + 27 + 255 + 16);
    std::string head(headSize, '\0');
    if (!ReadAt(in, 0, reinterpret_cast<unsigned char*>(&head[0]), headSize)) {
        return declared;
    }
    const std::size_t first = head.find("OggS");
    if (first == std::string::npos) {
        return declared;
    }
    declared.unreadable = "is an Ogg file without a Vorbis stream whose length can be read";
    unsigned char page[27];
    if (!ReadAt(in, first, page, sizeof page)) {
        return declared;
    }
    unsigned char packet[16];
    if (!ReadAt(in, first + 27 + std::uint64_t{page[26]}, packet, sizeof packet) ||
        packet[0] != 1 || std::memcmp(packet + 1, "vorbis", 6) != 0) {
        return declared;
    }
    const std::uint64_t channels = std::max<std::uint64_t>(packet[11], 1);
    // The last page lies within the last 64 kB: a page holds at most 255
    // segments of 255 bytes.
    const std::uint64_t tailSize = std::min<std::uint64_t>(size, 65536 + 27 + 255);
    std::string tail(tailSize, '\0');
    if (!ReadAt(in, size - tailSize, reinterpret_cast<unsigned char*>(&tail[0]), tailSize)) {
        return declared;
    }
    for (std::size_t at = tail.rfind("OggS"); at != std::string::npos;
         at = at == 0 ? std::string::npos : tail.rfind("OggS", at - 1)) {
        if (at + 14 > tail.size()) {
            continue;
        }
        const std::uint64_t granule =
            Le64(reinterpret_cast<const unsigned char*>(tail.data() + at + 6));
        if (granule == ~std::uint64_t{0}) {
            continue;  // a page on which no packet ends
        }
        declared.unreadable.clear();
        declared.known = true;
        declared.compressed = true;
        // Saturates rather than wraps: any such count is refused anyway.
        declared.samples =
            granule > ~std::uint64_t{0} / channels ? ~std::uint64_t{0} : granule * channels;
        return declared;
    }
    return declared;
}

std::string CheckLength(const std::string& path, std::uint64_t maxSamples) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return "";
    }
    in.seekg(0, std::ios::end);
    const std::streamoff end = in.tellg();
    if (end <= 0) {
        return "";
    }
    const std::uint64_t size = static_cast<std::uint64_t>(end);
    Declared declared = ReadWav(in, size);
    if (!declared.known && declared.unreadable.empty()) {
        declared = ReadFlac(in);
    }
    if (!declared.known && declared.unreadable.empty()) {
        declared = ReadOgg(in, size);
    }
    if (!declared.unreadable.empty()) {
        return declared.unreadable;
    }
    if (!declared.known) {
        return "";
    }
    const std::string fileSize = " in a file of " + std::to_string(size) + " bytes";
    if (!declared.compressed && declared.dataBytes > declared.dataRoom) {
        return "declares " + std::to_string(declared.dataBytes) + " bytes of samples" + fileSize;
    }
    if (declared.compressed && declared.samples / kMaxSamplesPerByte >= size) {
        return "declares " + std::to_string(declared.samples) + " samples" + fileSize +
               ", more than " + std::to_string(kMaxSamplesPerByte) + " a byte";
    }
    if (declared.samples > maxSamples) {
        return "declares " + std::to_string(declared.samples) + " samples, more than the " +
               std::to_string(maxSamples) + " a sound may hold (ten minutes of stereo)";
    }
    return "";
}

}  // namespace

std::string CheckSoundLength(const std::string& path) {
    return CheckLength(path, ~std::uint64_t{0});
}

std::string CheckSoundBufferLength(const std::string& path) {
    return CheckLength(path, kMaxBufferSamples);
}

}  // namespace util
