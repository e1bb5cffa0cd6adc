/*
 * Tests for the image manager and its script bindings. A file is loaded under a name, and the
 * first image stored under that name stays. A file that cannot be read, or that is wider than any
 * texture, stores the 10 x 10 black image, and every unknown name shares one such image. Script
 * Image values refer to the manager's picture and do not own it. Forged registry entries and
 * forged metatables are refused. The manager and the interpreter are singletons that outlive each
 * test, so every test uses Unique names, and each RunWithoutTextures is undone with
 * RunWithTextures before any expectation can stop the test.
 */
#include "engine/resources/image_mgr.h"

#include <string>

#include <gtest/gtest.h>
#include <SFML/Graphics/Image.hpp>

#include "engine/resource_test_support.h"
#include "engine/resources/image_mgr_lua.h"
#include "engine/resources/textureless.h"
#include "support/assert_capture.h"
#include "support/temp_dir.h"

namespace {

using restest::RunLua;
using restest::Unique;

// setmetatable for any value, as the debug library's.
int ForceMetatable(lua_State* L) {
    // Filling the stack to two slots supplies a nil when no table is given, so lua_setmetatable
    // always finds a value to pop. A nil clears the metatable. Unlike the script's setmetatable,
    // it accepts any kind of value at index 1.
    lua_settop(L, 2);
    lua_setmetatable(L, 1);
    return 0;
}

// Gives scripts the globals `registry` (the interpreter's registry) and
// `forceMetatable`: what a script with the whole debug library would have.
void ExposeRegistry() {
    lua_State* L = restest::Lua();
    // The registry table is put on the stack and stored as a global, so scripts can read and
    // overwrite registry.Image.
    lua_pushvalue(L, LUA_REGISTRYINDEX);
    lua_setglobal(L, "registry");
    lua_register(L, "forceMetatable", ForceMetatable);
}

// True when `image` is the 10 x 10 opaque black image.
bool IsNullImage(const Picture& image) {
    // Both the picture's size and its texture's size must be 10 x 10. A picture without a texture
    // never counts as the null image.
    if (image.GetSize() != sf::Vector2u(10, 10) || image.GetTexture() == nullptr ||
        image.GetTexture()->getSize() != sf::Vector2u(10, 10)) {
        return false;
    }
    // The texture is copied back from the graphics card, so every one of the 100 pixels can be
    // checked for opaque black.
    const sf::Image pixels = image.GetTexture()->copyToImage();
    for (unsigned y = 0; y < 10; ++y) {
        for (unsigned x = 0; x < 10; ++x) {
            if (pixels.getPixel(x, y) != sf::Color(0, 0, 0, 255)) {
                return false;
            }
        }
    }
    return true;
}

// The image an Image value held by the global `global` refers to.
Picture* ImageOfGlobal(const char* global) {
    lua_State* L = restest::Lua();
    // The global is read onto the stack and converted, and the pop leaves the stack as it was.
    lua_getglobal(L, global);
    Picture* image = ToScriptImage(L, -1);
    lua_pop(L, 1);
    return image;
}

TEST(ImageManager, LoadsAFileAndKeepsTheFirstImageUnderAName) {
    TempDir dir;
    const std::string first = restest::WriteImage(dir.File("a.png"), 4, 2, sf::Color::Blue);
    const std::string second = restest::WriteImage(dir.File("b.png"), 3, 3, sf::Color::Green);
    const std::string name = Unique("image");
    ImageManager& images = ImageManager::GetInstance();
    AssertCapture capture;
    // The first load under a fresh name returns true. A second load under the same name returns
    // false and keeps the first image.
    EXPECT_TRUE(images.LoadImage(first, name));
    EXPECT_FALSE(images.LoadImage(second, name));
    EXPECT_TRUE(capture.Empty());

    const Picture& picture = images.GetImage(name);
    EXPECT_EQ(picture.GetSize(), sf::Vector2u(4, 2));
    ASSERT_NE(picture.GetTexture(), nullptr);
    const sf::Texture& image = *picture.GetTexture();
    EXPECT_EQ(image.getSize(), sf::Vector2u(4, 2));
    const sf::Image pixels = image.copyToImage();
    // The corner pixel is expected red while the rest has the fill colour, so an image that was
    // flipped or transposed on upload fails here.
    EXPECT_EQ(pixels.getPixel(0, 0), sf::Color::Red);
    EXPECT_EQ(pixels.getPixel(3, 1), sf::Color::Blue);
    EXPECT_TRUE(image.isSmooth());
    // A second lookup returns the same object, so references to the picture stay valid.
    EXPECT_EQ(&images.GetImage(name), &picture);
}

TEST(ImageManager, AFileThatCannotBeReadStoresTheNullImage) {
    TempDir dir;
    // The cases are a missing file, a file that is not an image, a folder and an empty path. Each
    // one still fills its name, so LoadImage returns true.
    const std::string cases[] = {
        dir.File("missing.png"),
        dir.Write("garbage.png", "this is not an image"),
        dir.Path().string(),  // a folder
        "",
    };
    for (const std::string& path : cases) {
        const std::string name = Unique("broken image");
        AssertCapture capture;
        EXPECT_TRUE(ImageManager::GetInstance().LoadImage(path, name)) << path;
        EXPECT_TRUE(capture.Empty()) << path;  // told, never asserted
        const Picture& image = ImageManager::GetInstance().GetImage(name);
        EXPECT_TRUE(IsNullImage(image)) << path;
        // The null image is smoothed like any image that loads.
        EXPECT_TRUE(image.GetTexture()->isSmooth()) << path;
    }
}

TEST(ImageManager, AnImageTooLargeForTheGraphicsCardStoresTheNullImage) {
    TempDir dir;
    // The file itself can be read, but it is one pixel wider than a texture may be. The failed
    // upload must also leave the null image.
    const unsigned width = sf::Texture::getMaximumSize() + 1;
    const std::string path = restest::WriteImage(dir.File("wide.png"), width, 1, sf::Color::Blue);
    const std::string name = Unique("wide image");
    AssertCapture capture;
    EXPECT_TRUE(ImageManager::GetInstance().LoadImage(path, name));
    EXPECT_TRUE(capture.Empty());
    EXPECT_TRUE(IsNullImage(ImageManager::GetInstance().GetImage(name)));
}

TEST(ImageManager, UnknownNamesShareOneMissingImage) {
    AssertCapture capture;
    const Picture& first = ImageManager::GetInstance().GetImage(Unique("never loaded"));
    const Picture& second = ImageManager::GetInstance().GetImage(Unique("never loaded"));
    // Two different unknown names give the same address, so missing lookups share one object
    // rather than each creating its own.
    EXPECT_EQ(&first, &second);
    EXPECT_TRUE(IsNullImage(first));
    EXPECT_TRUE(capture.Empty());
}

TEST(ImageManager, NamesCompareByteForByte) {
    TempDir dir;
    const std::string small = restest::WriteImage(dir.File("s.png"), 2, 2, sf::Color::Blue);
    const std::string large = restest::WriteImage(dir.File("l.png"), 5, 5, sf::Color::Blue);
    const std::string stem = Unique("Case");
    ImageManager& images = ImageManager::GetInstance();
    EXPECT_TRUE(images.LoadImage(small, stem));
    // The second name only extends the first, and the third is empty. Each one is a separate key,
    // and the empty name is valid.
    EXPECT_TRUE(images.LoadImage(large, "lower " + stem));
    EXPECT_TRUE(images.LoadImage(small, ""));
    AssertCapture capture;
    EXPECT_EQ(images.GetImage(stem).GetSize(), sf::Vector2u(2, 2));
    EXPECT_EQ(images.GetImage("lower " + stem).GetSize(), sf::Vector2u(5, 5));
    EXPECT_EQ(images.GetImage("").GetSize(), sf::Vector2u(2, 2));
    EXPECT_TRUE(capture.Empty());
}

TEST(ImageScript, ImageValuesShareTheManagersImage) {
    TempDir dir;
    const std::string path = restest::WriteImage(dir.File("i.png"), 4, 4, sf::Color::Blue);
    const std::string name = Unique("scripted image");
    // Loading twice from a script gives true and then false. Each GetImage call makes a new
    // userdata, so one ~= two, yet both refer to the same picture.
    ASSERT_TRUE(RunLua("loaded = ImageManager.LoadImage('" + path + "', '" + name +
                       "')\n"
                       "again = ImageManager.LoadImage('" +
                       path + "', '" + name +
                       "')\n"
                       "one = ImageManager.GetImage('" +
                       name +
                       "')\n"
                       "two = ImageManager.GetImage('" +
                       name +
                       "')\n"
                       "assert(loaded == true and again == false)\n"
                       "assert(type(one) == 'userdata' and one ~= two)\n")
                    .ok);
    Picture& picture = ImageManager::GetInstance().GetImage(name);
    EXPECT_EQ(ImageOfGlobal("one"), &picture);
    EXPECT_EQ(ImageOfGlobal("two"), &picture);
    const sf::Texture& image = *picture.GetTexture();

    // Smoothing switched through one value is seen through the other.
    EXPECT_TRUE(image.isSmooth());
    ASSERT_TRUE(RunLua("one:SetSmooth(false)").ok);
    EXPECT_FALSE(image.isSmooth());
    ASSERT_TRUE(RunLua("two:SetSmooth(true)").ok);
    EXPECT_TRUE(image.isSmooth());
    ASSERT_TRUE(RunLua("one:SetSmooth(nil)").ok);
    EXPECT_FALSE(image.isSmooth());
    // In Lua only nil and false are false, so the numbers 0 and 1 turn smoothing on.
    ASSERT_TRUE(RunLua("one:SetSmooth(0)").ok);  // only nil and false are false
    EXPECT_TRUE(image.isSmooth());

    // Collecting the values leaves the image alone.
    ASSERT_TRUE(RunLua("one = nil; two = nil; collectgarbage('collect')").ok);
    EXPECT_EQ(&ImageManager::GetInstance().GetImage(name), &picture);
    EXPECT_EQ(image.getSize(), sf::Vector2u(4, 4));
}

TEST(ImageScript, TheImageMetatableIsProtected) {
    ExposeRegistry();
    // The script checks that the metatable is the methods table, and that __metatable hides the
    // real one. It checks that calling __gc directly returns nothing. It then raises the message
    // from setmetatable, so the error text can be checked here.
    const restest::ScriptResult result =
        RunLua("local image = ImageManager.GetImage('" + Unique("meta") +
               "')\n"
               "local methods = getmetatable(image)\n"
               "assert(type(methods) == 'table' and methods.SetSmooth == image.SetSmooth)\n"
               "assert(getmetatable(ImageManager.GetImage('x')) == methods)\n"
               "local reg = registry.Image\n"
               "assert(reg.__index == methods and reg.__metatable == methods)\n"
               "assert(type(reg.__gc) == 'function' and select('#', reg.__gc(image)) == 0)\n"
               "local ok, message = pcall(setmetatable, image, {})\n"
               "assert(not ok)\n"
               "error(message)\n");
    // The exposed globals are cleared before the assertions, so a failure does not leave later
    // tests with the registry.
    ASSERT_TRUE(RunLua("registry, forceMetatable = nil, nil").ok);
    ASSERT_FALSE(result.ok);
    // Lua 5.1's setmetatable takes tables only, so it refuses an Image value
    // before even looking at "__metatable".
    EXPECT_NE(result.error.find("bad argument #1 to '?' (table expected, got userdata)"),
              std::string::npos)
        << result.error;
}

TEST(ImageScript, SetSmoothChecksItsArguments) {
    ASSERT_TRUE(RunLua("img = ImageManager.GetImage('" + Unique("smooth args") + "')").ok);
    const sf::Texture* image = ImageOfGlobal("img")->GetTexture();
    {
        AssertCapture capture;
        // An extra argument is reported on stderr but does not stop the call.
        ASSERT_TRUE(RunLua("img:SetSmooth(true, 'extra')").ok);
        EXPECT_TRUE(capture.Empty());  // told, never asserted
        EXPECT_TRUE(image->isSmooth());
    }
    {
        AssertCapture capture;
        ASSERT_TRUE(RunLua("img:SetSmooth()").ok);  // the missing flag reads as false
        EXPECT_TRUE(capture.Empty());
        EXPECT_FALSE(image->isSmooth());
        // Smoothing is switched back on for the rest of the test.
        ASSERT_TRUE(RunLua("img:SetSmooth(1)").ok);
    }
    // A dot call passes io.stdout as the receiver. It must be refused by its type, not treated as
    // an image.
    const restest::ScriptResult notAnImage = RunLua("img.SetSmooth(io.stdout, true)");
    ASSERT_FALSE(notAnImage.ok);
    EXPECT_NE(notAnImage.error.find("Image:SetSmooth: argument 1 (image) must be an Image"),
              std::string::npos)
        << notAnImage.error;
}

// Values forged as the debug library's getregistry and setmetatable would
// (scripts no longer get them; the test hands the registry and a native
// setmetatable to the script): a registry entry "Image" that is no table, or
// the Image metatable on another kind of value. GetImage still
// returns an Image value (without methods when the entry is no table), and
// SetSmooth takes only values GetImage made: it never writes into an io file
// handle's C library object. The registry is restored after each case.
TEST(ImageScript, ForgedValuesAreRefused) {
    const std::string name = Unique("forged");
    ExposeRegistry();
    // The real registry.Image and the SetSmooth function are saved first, so each case can restore
    // the first and call the second directly.
    ASSERT_TRUE(RunLua("savedImage = registry.Image\n"
                       "setSmooth = getmetatable(ImageManager.GetImage('" +
                       name + "')).SetSmooth")
                    .ok);
    const struct {
        const char* forgery;
        const char* script;
        const char* error;  // "" when the script must run
    } cases[] = {
        {"a number as the registry's Image",
         "registry.Image = 12345\n"
         "local img = ImageManager.GetImage(name)\n"
         "assert(type(img) == 'userdata' and getmetatable(img) == nil)",
         ""},
        {"an io file handle given the Image metatable",
         "local file = io.tmpfile()\n"
         "forceMetatable(file, savedImage)\n"
         "file:SetSmooth(true)",
         "argument 1 (image) must be an Image, got userdata"},
        {"the io file metatable as the registry's Image",
         "registry.Image = getmetatable(io.stdout)\n"
         "setSmooth(io.stdout, true)",
         "argument 1 (image) must be an Image, got userdata"},
        {"a block made by a script, given the Image metatable",
         "local block = newproxy(true)\n"
         "forceMetatable(block, savedImage)\n"
         "setSmooth(block, true)",
         "argument 1 (image) must be an Image, got userdata"},
    };
    lua_State* L = restest::Lua();
    // The name is pushed with its length, so every byte reaches the script unchanged.
    lua_pushlstring(L, name.data(), name.size());
    lua_setglobal(L, "name");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.forgery);
        testing::internal::CaptureStderr();
        const restest::ScriptResult result = RunLua(c.script);
        const std::string err = testing::internal::GetCapturedStderr();
        // The registry is restored before the checks, so every later case starts from the real
        // metatable even if this one fails.
        ASSERT_TRUE(RunLua("registry.Image = savedImage").ok);
        if (c.error[0] == '\0') {
            EXPECT_TRUE(result.ok) << result.error;
            // Where the registry entry is not a table, the script still runs, and the manager
            // reports the damage on stderr.
            EXPECT_NE(err.find("the registry's \"Image\" entry is no longer a table"),
                      std::string::npos)
                << err;
        } else {
            ASSERT_FALSE(result.ok);
            EXPECT_NE(result.error.find(c.error), std::string::npos) << result.error;
        }
    }
    // Real Image values still work.
    EXPECT_TRUE(RunLua("ImageManager.GetImage(name):SetSmooth(false)").ok);
    ASSERT_TRUE(RunLua("registry, forceMetatable = nil, nil").ok);
    EXPECT_FALSE(ImageManager::GetInstance().GetImage(name).GetTexture()->isSmooth());
}

