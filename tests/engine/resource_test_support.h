// Shared helpers of the resource manager tests: scripts run through the real,
// fully registered interpreter, unique resource names (the managers are shared
// by every test of the process) and tiny generated resource files.
#ifndef ZARVOK_TESTS_ENGINE_RESOURCE_TEST_SUPPORT_H
#define ZARVOK_TESTS_ENGINE_RESOURCE_TEST_SUPPORT_H

#include <string>
#include <vector>

#include <SFML/Audio/SoundBuffer.hpp>
#include <SFML/Graphics/Image.hpp>

#include <lua.hpp>

#include "engine/interpreter/script_mgr.h"

namespace restest {

// A Latin font and a CJK font of the system.
constexpr const char* kLatinFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kCjkFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

// "中文" in code page 936.
constexpr const char* kZhongWenGbk = "\xD6\xD0\xCE\xC4";

inline lua_State* Lua() {
    return ScriptManager::GetInstance().GetState();
}

struct ScriptResult {
    bool ok;
    std::string error;
};

// Runs `code` as a chunk in the shared interpreter; the stack is left as found.
inline ScriptResult RunLua(const std::string& code) {
    lua_State* L = Lua();
    const int top = lua_gettop(L);
    int status = luaL_loadbuffer(L, code.data(), code.size(), "test");
    if (status == 0) {
        status = lua_pcall(L, 0, 0, 0);
    }
    ScriptResult result{status == 0, ""};
    if (status != 0) {
        const char* message = lua_tostring(L, -1);
        result.error = message ? message : "";
    }
    lua_settop(L, top);
    return result;
}

// A name no other test uses: `prefix` and a running number.
inline std::string Unique(const std::string& prefix) {
    static int counter = 0;
    return prefix + "#" + std::to_string(++counter);
}

// Writes a `width` x `height` image of one colour (with a red top-left pixel,
// so images can be told apart) and returns its path.
inline std::string WriteImage(const std::string& path, unsigned width, unsigned height,
                              sf::Color color) {
    sf::Image image;
    image.create(width, height, color);
    image.setPixel(0, 0, sf::Color::Red);
    image.saveToFile(path);
    return path;
}

// Writes a mono 22050 Hz tone of `samples` samples (.wav or .ogg, by the
// extension of `path`) and returns its path.
inline std::string WriteSound(const std::string& path, std::size_t samples) {
    std::vector<sf::Int16> data(samples);
    for (std::size_t i = 0; i < samples; ++i) {
        data[i] = static_cast<sf::Int16>((i / 25) % 2 == 0 ? 8000 : -8000);
    }
    sf::SoundBuffer buffer;
    buffer.loadFromSamples(data.data(), data.size(), 1, 22050);
    buffer.saveToFile(path);
    return path;
}

}  // namespace restest

#endif  // ZARVOK_TESTS_ENGINE_RESOURCE_TEST_SUPPORT_H
