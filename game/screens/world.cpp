#include "game/screens/world.h"

#include <algorithm>

#include <SFML/Window/Keyboard.hpp>

#include "engine/audio/music_player.h"
#include "engine/game_api/game_events.h"
#include "engine/game_api/timers.h"
#include "engine/input/input_mgr.h"
#include "engine/save/save_store.h"
#include "engine/ui/screen_roots.h"
#include "engine/ui/ui_widget.h"
#include "game/round/round_events.h"
#include "game/screens/donate.h"
#include "game/screens/options_request.h"
#include "game/screens/script_events.h"
#include "game/screens/script_input.h"
#include "game/settings/config.h"
#include "game/settings/control_hints.h"
#include "game/settings/player_choices.h"
#include "util/logger.h"

namespace {

World* gActive = nullptr;

bool StartKeyReleased() {
    return InputManager::GetInstance().IsStartReleased();
}

// O or a pad's select button.
bool OptionsKeyReleased() {
    const InputManager& input = InputManager::GetInstance();
    return input.IsKeyReleased(sf::Keyboard::O) || input.IsPadMenuReleased();
}

// The keys, or a script's Game.OpenOptions (a button of the title screen).
bool OptionsAsked() {
    const bool requested = TakeOptionsRequest();
    return OptionsKeyReleased() || requested;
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
    gActive = this;
    ShowBestTime();
}

World::~World() {
    if (gActive == this) {
        gActive = nullptr;
    }
    // The interfaces scripts attached go with the world. In the game the
    // interpreter is closed by then (main closes it first, so that script
    // finalisers run while everything is alive): the click handlers left in
    // these trees know it and touch nothing of it (engine/script/script_callback).
    ScreenRoots::GetInstance().Clear();
}

const sf::Music& World::GetMusic() const {
    return MusicPlayer::GetInstance().Stream();
}

World* World::Active() {
    return gActive;
}

bool World::RequestStartRound() {
    // One start a frame: a second request before the first is answered
    // starts no second round, so it is refused.
    if (screen_ == Screen::Play || startRequested_) {
        return false;
    }
    startRequested_ = true;
    return true;
}

bool World::RequestTitle() {
    if (screen_ != Screen::Fail) {
        return false;
    }
    titleRequested_ = true;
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
    FireMouseAndPadEvents();
    FireFrame(dt);
}

void World::Update(float dt) {
    ReapDonateOpeners();
    // The hints name the controls the player uses.
    Controls().Update();
    // Rounds a full disk or a read-only folder kept from being written.
    records_.RetryUnsaved();
    ScreenRoots::GetInstance().Update(ScreenName(screen_), dt);
    FireFrameEvents(dt);
    const float step = std::min(dt, kMaxRoundStep);
    // Timers count the round's time, and stand still with a paused round.
    if (!pause_.IsPaused()) {
        AdvanceTimers(step);
    }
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
        case Screen::Options:
            UpdateOptions();
            break;
        case Screen::Scores:
            UpdateScores(step);
            break;
    }
    // A request made elsewhere than on the title screen is dropped.
    TakeOptionsRequest();
}

bool World::IsIdle() const {
    switch (screen_) {
        case Screen::Play:
            return pause_.IsPaused();
        case Screen::Fail:
            return round_.GetPlayer().GetLife() == Player::Life::Gone;
        case Screen::Options:
        case Screen::Scores:
            return true;
        default:
            return false;
    }
}