TEST(SpriteHelpers, SetCenterRelativeUsesTheUnscaledSubRectangle) {
    sf::Sprite sprite;
    // The sub-rectangle is 64 x 32, and the scale of 3 by 0.5 must be ignored. Half of each side
    // gives the origin 32, 16. A quarter of 64 and all of 32 give 16, 32.
    sprite.setTextureRect(sf::IntRect(8, 4, 64, 32));
    sprite.setScale(3.0f, 0.5f);
    SetCenterRelative(sprite, 0.5f, 0.5f);
    EXPECT_EQ(sprite.getOrigin(), sf::Vector2f(32.0f, 16.0f));
    SetCenterRelative(sprite, 0.25f, 1.0f);
    EXPECT_EQ(sprite.getOrigin(), sf::Vector2f(16.0f, 32.0f));
}

// A sprite shows a managed image whole, with its texture where textures are
// made and as a rectangle of its size where they are not, so it measures
// alike in both runs.
TEST(SpriteHelpers, ShowImageShowsTheWholeImageWithOrWithoutATexture) {
    TempDir dir;
    const std::string path = restest::WriteImage(dir.File("sheet.png"), 40, 20, sf::Color::Blue);
    const std::string textured = Unique("sheet");
    // This image is loaded while textures exist. The next one is loaded after RunWithoutTextures,
    // and textures come back before any expectation.
    ImageManager::GetInstance().LoadImage(path, textured);
    RunWithoutTextures();
    const std::string sized = Unique("sheet without texture");
    ImageManager::GetInstance().LoadImage(path, sized);
    RunWithTextures();
    for (const std::string& name : {textured, sized}) {
        const Picture& image = ImageManager::GetInstance().GetImage(name);
        sf::Sprite sprite;
        // A 1 x 1 rectangle and a scale are set first, to show that ShowImage replaces the
        // rectangle but keeps the scale.
        sprite.setTextureRect(sf::IntRect(1, 1, 1, 1));
        sprite.setScale(0.5f, 2.0f);
        ShowImage(sprite, image);
        EXPECT_EQ(sprite.getTexture(), image.GetTexture()) << name;
        EXPECT_EQ(sprite.getTextureRect(), sf::IntRect(0, 0, 40, 20)) << name;
        // A 40 x 20 image scaled by 0.5 and 2 covers 20 x 40.
        EXPECT_EQ(sprite.getGlobalBounds(), sf::FloatRect(0, 0, 20, 40)) << name;
    }
    EXPECT_NE(ImageManager::GetInstance().GetImage(textured).GetTexture(), nullptr);
    EXPECT_EQ(ImageManager::GetInstance().GetImage(sized).GetTexture(), nullptr);
}

