#include "engine/soundbuf_mgr.h"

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
        util::ReportOnce("sound file " + path + " is missing or not a file; using silence");
        ZV_ASSERT_TEXT("false");
    } else if (!buffer.loadFromFile(path)) {
        util::ReportOnce("sound file " + path + " could not be read; using silence");
        ZV_ASSERT_TEXT("false");
    }
    if (!util::Insert(buffers_, std::make_pair(name, buffer))) {
        util::ReportOnce("a sound buffer named \"" + name + "\" is loaded already; it stays, " +
                         path + " is not used for it");
        return false;
    }
    return true;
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
