// Paths that name no regular file (a named pipe, a device) given to the
// image, font, strings-file and character-set-file loaders: each takes its
// missing-file fallback at once, says so on standard error, and never waits
// for a writer that does not come.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <future>
#include <string>

#include <gtest/gtest.h>
#include <SFML/Graphics/Image.hpp>

#include "engine/resource_test_support.h"
#include "engine/resources/charset_mgr.h"
#include "engine/resources/font_mgr.h"
#include "engine/resources/image_mgr.h"
#include "engine/resources/string_mgr.h"
#include "support/assert_capture.h"
#include "support/temp_dir.h"

namespace {

using restest::Unique;

// Runs `load` on a thread of its own; true when it ends within five seconds.
// Otherwise the pipe at `pipe` is opened for writing and closed again, which
// ends a read that waits on it, and the result is false.
bool EndsPromptly(const std::function<void()>& load, const std::string& pipe) {
    std::future<void> done = std::async(std::launch::async, load);
    if (done.wait_for(std::chrono::seconds(5)) == std::future_status::ready) {
        return true;
    }
    const int writer = open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
    if (writer >= 0) {
        close(writer);
    }
    done.wait();
    return false;
}

struct Loader {
    const char* what;
    // Loads `path` under a new name; returns whether the fallback was taken.
    std::function<bool(const std::string& path)> loadAndCheck;
    const char* message;
};

const Loader kLoaders[] = {
    {"image",
     [](const std::string& path) {
         const std::string name = Unique("image from a special file");
         AssertCapture capture;
         if (!ImageManager::GetInstance().LoadImage(path, name)) {
             return false;
         }
         const sf::Image pixels =
             ImageManager::GetInstance().GetImage(name).GetTexture()->copyToImage();
         return capture.Empty() && pixels.getSize().x == 10 &&
                pixels.getPixel(5, 5) == sf::Color(0, 0, 0, 255);
     },
     "is not a regular file (a folder, pipe or device); using a black square"},
    {"font",
     [](const std::string& path) {
         const std::string name = Unique("font from a special file");
         AssertCapture capture;
         const bool stored = FontManager::GetInstance().LoadFont(path, name, 20, sf::String());
         return stored && capture.Empty() &&
                FontManager::GetInstance().GetFont(name).getInfo().family.empty();
     },
     "is not a regular file (a folder, pipe or device); the font"},
    {"strings file",
     [](const std::string& path) { return StringManager::GetInstance().LoadStringsFile(path); },
     "is missing or not a file; no texts read from it"},
    {"character-set file",
     [](const std::string& path) {
         const std::string name = Unique("set from a special file");
         return !CharsetManager::GetInstance().LoadCharsetFile(name, path);
     },
     "is missing or not a file; no set"},
};

TEST(SpecialFiles, EveryLoaderRefusesAPipeOrADeviceAndTakesItsFallback) {
    TempDir dir;
    for (const Loader& loader : kLoaders) {
        const std::string pipe = dir.File(Unique("pipe"));
        ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
        for (const std::string& path : {pipe, std::string("/dev/zero")}) {
            SCOPED_TRACE(std::string(loader.what) + " " + path);
            bool fallback = false;
            testing::internal::CaptureStderr();
            const bool ended = EndsPromptly([&] { fallback = loader.loadAndCheck(path); }, pipe);
            const std::string err = testing::internal::GetCapturedStderr();
            ASSERT_TRUE(ended) << "the loader waited on " << path;
            EXPECT_TRUE(fallback);
            EXPECT_NE(err.find(path + " " + loader.message), std::string::npos) << err;
        }
    }
}

}  // namespace
