#include "engine/resources/soundbuf_mgr.h"

#include <exception>

#include "util/container.h"
#include "util/file.h"
#include "util/report.h"
#include "util/sound_header.h"

namespace {

// Decodes the file at `path` into `buffer`, or says why not and leaves it
// without samples. The audio library sizes its sample vector from the
// header alone, so a header declaring more than the file holds is refused
// before the library sees it.
void DecodeSound(const std::string& path, sf::SoundBuffer& buffer) {
    // Only regular files reach the audio library, which never returns from
    // reading a folder or a pipe.
    if (!util::IsRegularFile(path)) {
        util::ReportOnce("sound file " + path + " is missing or not a file; using silence");
        return;
    }
    const std::string forged = util::CheckSoundBufferLength(path);
    if (!forged.empty()) {
        util::ReportOnce("sound file " + path + " " + forged + "; using silence");
        return;
    }
    try {
        if (buffer.loadFromFile(path)) {
            return;
        }
    } catch (const std::exception& error) {
        util::ReportOnce("sound file " + path + " could not be decoded (" + error.what() +
                         "); using silence");
        buffer = sf::SoundBuffer();
        return;
    }
    util::ReportOnce("sound file " + path + " could not be read; using silence");
}

}  // namespace

SoundbufManager::SoundbufManager() = default;

bool SoundbufManager::LoadSoundbuf(const std::string& path, const std::string& name) {
    sf::SoundBuffer buffer;
    DecodeSound(path, buffer);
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
    // Said once per name, wherever it is asked for.
    if (!name.empty() && toldMissing_.insert(name).second) {
        util::ReportOnce("no sound buffer named \"" + name + "\" was loaded; using silence");
    }
    static sf::SoundBuffer empty;
    return empty;
}
