#include "engine/soundbuf_mgr.h"

#include <cstdio>

#include "util/assert.h"
#include "util/container.h"
#include "util/file.h"
#include "util/report.h"

SoundbufManager::SoundbufManager() = default;

bool SoundbufManager::LoadSoundbuf(const std::string& path, const std::string& name) {
    sf::SoundBuffer buffer;
    // Only regular files reach the audio library, which never returns from
    // reading a folder or a pipe.
    if (!util::IsRegularFile(path)) {
        std::fprintf(stderr, "zarvok: sound file %s is missing or not a file; using silence\n",
                     path.c_str());
        ZV_ASSERT_TEXT("false");
    } else if (!buffer.loadFromFile(path)) {
        std::fprintf(stderr, "zarvok: sound file %s could not be read; using silence\n",
                     path.c_str());
        ZV_ASSERT_TEXT("false");
    }
    return util::Insert(buffers_, std::make_pair(name, buffer));
}

sf::SoundBuffer& SoundbufManager::GetSoundbuf(const std::string& name) {
    const auto it = buffers_.find(name);
    if (it != buffers_.end()) {
        return it->second;
    }
    // An unregistered sound asks for the buffer "", and has been told already.
    if (!name.empty()) {
        util::ReportOnce("no sound buffer named \"" + name + "\" was loaded; using silence");
    }
    ZV_ASSERT_TEXT("false");
    static sf::SoundBuffer empty;
    return empty;
}
