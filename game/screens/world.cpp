#include "game/screens/world.h"

#include <algorithm>

#include <SFML/Window/Keyboard.hpp>

#include "engine/audio/music_player.h"
#include "engine/game_api/game_events.h"
#include "engine/game_api/timers.h"
#include "engine/input/input_mgr.h"
#include "engine/interpreter/script_mgr.h"
#include "engine/save/save_store.h"
#include "engine/ui/screen_roots.h"
#include "engine/ui/ui_widget.h"
#include "game/round/replay_config.h"
#include "game/round/replay_files.h"
#include "game/round/round_events.h"
#include "game/round/round_score.h"
#include "game/screens/donate.h"
#include "game/screens/options_request.h"
#include "game/screens/script_events.h"
#include "game/screens/script_input.h"
#include "game/settings/config.h"
#include "game/settings/control_hints.h"
#include "game/settings/player_choices.h"
#include "util/logger.h"
#include "util/random.h"
#include "util/report.h"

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
    if (watch_.IsWatching()) {
        watch_.AnswerSpeedKeys();
    }
    // A round in play answers its pause key first; a paused round's steps,
    // and its timers, wait.
    if (screen_ == Screen::Play) {
        pause_.Update();
    }
    const bool halted = screen_ == Screen::Play && pause_.IsPaused();
    if (halted) {
        clock_.Drop();
    }
    // Keys tapped in a frame without a step steer the next step.
    tappedKeys_ |= ReadSteering(true).keys;
    const int steps = halted ? 0 : clock_.Take(dt, watch_.IsWatching() ? watch_.GetSpeed() : 1.0f);
    for (int i = 0; i < steps && !(screen_ == Screen::Play && pause_.IsPaused()); ++i) {
        Step();
    }
    // What the screens answer once a frame: the keys that lead elsewhere.
    switch (screen_) {
        case Screen::Title:
            AnswerTitle();
            break;
        case Screen::Play:
            break;
        case Screen::Fail:
            // The fail screen takes over in the frame of the hit, and already
            // answers the start key in it.
            AnswerFailScreen(dt);
            break;
        case Screen::Options:
            UpdateOptions();
            break;
        case Screen::Scores:
            AnswerScores();
            break;
    }
    // A request made elsewhere than on the title screen is dropped.
    TakeOptionsRequest();
}

Steering World::NextSteering() {
    if (screen_ == Screen::Play && watch_.IsWatching()) {
        return watch_.NextStep();
    }
    if (watch_.IsWatching()) {
        return Steering();
    }
    Steering steering = ReadSteering(false);
    steering.keys |= tappedKeys_;
    tappedKeys_ = 0;
    return steering;
}

void World::Step() {
    const Steering steering = NextSteering();
    // Timers count the round's steps, on every screen but a paused round;
    // in play as many times as fast as the round runs (Game.SetTimeScale).
    AdvanceTimers(screen_ == Screen::Play ? kStep * round_.GetTimeScale() : kStep);
    switch (screen_) {
        case Screen::Title:
            round_.Wait(kStep, steering);
            break;
        case Screen::Play:
            StepPlay(steering);
            break;
        case Screen::Fail:
            // The round runs on behind the fail screen; a round watched from
            // the Scores screen goes back there once its explosion is over.
            round_.Update(kStepSeconds * round_.GetTimeScale(), steering);
            if (watch_.ReturnsToScores() && round_.IsSettled()) {
                watch_.ForgetScores();
                round_ = Round();
                backTo_ = Screen::Title;
                scoresScreen_.Show(records_.Get());
                ShowScreen(Screen::Scores);
            }
            break;
        case Screen::Options:
            break;
        case Screen::Scores:
            // The title's figure goes on waiting; a round that ended stands
            // still behind the table until the fail screen shows again.
            if (backTo_ == Screen::Title) {
                round_.Wait(kStep, steering);
            }
            break;
    }
}

