// The dimensions image files declare, read from real files the image library
// wrote and from headers changed to declare more.
#include "util/image_header.h"

#include <string>

#include <gtest/gtest.h>

#include "engine/resource_test_support.h"
#include "support/forged_media.h"
#include "support/temp_dir.h"

namespace {

TEST(ImageHeader, ReadsTheDimensionsOfEveryFormat) {
    TempDir dir;
    for (const char* name : {"a.png", "a.bmp", "a.tga", "a.jpg"}) {
        // Each name writes a real 7 x 5 file through restest::WriteImage; only the extension
        // differs between passes.
        const std::string path = restest::WriteImage(dir.File(name), 7, 5, sf::Color::Green);
        const auto size = util::ReadImageSize(path);
        ASSERT_TRUE(size) << name;
        EXPECT_EQ(size->width, 7u) << name;
        EXPECT_EQ(size->height, 5u) << name;
    }
    // A GIF header built by hand: the signature, then the width as two little-endian bytes at
    // offset 6 and the height at offset 8.
    std::string gif = "GIF89a" + std::string(7, '\0');
    forged::PutLe(gif, 6, 300, 2);
    forged::PutLe(gif, 8, 20000, 2);
    // A 26-byte PSD header whose big-endian fields are set at the offsets below, with the height
    // stored before the width.
    std::string psd = "8BPS" + std::string(22, '\0');
    forged::PutBe(psd, 4, 1, 2);       // version
    forged::PutBe(psd, 12, 3, 2);      // channels
    forged::PutBe(psd, 14, 40000, 4);  // height
    forged::PutBe(psd, 18, 30, 4);     // width
    forged::PutBe(psd, 22, 8, 2);      // bits a channel
    forged::PutBe(psd, 24, 3, 2);      // colour mode: RGB
    // Sizes such as 20000 and 40000 exceed the 8192 limit used by CheckImageFile later, yet
    // ReadImageSize still returns the declared numbers.
    const struct {
        const char* what;
        std::string bytes;
        unsigned long width;
        unsigned long height;
    } cases[] = {
        {"GIF", gif, 300, 20000},
        {"PSD", psd, 30, 40000},
        {"PNM", "P6\n# comment\n12000 4\n255\n", 12000, 4},
        {"HDR", "#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y 9000 +X 8\n", 8, 9000},
    };
    for (const auto& c : cases) {
        const auto size = util::ReadImageSize(dir.Write("forged", c.bytes));
        ASSERT_TRUE(size) << c.what;
        EXPECT_EQ(size->width, c.width) << c.what;
        EXPECT_EQ(size->height, c.height) << c.what;
    }
    // Text with no known signature and a path with no file behind it both give an empty result
    // rather than a size.
    EXPECT_FALSE(util::ReadImageSize(dir.Write("junk", "no picture at all, none")));
    EXPECT_FALSE(util::ReadImageSize(dir.File("missing.png")));
}

// Files the image library wrote, with their headers changed to declare
// 20000 x 10000 pixels (the decoder's header parser itself refuses a PNG of
// more than a gigabyte of pixels, as its decoder does).
TEST(ImageHeader, ReadsForgedDimensions) {
    TempDir dir;
    // Each forge function overwrites the size fields of a genuine file in place, big-endian for
    // PNG and JPEG and little-endian for BMP and TGA.
    const struct {
        const char* name;
        void (*forge)(std::string&);
    } cases[] = {
        {"png",
         [](std::string& b) { forged::PutBe(b, 16, 20000, 4), forged::PutBe(b, 20, 10000, 4); }},
        {"bmp",
         [](std::string& b) { forged::PutLe(b, 18, 20000, 4), forged::PutLe(b, 22, 10000, 4); }},
        {"tga",
         [](std::string& b) { forged::PutLe(b, 12, 20000, 2), forged::PutLe(b, 14, 10000, 2); }},
        {"jpg",
         [](std::string& b) {
             // The JPEG offsets are taken from its baseline frame marker, because the segments
             // before it vary in length; the height sits five bytes after the marker and the width
             // seven.
             const std::size_t frame = b.find("\xFF\xC0");
             forged::PutBe(b, frame + 5, 10000, 2);
             forged::PutBe(b, frame + 7, 20000, 2);
         }},
    };
    for (const auto& c : cases) {
        const std::string path =
            restest::WriteImage(dir.File(std::string("a.") + c.name), 7, 5, sf::Color::Green);
        // The file is read whole, patched in memory and written under a new name, so the file it
        // came from is left as written.
        std::string bytes = ReadFile(path);
        c.forge(bytes);
        const auto size = util::ReadImageSize(dir.Write(std::string("big.") + c.name, bytes));
        ASSERT_TRUE(size) << c.name;
        EXPECT_EQ(size->width, 20000u) << c.name;
        EXPECT_EQ(size->height, 10000u) << c.name;
    }
}

}  // namespace

