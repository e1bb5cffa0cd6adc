// Small sound and image files whose headers declare far more than they hold,
// for the tests of the header readers and of the loaders that use them.
#ifndef ZARVOK_TESTS_SUPPORT_FORGED_MEDIA_H
#define ZARVOK_TESTS_SUPPORT_FORGED_MEDIA_H

#include <cstdint>
#include <string>

namespace forged {

inline void PutLe(std::string& bytes, std::size_t at, std::uint64_t value, int count) {
    for (int i = 0; i < count; ++i) {
        bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    }
}

inline void PutBe(std::string& bytes, std::size_t at, std::uint64_t value, int count) {
    for (int i = 0; i < count; ++i) {
        bytes[at + i] = static_cast<char>((value >> (8 * (count - 1 - i))) & 0xFF);
    }
}

// A 44-byte WAV: 16-bit mono PCM whose data chunk declares `dataBytes`
// bytes and holds none.
inline std::string Wav(std::uint32_t dataBytes) {
    std::string bytes = std::string("RIFF") + std::string(4, '\0') + "WAVEfmt " +
                        std::string(20, '\0') + "data" + std::string(4, '\0');
    PutLe(bytes, 4, 36 + static_cast<std::uint64_t>(dataBytes), 4);
    PutLe(bytes, 16, 16, 4);     // fmt chunk size
    PutLe(bytes, 20, 1, 2);      // PCM
    PutLe(bytes, 22, 1, 2);      // channels
    PutLe(bytes, 24, 22050, 4);  // sample rate
    PutLe(bytes, 28, 44100, 4);  // bytes a second
    PutLe(bytes, 32, 2, 2);      // block align
    PutLe(bytes, 34, 16, 2);     // bits per sample
    PutLe(bytes, 40, dataBytes, 4);
    return bytes;
}

// A 42-byte FLAC: the marker and a STREAMINFO block declaring `samples`
// samples of each of `channels` channels, and no frames.
inline std::string Flac(std::uint64_t samples, unsigned channels) {
    std::string bytes = std::string("fLaC") + std::string(38, '\0');
    bytes[4] = static_cast<char>(0x80);  // last metadata block, STREAMINFO
    PutBe(bytes, 5, 34, 3);
    std::string info(34, '\0');
    PutBe(info, 0, 4096, 2);
    PutBe(info, 2, 4096, 2);
    // 20 bits of sample rate (44100), 3 of channels - 1, 5 of bits - 1 (15),
    // 36 of total samples.
    const std::uint64_t packed = (std::uint64_t{44100} << 44) |
                                 (std::uint64_t{channels - 1} << 41) | (std::uint64_t{15} << 36) |
                                 (samples & 0xFFFFFFFFFull);
    PutBe(info, 10, packed, 8);
    bytes.replace(8, 34, info);
    return bytes;
}

// Image files of each format the decoder family reads without a signature
// check of their data: `pixels` true gives a whole, valid file of
// width x height grey pixels; false only its header, which declares that
// size and holds no pixel data (a few bytes after it, so parsers that look
// for more than the header find it).

// BMP, 24 bits a pixel, bottom-up.
inline std::string Bmp(unsigned width, unsigned height, bool pixels) {
    const std::size_t row = (width * 3 + 3) / 4 * 4;
    std::string bytes(54, '\0');
    bytes[0] = 'B';
    bytes[1] = 'M';
    PutLe(bytes, 2, 54 + (pixels ? row * height : 0), 4);
    PutLe(bytes, 10, 54, 4);
    PutLe(bytes, 14, 40, 4);
    PutLe(bytes, 18, width, 4);
    PutLe(bytes, 22, height, 4);
    PutLe(bytes, 26, 1, 2);
    PutLe(bytes, 28, 24, 2);
    return bytes + (pixels ? std::string(row * height, '\x80') : std::string(8, '\0'));
}

// TGA, 24 bits a pixel; run-length coded (one run packet a pixel) or raw.
inline std::string Tga(unsigned width, unsigned height, bool runLength, bool pixels) {
    std::string bytes(18, '\0');
    bytes[2] = static_cast<char>(runLength ? 10 : 2);
    PutLe(bytes, 12, width, 2);
    PutLe(bytes, 14, height, 2);
    bytes[16] = 24;
    if (!pixels) {
        return bytes + std::string(8, '\0');
    }
    const std::size_t count = std::size_t{width} * height;
    return bytes + (runLength ? [count] {
        std::string packets;
        for (std::size_t i = 0; i < count; ++i) {
            packets += std::string("\x80\x80\x80\x80", 4);  // a run of one pixel
        }
        return packets;
    }()
                                       : std::string(count * 3, '\x80'));
}

// Binary PNM (P6).
inline std::string Pnm(unsigned width, unsigned height, bool pixels) {
    return "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n" +
           (pixels ? std::string(std::size_t{width} * height * 3, '\x80') : std::string(8, '\0'));
}

// PSD, 8-bit RGB, raw planes.
inline std::string Psd(unsigned width, unsigned height, bool pixels) {
    std::string bytes(26 + 12 + 2, '\0');
    bytes.replace(0, 4, "8BPS");
    PutBe(bytes, 4, 1, 2);
    PutBe(bytes, 12, 3, 2);
    PutBe(bytes, 14, height, 4);
    PutBe(bytes, 18, width, 4);
    PutBe(bytes, 22, 8, 2);
    PutBe(bytes, 24, 3, 2);
    return bytes +
           (pixels ? std::string(std::size_t{width} * height * 3, '\x80') : std::string(8, '\0'));
}

// Radiance HDR: the header, then run-length coded lines that end with the
// file (`pixels` false), or flat pixels (true; narrower than 8, so flat).
inline std::string Hdr(unsigned width, unsigned height, bool pixels) {
    std::string bytes = "#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y " + std::to_string(height) +
                        " +X " + std::to_string(width) + "\n";
    if (pixels) {
        return bytes + std::string(std::size_t{width} * height * 4, '\x80');
    }
    std::string line(4, '\0');
    line[0] = 2;
    line[1] = 2;
    PutBe(line, 2, width, 2);
    return bytes + line + std::string(2, '\x02');
}

// Softimage PIC: the header and one uncompressed RGB channel packet.
inline std::string Pic(unsigned width, unsigned height, bool pixels) {
    std::string bytes(104, '\0');
    bytes.replace(0, 4, "\x53\x80\xF6\x34");
    bytes.replace(88, 4, "PICT");
    PutBe(bytes, 92, width, 2);
    PutBe(bytes, 94, height, 2);
    bytes += std::string("\x00\x08\x00\xE0", 4);  // last packet, 8 bits, raw, RGB
    return bytes +
           (pixels ? std::string(std::size_t{width} * height * 3, '\x80') : std::string(8, '\0'));
}

}  // namespace forged

#endif  // ZARVOK_TESTS_SUPPORT_FORGED_MEDIA_H
