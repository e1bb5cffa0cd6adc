#include "game/world.h"

#include <algorithm>

#include <SFML/Window/Keyboard.hpp>

#include "engine/input_mgr.h"
#include "engine/music_player.h"
#include "engine/save_store.h"
#include "engine/screen_roots.h"
#include "game/config.h"
#include "game/donate.h"
#include "util/logger.h"

namespace {

bool StartKeyReleased() {
    return InputManager::GetInstance().IsStartReleased();
}

}  // namespace

World::Music::Music() {
    MusicPlayer::GetInstance().Play(kResDir + "musics/bg.ogg");
}

World::Music::~Music() {
    MusicPlayer::GetInstance().Stop();
}

World::World() : records_(GameSaveStore()) {
    util::Logger::GetInstance().Log("creating world", 1);
    ShowBestTime();
}

World::~World() {
    // The interfaces scripts attached go with the world. In the game the
    // interpreter is closed by then (main closes it first, so that script
    // finalisers run while everything is alive): the click handlers left in
    // these trees know it and touch nothing of it (engine/script_callback).
    ScreenRoots::GetInstance().Clear();
}

const sf::Music& World::GetMusic() const {
    return MusicPlayer::GetInstance().Stream();
}

void World::Update(float dt) {
    ReapDonateOpeners();
    ScreenRoots::GetInstance().Update(ScreenName(screen_), dt);
    const float step = std::min(dt, kMaxRoundStep);
    switch (screen_) {
        case Screen::Title:
            UpdateTitle(step);
            break;
        case Screen::Play:
            UpdatePlay(step);
            break;
        case Screen::Fail:
            UpdateFail(dt, step);
            break;
    }
}

void World::OnFocusLost() {
    if (screen_ == Screen::Play) {
        pause_.Hold();
    }
}

void World::ShowBestTime() {
    if (records_.HasBestTime()) {
        titleScreen_.SetBestTime(records_.Get().bestTime);
    }
}

void World::UpdateTitle(float dt) {
    round_.Wait(dt);
    if (StartKeyReleased()) {
        StartRound();
    }
}

void World::UpdatePlay(float dt) {
    pause_.Update();
    if (pause_.IsPaused()) {
        return;
    }
    round_.Update(dt);
    // The fail screen takes over in the frame of the hit, and already answers
    // the start key in it.
    if (round_.IsOver()) {
        screen_ = Screen::Fail;
        RecordRound();
        AnswerFailScreen(dt);
    }
}

void World::RecordRound() {
    failScreen_.SetNewBest(records_.NoteRound(round_.GetDeathTime(), round_.GetPacketsCollected()));
    ShowBestTime();
}

void World::UpdateFail(float dt, float step) {
    // The round runs on behind the fail screen.
    round_.Update(step);
    AnswerFailScreen(dt);
}

void World::AnswerFailScreen(float dt) {
    failScreen_.Update(dt);
    if (StartKeyReleased()) {
        round_ = Round();
        StartRound();
    }
}

void World::StartRound() {
    screen_ = Screen::Play;
    pause_.Clear();
    round_.Start();
}

void World::Draw(sf::RenderTarget& target) {
    if (screen_ == Screen::Title) {
        titleScreen_.DrawBehind(target);
    }
    if (screen_ == Screen::Fail) {
        failScreen_.DrawBehind(target);
    }
    round_.Draw(target);
    hud_.Draw(round_, target);
    if (screen_ == Screen::Fail) {
        failScreen_.DrawOver(round_, target);
    }
    ScreenRoots::GetInstance().Draw(ScreenName(screen_), target);
    if (screen_ == Screen::Play) {
        pause_.Draw(target);
    }
    if (screen_ == Screen::Title) {
        titleScreen_.DrawNotice(target);
    }
}