// Without textures an image keeps its size (the null image's for a file that
// cannot be read), and scripts use it as ever.
TEST(ImageManager, WithoutTexturesImagesKeepTheirSizes) {
    TempDir dir;
    const std::string good = restest::WriteImage(dir.File("g.png"), 7, 3, sf::Color::Blue);
    const std::string name = Unique("sized");
    const std::string broken = Unique("sized broken");
    // Only the loads and the script run without textures. The missing file still gets the null
    // image's size of 10 x 10.
    RunWithoutTextures();
    ImageManager& images = ImageManager::GetInstance();
    AssertCapture capture;
    EXPECT_TRUE(images.LoadImage(good, name));
    EXPECT_TRUE(images.LoadImage(dir.File("missing.png"), broken));
    const bool scripted = RunLua("local image = ImageManager.GetImage('" + name +
                                 "')\n"
                                 "image:SetSmooth(false)\n")
                              .ok;
    // Textures are restored before the checks, so an early failure cannot leave later tests
    // without them.
    RunWithTextures();
    EXPECT_TRUE(scripted);
    EXPECT_EQ(images.GetImage(name).GetSize(), sf::Vector2u(7, 3));
    EXPECT_EQ(images.GetImage(name).GetTexture(), nullptr);
    EXPECT_EQ(images.GetImage(broken).GetSize(), sf::Vector2u(10, 10));
    EXPECT_TRUE(capture.Empty());
}

}  // namespace
