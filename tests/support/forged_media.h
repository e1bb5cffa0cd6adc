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

}  // namespace forged

#endif  // ZARVOK_TESTS_SUPPORT_FORGED_MEDIA_H
