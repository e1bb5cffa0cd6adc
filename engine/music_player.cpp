#include "engine/music_player.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "util/file.h"
#include "util/report.h"
#include "util/sound_header.h"

MusicPlayer::MusicPlayer() = default;

MusicPlayer::~MusicPlayer() = default;

void MusicPlayer::Play(const std::string& path) {
    // Only a regular file reaches the audio library, which never returns
    // from opening a folder or a pipe.
    music_.stop();
    if (!util::IsRegularFile(path)) {
        util::ReportOnce("music file " + path + " is missing or not a file; playing without music");
        return;
    }
    // The stream decodes a second at a time, but a header that declares more
    // than the file holds is forged or broken all the same.
    const std::string forged = util::CheckSoundLength(path);
    if (!forged.empty()) {
        util::ReportOnce("music file " + path + " " + forged + "; playing without music");
        return;
    }
    bool opened = false;
    try {
        opened = music_.openFromFile(path);
    } catch (const std::exception& error) {
        util::ReportOnce("music file " + path + " could not be opened (" + error.what() +
                         "); playing without music");
        return;
    }
    if (!opened) {
        util::ReportOnce("music file " + path + " could not be read; playing without music");
    } else if (music_.getDuration() <= sf::Time::Zero) {
        // Headers without sound: a file cut short.
        util::ReportOnce("music file " + path +
                         " holds no sound (cut short?); playing without music");
        music_.stop();
    } else {
        music_.setVolume(volume_);
        music_.setLoop(true);
        music_.play();
    }
}

void MusicPlayer::Stop() {
    music_.stop();
}

float MusicPlayer::SetVolume(float volume) {
    if (!std::isnan(volume)) {
        volume_ = std::clamp(volume, kMinVolume, kMaxVolume);
        music_.setVolume(volume_);
    }
    return volume_;
}
