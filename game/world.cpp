#include "game/world.h"

#include <algorithm>

#include <SFML/Window/Keyboard.hpp>

#include "engine/audio/music_player.h"
#include "engine/game_api/game_events.h"
#include "engine/game_api/save_store.h"
#include "engine/input/input_mgr.h"
#include "engine/ui/screen_roots.h"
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
    // Values the start-up scripts set with Game.SetConfig hold from the
    // title screen on.
    if (ApplyScriptConfig()) {
        round_.ScheduleBulletsAnew();
    }
    InstallRoundControl(this);
    ShowBestTime();
}

World::~World() {
    InstallRoundControl(nullptr);
    // The interfaces scripts attached go with the world. In the game the
    // interpreter is closed by then (main closes it first, so that script
    // finalisers run while everything is alive): the click handlers left in
    // these trees know it and touch nothing of it (engine/script_callback).
    ScreenRoots::GetInstance().Clear();
}

const sf::Music& World::GetMusic() const {
    return MusicPlayer::GetInstance().Stream();
}

RoundFacts World::GetRoundFacts() const {
    RoundFacts facts;
    facts.screen = ScreenName(screen_);
    // The round runs on behind the fail screen: its result stays what it was
    // at the hit.
    facts.time = round_.IsOver() ? round_.GetDeathTime() : round_.GetTime();
    facts.bullets = round_.BulletsInFlight();
    facts.maxBullets = round_.GetMaxBullets();
    facts.packets = round_.GetPacketsCollected();
    facts.packetsOnField = round_.PacketsOnField();
    facts.paused = pause_.IsPaused();
    return facts;
}

bool World::RequestStartRound() {
    if (screen_ == Screen::Play) {
        return false;
    }
    startRequested_ = true;
    return true;
}

bool World::TakeStartRequest() {
    const bool requested = startRequested_;
    startRequested_ = false;
    return requested;
}

void World::FireFrameEvents(float dt) {
    for (const InputManager::KeyEdge& edge : InputManager::GetInstance().FrameKeys()) {
        FireKey(edge.key, edge.pressed);
    }
    FireFrame(dt);
}

void World::Update(float dt) {
    ReapDonateOpeners();
    ScreenRoots::GetInstance().Update(ScreenName(screen_), dt);
    FireFrameEvents(dt);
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
        case Screen::Scores:
            UpdateScores(step);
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
    if (StartKeyReleased() || TakeStartRequest()) {
        StartRound();
    } else if (ScoresScreen::OpenRequested() ||
               (records_.HasRounds() && scoresScreen_.ButtonClicked())) {
        scoresScreen_.Show(records_.Get());
        ShowScreen(Screen::Scores);
    }
}

void World::UpdateScores(float dt) {
    round_.Wait(dt);
    if (StartKeyReleased() || TakeStartRequest()) {
        StartRound();
    } else if (ScoresScreen::BackRequested()) {
        ShowScreen(Screen::Title);
    }
}

void World::ShowScreen(Screen screen) {
    screen_ = screen;
    FireScreen(ScreenName(screen_));
}

void World::UpdatePlay(float dt) {
    pause_.Update();
    if (pause_.IsPaused()) {
        return;
    }
    const int packetsBefore = round_.GetPacketsCollected();
    round_.Update(dt);
    for (int packets = packetsBefore + 1; packets <= round_.GetPacketsCollected(); ++packets) {
        FirePacketCollected(packets);
    }
    // The fail screen takes over in the frame of the hit, and already answers
    // the start key in it.
    if (round_.IsOver()) {
        screen_ = Screen::Fail;
        RecordRound();
        FireRoundEnd(round_.GetDeathTime(), round_.GetMaxBullets(), round_.GetPacketsCollected());
        FireScreen(ScreenName(screen_));
        AnswerFailScreen(dt);
    }
}

void World::RecordRound() {
    failScreen_.SetMarks(records_.NoteRound(round_.GetDeathTime(), round_.GetPacketsCollected(),
                                            round_.GetMaxBullets()));
    ShowBestTime();
}

void World::UpdateFail(float dt, float step) {
    // The round runs on behind the fail screen.
    round_.Update(step);
    AnswerFailScreen(dt);
}

void World::AnswerFailScreen(float dt) {
    failScreen_.Update(dt);
    if (StartKeyReleased() || TakeStartRequest()) {
        round_ = Round();
        StartRound();
    }
}

void World::StartRound() {
    startRequested_ = false;
    // Values scripts set with Game.SetConfig hold from this round on.
    if (ApplyScriptConfig()) {
        round_.ScheduleBulletsAnew();
    }
    screen_ = Screen::Play;
    pause_.Clear();
    round_.Start();
    FireRoundStart();
    FireScreen(ScreenName(screen_));
}

void World::Draw(sf::RenderTarget& target) {
    if (screen_ == Screen::Title) {
        titleScreen_.DrawBehind(target);
        if (records_.HasRounds()) {
            scoresScreen_.DrawButton(target);
        }
    }
    if (screen_ == Screen::Fail) {
        failScreen_.DrawBehind(target);
    }
    round_.Draw(target);
    hud_.Draw(round_, target);
    if (screen_ == Screen::Scores) {
        scoresScreen_.Draw(target);
    }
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
