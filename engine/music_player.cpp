/*
 * Plays one looping music track through an sf::Music held by pointer. Play starts the default
 * track but leaves a script-chosen track (chosen_) alone while it still plays. It reports each
 * failure once and carries on silently. Switch checks a path relative to folder_ and opens it in a
 * fresh sf::Music. It replaces the current track only when every check passes, so a refused switch
 * keeps the old music playing. Every new track and every volume or ducking change applies
 * EffectiveVolume: volume_ clamped, and multiplied by kDuckedShare while ducked.
 */
#include "engine/music_player.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "util/file.h"
#include "util/report.h"

MusicPlayer::MusicPlayer() : music_(std::make_unique<sf::Music>()) {}

MusicPlayer::~MusicPlayer() = default;

void MusicPlayer::Play(const std::string& path) {
    if (chosen_ && music_->getStatus() == sf::Music::Playing) {
        return;
    }
    // From here on the default track is in charge, so a later Play call may restart it.
    chosen_ = false;
    // Only a regular file reaches the audio library, which never returns
    // from opening a folder or a pipe.
    music_->stop();
    if (!util::IsRegularFile(path)) {
        util::ReportOnce("music file " + path + " is missing or not a file; playing without music");
    } else if (!music_->openFromFile(path)) {
        util::ReportOnce("music file " + path + " could not be read; playing without music");
    } else if (music_->getDuration() <= sf::Time::Zero) {
        // Headers without sound: a file cut short.
        util::ReportOnce("music file " + path +
                         " holds no sound (cut short?); playing without music");
        music_->stop();
    } else {
        music_->setVolume(EffectiveVolume());
        music_->setLoop(true);
        music_->play();
    }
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
    // Normalizing catches paths that climb out midway. "a/../../b" becomes "../b" and is refused,
    // while "a/../b" becomes "b" and passes.
    if (!inside.empty() && *inside.begin() == "..") {
        problem = "\"" + path + "\" leads out of the resource folder";
        return false;
    }
    const std::string full = folder_ + path;
    // Only a regular file reaches the audio library (see Play).
    if (!util::IsRegularFile(full)) {
        problem = "music file " + full + " is missing or not a file";
        return false;
    }
    auto next = std::make_unique<sf::Music>();
    if (!next->openFromFile(full)) {
        problem = "music file " + full + " could not be read";
        return false;
    }
    if (next->getDuration() <= sf::Time::Zero) {
        problem = "music file " + full + " holds no sound (cut short?)";
        return false;
    }
    // The old track stops only after the new one has opened successfully.
    music_->stop();
    music_ = std::move(next);
    music_->setVolume(EffectiveVolume());
    music_->setLoop(true);
    music_->play();
    // While this flag is set and the track plays, Play leaves it untouched.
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
    // A NaN volume changes nothing; the current volume is returned either way.
    if (!std::isnan(volume)) {
        volume_ = std::clamp(volume, kMinVolume, kMaxVolume);
        music_->setVolume(EffectiveVolume());
    }
    return volume_;
}
