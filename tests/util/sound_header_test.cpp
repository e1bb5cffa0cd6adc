// The lengths sound files declare, read from real files the audio library
// wrote and from forged headers.
#include "util/sound_header.h"

#include <string>

#include <gtest/gtest.h>

#include "engine/resource_test_support.h"
#include "support/forged_media.h"
#include "support/temp_dir.h"

namespace {

TEST(SoundHeader, RealFilesPass) {
    TempDir dir;
    for (const char* name : {"tone.wav", "tone.ogg", "tone.flac"}) {
        const std::string path = restest::WriteSound(dir.File(name), 22050);
        EXPECT_EQ(util::CheckSoundBufferLength(path), "") << name;
        EXPECT_EQ(util::CheckSoundLength(path), "") << name;
    }
    // Other files are left to the audio library, which refuses them unsized.
    EXPECT_EQ(util::CheckSoundBufferLength(dir.Write("junk.wav", "no sound")), "");
    EXPECT_EQ(util::CheckSoundBufferLength(dir.File("missing.wav")), "");
}

TEST(SoundHeader, DeclaredLengthsBeyondTheFileAreRefused) {
    TempDir dir;
    const struct {
        const char* what;
        std::string bytes;
        const char* reason;  // "" for a file that passes
    } cases[] = {
        {"WAV of 4 GB", forged::Wav(0xFFFFFFF0u),
         "declares 4294967280 bytes of samples in a file of 44 bytes"},
        {"WAV one sample short", forged::Wav(2), "declares 2 bytes of samples in a file of 44"},
        {"WAV of no samples", forged::Wav(0), ""},
        {"FLAC of 2^36 samples x 8", forged::Flac(0xFFFFFFFFFull, 8),
         "declares 549755813880 samples in a file of 42 bytes, more than 4096 a byte"},
        {"FLAC of a minute", forged::Flac(44100 * 60, 2), "declares 5292000 samples"},
        {"FLAC of little", forged::Flac(1000, 2), ""},
    };
    for (const auto& c : cases) {
        const std::string path = dir.Write("forged", c.bytes);
        const std::string reason = util::CheckSoundBufferLength(path);
        if (std::string(c.reason).empty()) {
            EXPECT_EQ(reason, "") << c.what;
        } else {
            EXPECT_EQ(reason.rfind(c.reason, 0), 0u) << c.what << ": " << reason;
        }
    }
}

// An Ogg file's length is its last page's granule position.
TEST(SoundHeader, AnOggFileDeclaringMoreThanItHoldsIsRefused) {
    TempDir dir;
    const std::string path = restest::WriteSound(dir.File("tone.ogg"), 22050);
    std::string bytes = ReadFile(path);
    const std::size_t last = bytes.rfind("OggS");
    ASSERT_NE(last, std::string::npos);
    forged::PutLe(bytes, last + 6, 0x0000FFFFFFFFFFFFull, 8);
    const std::string reason = util::CheckSoundLength(dir.Write("forged.ogg", bytes));
    EXPECT_NE(reason.find("samples in a file of"), std::string::npos) << reason;
}

// Sounds decoded whole are bounded by kMaxBufferSamples too; a stream is not.
TEST(SoundHeader, BuffersHaveAnUpperBoundStreamsDoNot) {
    TempDir dir;
    // Frames enough for the declared length to pass the per-byte bound.
    const std::string path = dir.Write(
        "long.flac", forged::Flac(util::kMaxBufferSamples / 2 + 1, 2) + std::string(20000, '\0'));
    EXPECT_NE(util::CheckSoundBufferLength(path).find("more than the 57600000 a sound may hold"),
              std::string::npos)
        << util::CheckSoundBufferLength(path);
    EXPECT_EQ(util::CheckSoundLength(path), "");
}

}  // namespace

namespace {

// The checks fail closed: a file of a known format whose length cannot be
// found is refused, and a length found after many chunks still counts.
TEST(SoundHeader, AFileWhoseLengthIsNotFoundIsRefused) {
    TempDir dir;
    // A WAV whose data chunk of 4 GiB comes after 4 100 small chunks.
    std::string manyChunks = forged::Wav(0xFFFFFFF0u);
    std::string junk;
    for (int i = 0; i < 4100; ++i) {
        junk += std::string("junk") + std::string(4, '\0');
    }
    manyChunks.insert(36, junk);
    std::string noData = forged::Wav(0).substr(0, 36);
    forged::PutLe(noData, 4, noData.size() - 8, 4);
    std::string flac = forged::Flac(1000, 2);
    flac[4] = 3;  // a first block other than the stream information
    std::string ogg = ReadFile(restest::WriteSound(dir.File("tone.ogg"), 22050));
    std::string lostGranule = ogg;
    for (std::size_t at = lostGranule.find("OggS"); at != std::string::npos;
         at = lostGranule.find("OggS", at + 4)) {
        forged::PutLe(lostGranule, at + 6, ~std::uint64_t{0}, 8);
    }
    std::string notVorbis = ogg;
    notVorbis.replace(notVorbis.find("vorbis"), 6, "VORBIS");
    const struct {
        const char* what;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"WAV with 4 100 chunks before its data", manyChunks,
         "declares 4294967280 bytes of samples in a file of"},
        {"WAV without a data chunk", noData, "is a WAV file without a data chunk"},
        {"WAV whose data comes before its format",
         std::string("RIFF\x14\0\0\0WAVEdata\x04\0\0\0\0\0\0\0", 24),
         "is a WAV file without a format chunk before its data"},
        {"FLAC without its stream information", flac,
         "is a FLAC file without its stream information first"},
        {"Ogg without a page that ends a packet", lostGranule,
         "is an Ogg file without a Vorbis stream whose length can be read"},
        {"Ogg without a Vorbis stream", notVorbis,
         "is an Ogg file without a Vorbis stream whose length can be read"},
        {"Ogg after 1 000 other bytes", std::string(1000, 'x') + ogg, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string reason = util::CheckSoundLength(dir.Write("forged", c.bytes));
        if (std::string(c.reason).empty()) {
            EXPECT_EQ(reason, "");
        } else {
            EXPECT_EQ(reason.rfind(c.reason, 0), 0u) << reason;
        }
    }
}

}  // namespace
