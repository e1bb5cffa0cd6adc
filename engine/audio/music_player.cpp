#include "engine/audio/music_player.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <filesystem>

#include <SFML/System/Err.hpp>

#include "util/file.h"
#include "util/line_filter.h"
#include "util/report.h"
#include "util/sound_header.h"

namespace {

// Keeps the audio library's own lines ("Failed to open sound file ...") off
// standard error while it lives: the player says what went wrong itself.
class QuietLibrary {
public:
    QuietLibrary()
        : previous_(sf::err().rdbuf()), quiet_(previous_, [](const std::string&) { return true; }) {
        sf::err().rdbuf(&quiet_);
    }
    ~QuietLibrary() {
        sf::err().flush();
        sf::err().rdbuf(previous_);
    }
    QuietLibrary(const QuietLibrary&) = delete;
    QuietLibrary& operator=(const QuietLibrary&) = delete;

private:
    std::streambuf* previous_;
    util::LineFilterBuf quiet_;
};

// Opens `path` into `music`, or says in `problem` why it cannot be played.
// Only a regular file reaches the audio library, which never returns from
// opening a folder or a pipe; a header that declares more than the file
// holds is forged or broken, though the stream decodes a second at a time.
bool OpenMusic(sf::Music& music, const std::string& path, std::string& problem) {
    if (!util::IsRegularFile(path)) {
        problem = "music file " + path + " is missing or not a file";
        return false;
    }
    const std::string forged = util::CheckSoundLength(path);
    if (!forged.empty()) {
        problem = "music file " + path + " " + forged;
        return false;
    }
    bool opened = false;
    try {
        const QuietLibrary quiet;
        opened = music.openFromFile(path);
    } catch (const std::exception& error) {
        problem = "music file " + path + " could not be opened (" + error.what() + ")";
        return false;
    }
    if (!opened) {
        problem = "music file " + path +
                  " could not be read (not a WAV, Ogg Vorbis or FLAC sound the game can play)";
        return false;
    }
    if (music.getDuration() <= sf::Time::Zero) {
        // Headers without sound: a file cut short.
        music.stop();
        problem = "music file " + path + " holds no sound (cut short?)";
        return false;
    }
    return true;
}

// Whether `path` is `root` or lies below it (both absolute and without
// links).
bool IsInside(const std::filesystem::path& path, const std::filesystem::path& root) {
    auto p = path.begin();
    for (auto r = root.begin(); r != root.end(); ++r, ++p) {
        if (r->empty()) {
            continue;  // the empty name after a final "/"
        }
        if (p == path.end() || *p != *r) {
            return false;
        }
    }
    return true;
}

}  // namespace

MusicPlayer::MusicPlayer() : music_(std::make_unique<sf::Music>()) {}

MusicPlayer::~MusicPlayer() = default;

void MusicPlayer::Play(const std::string& path) {
    if (chosen_ && music_->getStatus() == sf::Music::Playing) {
        return;
    }
    chosen_ = false;
    music_->stop();
    std::string problem;
    if (!OpenMusic(*music_, path, problem)) {
        util::ReportOnce(problem + "; playing without music");
        return;
    }
    music_->setVolume(EffectiveVolume());
    music_->setLoop(true);
    music_->play();
}

bool MusicPlayer::Switch(const std::string& path, std::string& problem) {
    const std::filesystem::path relative(path);
    const std::filesystem::path inside = relative.lexically_normal();
    if (path.empty()) {
        problem = "the path is empty";
        return false;
    }
    if (relative.is_absolute()) {
        problem = "\"" + path + "\" is absolute; give a path inside the resource folder";
        return false;
    }
    if (!inside.empty() && *inside.begin() == "..") {
        problem = "\"" + path + "\" leads out of the resource folder";
        return false;
    }
    if (path.find('\0') != std::string::npos) {
        problem = "the path holds a NUL byte";
        return false;
    }
    // A link inside the folder may point anywhere: the path is followed to
    // where it really leads, which must still lie inside the folder.
    std::error_code error;
    const std::filesystem::path root =
        std::filesystem::weakly_canonical(folder_.empty() ? "." : folder_, error);
    const std::filesystem::path target = std::filesystem::weakly_canonical(folder_ + path, error);
    if (error || !IsInside(target, root)) {
        problem = "\"" + path + "\" leads out of the resource folder (through a link)";
        return false;
    }
    auto next = std::make_unique<sf::Music>();
    if (!OpenMusic(*next, folder_ + path, problem)) {
        return false;
    }
    music_->stop();
    music_ = std::move(next);
    music_->setVolume(EffectiveVolume());
    music_->setLoop(true);
    music_->play();
    chosen_ = true;
    return true;
}

void MusicPlayer::Stop() {
    chosen_ = false;
    music_->stop();
}

void MusicPlayer::SetDucked(bool ducked) {
    ducked_ = ducked;
    music_->setVolume(EffectiveVolume());
}

float MusicPlayer::EffectiveVolume() const {
    return ducked_ ? volume_ * kDuckedShare : volume_;
}

float MusicPlayer::SetVolume(float volume) {
    if (!std::isnan(volume)) {
        volume_ = std::clamp(volume, kMinVolume, kMaxVolume);
        music_->setVolume(EffectiveVolume());
    }
    return volume_;
}