void World::StepPlay(const Steering& steering) {
    recorder_.Note(steering);
    FireUpdate(kStep * round_.GetTimeScale());
    if (pause_.IsPaused()) {
        return;
    }
    const int packetsBefore = round_.GetPacketsCollected();
    round_.Update(kStepSeconds * round_.GetTimeScale(), steering);
    const std::vector<Packet>& taken = round_.TakenInLastUpdate();
    for (int packets = packetsBefore + 1; packets <= round_.GetPacketsCollected(); ++packets) {
        const auto i = static_cast<std::size_t>(packets - packetsBefore - 1);
        const bool kind = i < taken.size() && taken[i].GetKind().has_value();
        FirePacketCollected(packets, kind ? taken[i].GetKind()->c_str() : nullptr);
    }
    if (round_.IsOver()) {
        EndRound();
    }
}

void World::EndRound() {
    screen_ = Screen::Fail;
    lastResult_ = {round_.GetDeathTime(), round_.GetPacketsCollected(), round_.GetMaxBullets(), 0};
    const bool recorded = RecordRound();
    if (recorder_.IsRecording()) {
        const Replay replay = recorder_.Finish(lastResult_);
        lastResult_.steps = replay.result.steps;
        KeepReplay(replay);
        // A round that entered the table keeps its replay while its row
        // stays: the row with its figures, the newest of equal ones.
        const std::vector<TopResult>& top = records_.Get().top;
        const TopResult* row = nullptr;
        for (const TopResult& result : top) {
            const bool same = recorded && result.time == round_.GetDeathTime() &&
                              result.packets == round_.GetPacketsCollected() &&
                              result.maxBullets == round_.GetMaxBullets();
            if (same && (row == nullptr || result.date >= row->date)) {
                row = &result;
            }
        }
        KeepTopReplays(replay, row, top);
    } else if (watch_.IsWatching()) {
        // A watched round ends as it was played; what comes after is the
        // player's own.
        lastResult_.steps = watch_.EndRound();
    }
    FireRoundEnd(round_.GetDeathTime(), round_.GetMaxBullets(), round_.GetPacketsCollected(),
                 round_.IsCleared());
    FireScreen(screen_);
}

bool World::WatchTopRow(std::size_t row) {
    const std::vector<TopResult>& top = records_.Get().top;
    const std::string file = row < top.size() ? TopReplayFile(top[row]) : "";
    Replay replay;
    std::string problem = file.empty() ? "it is not kept" : "";
    if (problem.empty() && ReadReplayFile(file, replay, problem)) {
        problem = ReplayMismatch(replay);
    }
    if (!problem.empty()) {
        util::ReportOnce("the replay of the round at place " + std::to_string(row + 1) +
                         " cannot be played: " + problem);
        return false;
    }
    watch_.Start(replay, true);
    round_ = Round();
    StartRound();
    return true;
}

bool World::WatchReplay(const Replay& replay) {
    if (screen_ != Screen::Title && screen_ != Screen::Fail) {
        return false;
    }
    watch_.Start(replay, false);
    if (screen_ == Screen::Fail) {
        round_ = Round();
    }
    StartRound();
    return true;
}

bool World::IsIdle() const {
    switch (screen_) {
        case Screen::Play:
            return pause_.IsPaused();
        case Screen::Fail:
            return round_.IsSettled();
        case Screen::Options:
        case Screen::Scores:
            return true;
        default:
            return false;
    }
}

