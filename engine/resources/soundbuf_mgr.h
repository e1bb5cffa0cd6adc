// Named sound buffers, decoded once and kept until exit.
#ifndef ZARVOK_ENGINE_RESOURCES_SOUNDBUF_MGR_H
#define ZARVOK_ENGINE_RESOURCES_SOUNDBUF_MGR_H

#include <map>
#include <set>
#include <string>

#include <SFML/Audio/SoundBuffer.hpp>

#include "util/singleton.h"

class SoundbufManager : public util::IGetInstance<SoundbufManager> {
public:
    // Loads the file at `path` under `name`; a file that cannot be read, or
    // whose header declares more samples than the file can hold (or than
    // util::kMaxBufferSamples), is reported and stores an empty buffer. True
    // when `name` was new.
    bool LoadSoundbuf(const std::string& path, const std::string& name);

    // The buffer under `name`; an unknown name is reported and yields the one
    // shared empty buffer.
    sf::SoundBuffer& GetSoundbuf(const std::string& name);

private:
    friend class util::IGetInstance<SoundbufManager>;
    SoundbufManager();

    std::map<std::string, sf::SoundBuffer> buffers_;
    // Unknown names already told.
    std::set<std::string> toldMissing_;
};

#endif  // ZARVOK_ENGINE_RESOURCES_SOUNDBUF_MGR_H