namespace {

// Builds one PNG chunk: a four-byte big-endian data length, the four-letter kind, the data, then
// four zero bytes where the checksum goes; IEND with no data comes to 12 bytes.
std::string PngChunk(const std::string& kind, const std::string& data) {
    std::string chunk(4, '\0');
    forged::PutBe(chunk, 0, data.size(), 4);
    return chunk + kind + data + std::string(4, '\0');  // the checksum is not read
}

// Headers whose size lies past where a fixed-size reader looks, and a PNG
// whose compressed data is far more than its size can need: each is refused
// before a pixel is decoded, with why. Real files pass.
TEST(ImageHeader, HeaderChecksFailClosed) {
    TempDir dir;
    std::string jpeg = "\xFF\xD8";
    // 100 001 four-byte comment segments, 400 004 bytes in all, come before the frame, so the size
    // lies far past any fixed-size look at the start.
    for (int i = 0; i < 100001; ++i) {
        jpeg += std::string("\xFF\xFE\x00\x02", 4);
    }
    std::string frame(
        "\xFF\xC0\x00\x11\x08\x00\x00\x00\x00\x03\x01\x11\x00\x02\x11\x01\x03\x11\x01", 19);
    // The frame's height and width are both set to 20000, above the 8192 limit passed to
    // CheckImageFile.
    forged::PutBe(frame, 5, 20000, 2);
    forged::PutBe(frame, 7, 20000, 2);
    jpeg += frame + "\xFF\xD9";
    // The header declares 1 x 1 pixels at 8 bits a sample in RGBA, while the IDAT after it carries
    // 2 << 20 = 2 097 152 zero bytes.
    std::string ihdr(13, '\0');
    forged::PutBe(ihdr, 0, 1, 4);
    forged::PutBe(ihdr, 4, 1, 4);
    ihdr[8] = 8;  // bits a sample
    ihdr[9] = 6;  // RGBA
    const std::string png = std::string("\x89PNG\r\n\x1a\n", 8) + PngChunk("IHDR", ihdr) +
                            PngChunk("IDAT", std::string(2 << 20, '\0')) + PngChunk("IEND", "");
    const struct {
        const char* what;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"PNM with a comment past 4 096 bytes",
         "P6\n# " + std::string(5000, 'x') + "\n20000 20000\n255\n",
         "declares 20000 x 20000 pixels, more than the 8192 x 8192 an image may have"},
        {"JPEG with 100 001 comments before its frame", jpeg,
         "declares 20000 x 20000 pixels, more than the 8192 x 8192 an image may have"},
        {"HDR with a header past 4 096 bytes",
         "#?RADIANCE\n# " + std::string(5000, 'y') +
             "\nFORMAT=32-bit_rle_rgbe\n\n-Y 11000 +X 11000\n",
         "declares 11000 x 11000 pixels, more than the 8192 x 8192 an image may have"},
        {"PNG of 1 x 1 with 2 MB of compressed pixels", png,
         "holds more than 65546 bytes of compressed pixels, more than its declared size can "
         "need"},
        {"PNM whose size lies past 4 MiB of comment",
         "P6\n# " + std::string(5 << 20, 'z') + "\n20 20\n255\n",
         "is not an image the game can read ("},
        {"JPEG whose Huffman table lists 4 080 codes",
         std::string("\xFF\xD8\xFF\xC4\x00\x13\x00", 7) + std::string(16, '\xFF') + frame +
             "\xFF\xD9",
         "is not an image the game can read (a Huffman table lists more than 256 codes)"},
        {"JPEG after fill bytes, its Huffman table cut short by the end of the file",
         std::string("\xFF\xFF\xFF\xD8\xFF\xFE\x00\x02\xFF\xC4\x01\xFE\x00\x02\xFF\xC4", 16) +
             std::string("\x01\xFE\xFF\xFF\x00\x00", 6),
         "is not an image the game can read (a Huffman table lists more than 256 codes)"},
        {"JPEG whose last segment runs past its end (once read for good)",
         std::string("\xFF\xD8\xFF\xFE\x00\x02\x40\xFF\xFE\x00\x02", 11) + std::string(11, '\xEE') +
             std::string("\xFF\xFF\xFF\xEE\x03\x11\x01\xFF\xD9", 9),
         "is not an image the game can read ("},
        {"PNM whose width overflows the parser's number", "P6\n# comment\n2222222222 4\n255\n",
         "is not an image the game can read (a number of its header is too large)"},
        {"junk", "no picture at all, none", "is not an image the game can read ("},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // CheckImageFile returns an empty string for an acceptable file and otherwise a reason;
        // 8192 is the largest width and height allowed.
        const std::string reason = util::CheckImageFile(dir.Write("forged", c.bytes), 8192);
        // rfind from position 0 tests that the reason starts with the expected text, so cases
        // ending in an open parenthesis fix only the general wording and not the detail inside.
        EXPECT_EQ(reason.rfind(c.reason, 0), 0u) << reason;
    }
    for (const char* name : {"a.png", "a.bmp", "a.tga", "a.jpg"}) {
        // Genuine 300 x 200 files of each format must pass with an empty reason, so the checks do
        // not refuse ordinary images.
        const std::string path = restest::WriteImage(dir.File(name), 300, 200, sf::Color::Green);
        EXPECT_EQ(util::CheckImageFile(path, 8192), "") << name;
    }
}

}  // namespace