Motion World::GetMotion() const {
    const UIWidget* root = ScreenRoots::GetInstance().Root(ScreenName(screen_));
    const bool scriptsMove = CountGameEventHandlers(DeclareGameEvent(kFrameEvent)) > 0 ||
                             (CountTimers() > 0 && !pause_.IsPaused()) ||
                             (root != nullptr && root->HasMovingLooks());
    if (scriptsMove) {
        return Motion::Moving;
    }
    switch (screen_) {
        case Screen::Play:
            return pause_.IsPaused() ? Motion::Still : Motion::Moving;
        case Screen::Fail:
            return round_.GetPlayer().GetLife() == Player::Life::Gone ? Motion::Slow
                                                                      : Motion::Moving;
        case Screen::Options:
            return Motion::Still;
        case Screen::Scores:
            // Over a round that ended, which stands still behind the table.
            if (backTo_ != Screen::Title) {
                return Motion::Still;
            }
            break;
        case Screen::Title:
            break;
    }
    return round_.GetPlayer().IsMoving() ? Motion::Moving : Motion::Still;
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
    titleScreen_.DismissNoticeOnInput();
    round_.Wait(dt);
    if (screenFocus_.Update(screen_)) {
        return;
    }
    if (StartKeyReleased() || TakeStartRequest()) {
        StartRound();
    } else if (OptionsAsked()) {
        ShowOptions();
    } else if (ScoresScreen::OpenRequested() ||
               (records_.HasRounds() && scoresScreen_.ButtonClicked())) {
        ShowScores();
    }
}

void World::ShowOptions() {
    backTo_ = screen_;
    optionsScreen_.Open();
    ShowScreen(Screen::Options);
}

void World::ShowScores() {
    backTo_ = screen_;
    scoresScreen_.Show(records_.Get());
    ShowScreen(Screen::Scores);
}

void World::UpdateOptions() {
    // A start asked for by a script waits for the screen the player goes
    // back to.
    if (!optionsScreen_.Update()) {
        ShowScreen(backTo_);
    }
}

void World::UpdateScores(float dt) {
    // The title's figure goes on waiting; a round that ended stands still
    // behind the table until the fail screen shows again.
    if (backTo_ == Screen::Title) {
        round_.Wait(dt);
    }
    if (StartKeyReleased() || TakeStartRequest()) {
        if (round_.IsOver()) {
            round_ = Round();
        }
        StartRound();
    } else if (ScoresScreen::BackRequested()) {
        ShowScreen(backTo_);
    }
}

void World::ShowScreen(Screen screen) {
    screenFocus_.Hide();
    screen_ = screen;
    FireScreen(screen_);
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
        FireScreen(screen_);
        AnswerFailScreen(dt);
    }
}

void World::RecordRound() {
    // A practice round skipped waves: it is neither written nor counted.
    failScreen_.SetPractice(practice_);
    if (practice_) {
        failScreen_.SetMarks(RoundMarks());
        return;
    }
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
    if (titleRequested_ || InputManager::GetInstance().IsKeyReleased(ScoresScreen::kBackKey)) {
        ShowTitle();
        return;
    }
    if (screenFocus_.Update(screen_)) {
        return;
    }
    if (StartKeyReleased() || TakeStartRequest()) {
        round_ = Round();
        StartRound();
    } else if (OptionsKeyReleased()) {
        ShowOptions();
    } else if (ScoresScreen::OpenRequested()) {
        ShowScores();
    }
}

void World::ShowTitle() {
    titleRequested_ = false;
    screenFocus_.Hide();
    round_ = Round();
    screen_ = Screen::Title;
    FireScreen(screen_);
}

void World::StartRound() {
    startRequested_ = false;
    titleRequested_ = false;
    screenFocus_.Hide();
    // Values scripts set with Game.SetConfig hold from this round on.
    if (ApplyScriptConfig()) {
        round_.ScheduleBulletsAnew();
    }
    // So do the waves and packets they describe.
    PlanRound(round_);
    // A practice round starts at the wave the player chose.
    practice_ = IsPracticeRound();
    round_.SkipWaves(Choices().startWave);
    screen_ = Screen::Play;
    pause_.Clear();
    round_.Start();
    FireRoundStart();
    FireScreen(screen_);
}

void World::Draw(sf::RenderTarget& target) {
    if (screen_ == Screen::Options) {
        optionsScreen_.Draw(target);
        ScreenRoots::GetInstance().Draw(ScreenName(screen_), target);
        return;
    }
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
    // The start-up notice lies under the interfaces: nothing the game draws
    // hides what a script attached.
    if (screen_ == Screen::Title) {
        titleScreen_.DrawNotice(target);
    }
    ScreenRoots::GetInstance().Draw(ScreenName(screen_), target);
    screenFocus_.Draw(screen_, target);
    if (screen_ == Screen::Play) {
        pause_.Draw(target);
    }
}
