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
        const std::string path = restest::WriteImage(dir.File(name), 7, 5, sf::Color::Green);
        const auto size = util::ReadImageSize(path);
        ASSERT_TRUE(size) << name;
        EXPECT_EQ(size->width, 7u) << name;
        EXPECT_EQ(size->height, 5u) << name;
    }
    std::string gif = "GIF89a" + std::string(7, '\0');
    forged::PutLe(gif, 6, 300, 2);
    forged::PutLe(gif, 8, 20000, 2);
    std::string psd = "8BPS" + std::string(22, '\0');
    forged::PutBe(psd, 14, 40000, 4);  // height
    forged::PutBe(psd, 18, 30, 4);     // width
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
    EXPECT_FALSE(util::ReadImageSize(dir.Write("junk", "no picture at all, none")));
    EXPECT_FALSE(util::ReadImageSize(dir.File("missing.png")));
}

// Files the image library wrote, with their headers changed to declare
// 20000 x 30000 pixels.
TEST(ImageHeader, ReadsForgedDimensions) {
    TempDir dir;
    const struct {
        const char* name;
        void (*forge)(std::string&);
    } cases[] = {
        {"png",
         [](std::string& b) { forged::PutBe(b, 16, 20000, 4), forged::PutBe(b, 20, 30000, 4); }},
        {"bmp",
         [](std::string& b) { forged::PutLe(b, 18, 20000, 4), forged::PutLe(b, 22, 30000, 4); }},
        {"tga",
         [](std::string& b) { forged::PutLe(b, 12, 20000, 2), forged::PutLe(b, 14, 30000, 2); }},
        {"jpg",
         [](std::string& b) {
             const std::size_t frame = b.find("\xFF\xC0");
             forged::PutBe(b, frame + 5, 30000, 2);
             forged::PutBe(b, frame + 7, 20000, 2);
         }},
    };
    for (const auto& c : cases) {
        const std::string path =
            restest::WriteImage(dir.File(std::string("a.") + c.name), 7, 5, sf::Color::Green);
        std::string bytes = ReadFile(path);
        c.forge(bytes);
        const auto size = util::ReadImageSize(dir.Write(std::string("big.") + c.name, bytes));
        ASSERT_TRUE(size) << c.name;
        EXPECT_EQ(size->width, 20000u) << c.name;
        EXPECT_EQ(size->height, 30000u) << c.name;
    }
}

}  // namespace
