#include "game/world.h"

#include <SFML/Window/Keyboard.hpp>

#include "engine/input_mgr.h"
#include "engine/music_player.h"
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

World::World() {
    util::Logger::GetInstance().Log("creating world", 1);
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
    switch (screen_) {
        case Screen::Title:
            UpdateTitle(dt);
            break;
        case Screen::Play:
            UpdatePlay(dt);
            break;
        case Screen::Fail:
            UpdateFail(dt);
            break;
    }
}

void World::UpdateTitle(float dt) {
    round_.Wait(dt);
    if (StartKeyReleased()) {
        StartRound();
    }
}

void World::UpdatePlay(float dt) {
    round_.Update(dt);
    // The fail screen takes over in the frame of the hit, and already answers
    // the start key in it.
    if (round_.IsOver()) {
        screen_ = Screen::Fail;
        AnswerFailScreen(dt);
    }
}

void World::UpdateFail(float dt) {
    // The round runs on behind the fail screen.
    round_.Update(dt);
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
    if (screen_ == Screen::Title) {
        titleScreen_.DrawNotice(target);
    }
}
