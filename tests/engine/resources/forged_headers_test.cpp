// Sound and image files whose headers declare far more than they hold, given
// to the loaders through the script functions: each gives its stand-in (an
// empty buffer, the black square, no music) with one message, decodes
// nothing, keeps memory bounded and lets no exception reach the interpreter.
#include <sys/resource.h>

#include <string>

#include <gtest/gtest.h>
#include <SFML/Graphics/Image.hpp>

#include "engine/audio/music_player.h"
#include "engine/resource_test_support.h"
#include "engine/resources/image_mgr.h"
#include "engine/resources/soundbuf_mgr.h"
#include "support/forged_media.h"
#include "support/temp_dir.h"

namespace {

using restest::RunLua;
using restest::Unique;

// The most memory the process has held so far, in kilobytes.
long PeakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Loading a forged file may not raise the peak by more than this.
constexpr long kBoundKilobytes = 64 * 1024;

TEST(ForgedHeaders, SoundsGiveSilenceWithAMessage) {
    TempDir dir;
    const struct {
        const char* what;
        std::string path;
    } cases[] = {
        {"WAV of 4 GB", dir.Write("huge.wav", forged::Wav(0xFFFFFFF0u))},
        {"FLAC of 2^36 samples x 8", dir.Write("huge.flac", forged::Flac(0xFFFFFFFFFull, 8))},
        {"FLAC of 2^32 samples", dir.Write("long.flac", forged::Flac(0xFFFFFFFFull, 1))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = Unique("forged sound");
        const long before = PeakKilobytes();
        testing::internal::CaptureStderr();
        const restest::ScriptResult result =
            RunLua("assert(SoundbufManager.LoadSoundbuf('" + c.path + "', '" + name + "'))");
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(result.ok) << result.error;
        EXPECT_EQ(SoundbufManager::GetInstance().GetSoundbuf(name).getSampleCount(), 0u);
        EXPECT_LT(PeakKilobytes() - before, kBoundKilobytes);
        EXPECT_NE(errors.find("SoundbufManager.LoadSoundbuf: sound file " + c.path + " declares "),
                  std::string::npos)
            << errors;
        EXPECT_NE(errors.find("; using silence\n"), std::string::npos) << errors;
    }
}

TEST(ForgedHeaders, MusicIsRefusedBeforeItOpens) {
    TempDir dir;
    for (const std::string& path : {dir.Write("huge.wav", forged::Wav(0xFFFFFFF0u)),
                                    dir.Write("huge.flac", forged::Flac(0xFFFFFFFFFull, 8))}) {
        testing::internal::CaptureStderr();
        MusicPlayer::GetInstance().Play(path);
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_EQ(MusicPlayer::GetInstance().Stream().getStatus(), sf::Music::Stopped) << path;
        EXPECT_NE(errors.find("music file " + path + " declares "), std::string::npos) << errors;
    }
}

// A PNG of 16384 x 16384 pixels of one colour takes a megabyte and decodes
// into a gigabyte; a header changed to say so stands for it, refused unread.
TEST(ForgedHeaders, ImagesBeyondTheSideLimitGiveTheBlackSquare) {
    TempDir dir;
    const std::string small = restest::WriteImage(dir.File("small.png"), 3, 2, sf::Color::Blue);
    const unsigned long side = ImageSideLimit();
    const struct {
        unsigned long width;
        unsigned long height;
        bool refused;
    } cases[] = {{16384, 16384, true}, {side + 1, 1, true}, {1, side + 1, true}, {3, 2, false}};
    for (const auto& c : cases) {
        std::string bytes = ReadFile(small);
        forged::PutBe(bytes, 16, c.width, 4);
        forged::PutBe(bytes, 20, c.height, 4);
        const std::string path = dir.Write("bomb.png", bytes);
        const std::string name = Unique("bomb");
        const long before = PeakKilobytes();
        testing::internal::CaptureStderr();
        ASSERT_TRUE(RunLua("assert(ImageManager.LoadImage('" + path + "', '" + name + "'))").ok);
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_LT(PeakKilobytes() - before, kBoundKilobytes);
        const sf::Vector2u size = ImageManager::GetInstance().GetImage(name).GetSize();
        const std::string declared =
            "declares " + std::to_string(c.width) + " x " + std::to_string(c.height) + " pixels";
        if (c.refused) {
            EXPECT_EQ(size, sf::Vector2u(10, 10)) << declared;
            EXPECT_NE(
                errors.find("ImageManager.LoadImage: image file " + path + " " + declared +
                            ", more than the " + std::to_string(side) + " x " +
                            std::to_string(side) + " an image may have; using a black square"),
                std::string::npos)
                << errors;
        } else {
            EXPECT_EQ(size, sf::Vector2u(3, 2));
            EXPECT_EQ(errors, "");
        }
    }
}

// Files of a few bytes whose header declares 4096 x 4096 pixels (within the
// side limit and the pixel budget), in every format whose data the decoders
// read on past the end of the file as zeros: each is refused from what it
// holds, before a pixel is decoded. The same formats whole still load.
TEST(ForgedHeaders, ImagesHoldingLessThanTheirSizeNeedsGiveTheBlackSquare) {
    TempDir dir;
    const struct {
        const char* format;
        std::string (*make)(unsigned width, unsigned height, bool pixels);
    } formats[] = {
        {"bmp", forged::Bmp},
        {"tga", [](unsigned w, unsigned h, bool p) { return forged::Tga(w, h, false, p); }},
        {"tga rle", [](unsigned w, unsigned h, bool p) { return forged::Tga(w, h, true, p); }},
        {"pnm", forged::Pnm},
        {"psd", forged::Psd},
        {"hdr", forged::Hdr},
        {"pic", forged::Pic},
    };
    // The interpreter, the image manager and the graphics context come into
    // being with a first image, before any peak is measured (under the
    // address sanitizer they alone take more than the bound).
    const std::string firstPath = dir.Write("first.img", forged::Bmp(3, 2, true));
    ASSERT_TRUE(
        RunLua("assert(ImageManager.LoadImage('" + firstPath + "', '" + Unique("first") + "'))")
            .ok);
    for (const auto& f : formats) {
        SCOPED_TRACE(f.format);
        const std::string forgedPath = dir.Write("forged.img", f.make(4096, 4096, false));
        const std::string forgedName = Unique("forged image");
        const long before = PeakKilobytes();
        testing::internal::CaptureStderr();
        ASSERT_TRUE(
            RunLua("assert(ImageManager.LoadImage('" + forgedPath + "', '" + forgedName + "'))")
                .ok);
        std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_LT(PeakKilobytes() - before, kBoundKilobytes);
        EXPECT_EQ(ImageManager::GetInstance().GetImage(forgedName).GetSize(), sf::Vector2u(10, 10));
        EXPECT_NE(errors.find("ImageManager.LoadImage: image file " + forgedPath + " "),
                  std::string::npos)
            << errors;
        EXPECT_NE(errors.find("; using a black square\n"), std::string::npos) << errors;

        const std::string wholePath = dir.Write("whole.img", f.make(3, 2, true));
        const std::string wholeName = Unique("whole image");
        testing::internal::CaptureStderr();
        ASSERT_TRUE(
            RunLua("assert(ImageManager.LoadImage('" + wholePath + "', '" + wholeName + "'))").ok);
        errors = testing::internal::GetCapturedStderr();
        EXPECT_EQ(ImageManager::GetInstance().GetImage(wholeName).GetSize(), sf::Vector2u(3, 2));
        EXPECT_EQ(errors, "");
    }
}

// The pixel budgets, made small through the seam: one image past its own,
// then images past what is left of the budget of all of them.
TEST(ForgedHeaders, PixelBudgetsRefuseImagesWithAMessage) {
    TempDir dir;
    ImageManager& images = ImageManager::GetInstance();
    images.SetPixelBudgets(100, images.LoadedPixels() + 150);
    const struct {
        unsigned width;
        unsigned height;
        const char* refusal;  // "" when loaded
    } cases[] = {
        {12, 9, "declares 12 x 9 pixels, more than the 100 one image may have"}, {10, 10, ""},
        {8, 8, "(8 x 8 pixels) is more than the 50 pixels left of the "},        {5, 10, ""},
        {1, 1, "(1 x 1 pixels) is more than the 0 pixels left of the "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        const std::string path =
            restest::WriteImage(dir.File("budget" + std::to_string(c.width) + ".png"), c.width,
                                c.height, sf::Color::Red);
        const std::string name = Unique("budget");
        testing::internal::CaptureStderr();
        ASSERT_TRUE(RunLua("assert(ImageManager.LoadImage('" + path + "', '" + name + "'))").ok);
        const std::string errors = testing::internal::GetCapturedStderr();
        const sf::Vector2u size = images.GetImage(name).GetSize();
        if (c.refusal[0] == '\0') {
            EXPECT_EQ(size, sf::Vector2u(c.width, c.height));
            EXPECT_EQ(errors, "");
        } else {
            EXPECT_EQ(size, sf::Vector2u(10, 10));
            EXPECT_NE(errors.find("image file " + path + " " + c.refusal), std::string::npos)
                << errors;
        }
    }
    images.SetPixelBudgets(kMaxImagePixels, kMaxLoadedImagePixels);
}

}  // namespace