Motion World::GetMotion() const {
    const bool scriptsMove = CountGameEventHandlers(DeclareGameEvent(kFrameEvent)) > 0 ||
                             (CountTimers() > 0 && !pause_.IsPaused()) ||
                             ScreenRoots::GetInstance().HasMovingLooks(ScreenName(screen_));
    if (scriptsMove) {
        return Motion::Moving;
    }
    switch (screen_) {
        case Screen::Play:
            return pause_.IsPaused() ? Motion::Still : Motion::Moving;
        case Screen::Fail:
            return round_.IsSettled() ? Motion::Slow : Motion::Moving;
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
    // A round watched again needs no player at the keys.
    if (screen_ == Screen::Play && !watch_.IsWatching()) {
        pause_.Hold();
    }
}

void World::ShowBestTime() {
    if (records_.HasBestTime()) {
        titleScreen_.SetBestTime(records_.Get().bestTime);
    }
}

void World::AnswerTitle() {
    titleScreen_.DismissNoticeOnInput();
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
    watch_.ForgetScores();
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

void World::AnswerScores() {
    // A row asked for is watched; one that cannot be is told, and that key
    // or click does nothing else.
    const int row = scoresScreen_.WatchRequested();
    if (row >= 0) {
        WatchTopRow(static_cast<std::size_t>(row));
        return;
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

bool World::RecordRound() {
    // A practice round skipped waves: it is neither written nor counted; nor
    // is a round watched again.
    failScreen_.SetPractice(practice_);
    failScreen_.SetCleared(round_.IsCleared());
    // Once the folder's scripts keep scores, every round's shows.
    const std::optional<double> score = RoundScore();
    failScreen_.SetScore(score.has_value() || records_.Get().scored, score);
    if (practice_ || watch_.IsWatching()) {
        failScreen_.SetMarks(RoundMarks());
        return false;
    }
    const RoundMarks marks = records_.NoteRound(round_.GetDeathTime(), round_.GetPacketsCollected(),
                                                round_.GetMaxBullets(), round_.IsCleared(),
                                                score.has_value(), score.value_or(0.0));
    failScreen_.SetMarks(marks);
    ShowBestTime();
    return true;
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
    // Values scripts set with Game.SetConfig hold from this round on; a
    // round watched again has those it was played with.
    if (ApplyScriptConfig()) {
        round_.ScheduleBulletsAnew();
    }
    const Replay* watched = watch_.Watched();
    if (watched != nullptr) {
        UseReplayConfig(*watched);
        round_.ScheduleBulletsAnew();
        round_.PlacePlayer(sf::Vector2f(watched->startX, watched->startY));
        watch_.BeginRound();
    }
    // Everything random in the round, the scripts' math.random included,
    // follows from its seed.
    const std::uint32_t seed = watched != nullptr ? watched->seed : util::DrawSeed();
    util::SeedRandom(seed);
    SeedScriptRandom(util::ScriptSeed());
    ResetRoundScore();
    round_.SchedulePacketsAnew();
    // The waves and packets scripts describe hold from this round on.
    PlanRound(round_);
    // A practice round starts at the wave the player chose.
    const int firstWave = watched != nullptr ? watched->firstWave : Choices().startWave;
    practice_ = watched != nullptr ? firstWave > kFirstStartWave : IsPracticeRound();
    round_.SkipWaves(firstWave);
    if (watched == nullptr) {
        recorder_.Begin(RoundBeginning(round_, seed, firstWave));
    } else {
        recorder_.Drop();
    }
    screen_ = Screen::Play;
    pause_.Clear();
    clock_.Drop();
    round_.Start();
    FireRoundStart();
    FireScreen(screen_);
}

void World::Draw(sf::RenderTarget& target) {
    ScreenRoots& roots = ScreenRoots::GetInstance();
    if (screen_ == Screen::Options) {
        roots.Draw(ScreenName(screen_), target, ScreenRoots::Layer::Back);
        optionsScreen_.Draw(target);
        roots.Draw(ScreenName(screen_), target);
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
    // The back layer of the interfaces lies under the bullets, the packets
    // and the player.
    roots.Draw(ScreenName(screen_), target, ScreenRoots::Layer::Back);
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
    roots.Draw(ScreenName(screen_), target);
    screenFocus_.Draw(screen_, target);
    if (screen_ == Screen::Play) {
        pause_.Draw(target);
    }
}
