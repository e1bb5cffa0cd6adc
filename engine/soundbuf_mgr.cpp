#include "engine/soundbuf_mgr.h"

#include "util/assert.h"
#include "util/container.h"

SoundbufManager::SoundbufManager() = default;

bool SoundbufManager::LoadSoundbuf(const std::string& path, const std::string& name) {
    sf::SoundBuffer buffer;
    if (!buffer.loadFromFile(path)) {
        ZV_ASSERT_TEXT("false");
    }
    return util::Insert(buffers_, std::make_pair(name, buffer));
}

sf::SoundBuffer& SoundbufManager::GetSoundbuf(const std::string& name) {
    const auto it = buffers_.find(name);
    if (it != buffers_.end()) {
        return it->second;
    }
    ZV_ASSERT_TEXT("false");
    static sf::SoundBuffer empty;
    return empty;
}
