// The game itself: which screen shows, the round under it, and the music.
#ifndef ZARVOK_GAME_WORLD_H
#define ZARVOK_GAME_WORLD_H

#include <cstdint>
#include <utility>

#include <SFML/Audio/Music.hpp>
#include <SFML/Graphics/RenderTarget.hpp>

#include "engine/ui/ui_button.h"
#include "game/app/frame_pacing.h"
#include "game/app/screen.h"
#include "game/records/record_book.h"
#include "game/round/pause.h"
#include "game/round/replay.h"
#include "game/round/round.h"
#include "game/round/round_script.h"
#include "game/round/step_clock.h"
#include "game/screens/fail_screen.h"
#include "game/screens/hud.h"
#include "game/screens/options_screen.h"
#include "game/screens/replay_watch.h"
#include "game/screens/scores_screen.h"
#include "game/screens/screen_focus.h"
#include "game/screens/startup_notice.h"
#include "game/screens/title_screen.h"

// The state machine of the screens: the title screen until Space or Return is
// released, then a round in play until a bullet hits the player, then the fail
// screen over the round running on, until Space or Return is released again
// and a new round starts. Over each screen it draws, last, the interface
// scripts attached to it (engine/ui/screen_roots), and updates that interface
// first in every frame. Scripts hear of the frame, the keys, the rounds and
// the screens through the game's events (engine/game_api/game_events), read the
// round and ask for a start or the title screen through the world made last
// (game/screens/world_lua); what they may do to the round goes through the
// round script (game/round/round_script.h). Their timers and the round
// advance in the fixed steps of game/round/step_clock.h, except while a round
// is paused (engine/game_api/timers.h); "update" is heard once a step of a
// round in play. Every round played is kept as a replay (game/round/replay.h),
// and a replay can be played again (WatchReplay).
//
// From the title screen, H or the Scores button (shown once a round is
// recorded) leads to the Scores screen (game/screens/scores_screen.h), and H or
// Backspace back; Space or Return start a round from there too. The fail
// screen answers as the title screen does: O opens the Options screen, H the
// Scores screen (each goes back to the fail screen), and Backspace leads to
// the title screen.
//
// A round in play can be paused (game/round/pause.h): the round then stands
// still until it is resumed. The records (game/records/record_book.h) are
// brought up to date in the frame a round ends.
class World {
public:
    // The longest time one frame counts for in the round, in seconds. A
    // longer frame (the process stopped, the window dragged, the switch to
    // full screen) counts as this for the round: its bullets, packets,
    // schedules, clock and player, its timers and "update" handlers.
    // Everything else in the frame (the script interface and its tooltips,
    // the fail screen's button) sees the frame as it was.
    static constexpr float kMaxRoundStep = StepClock::kLongestFrame;

    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The frame's picture, drawn before the frame's Update.
    void Draw(sf::RenderTarget& target);
    // One frame of the game; `dt` is the frame time in seconds. The round,
    // the timers and the scripts' "update" advance in fixed steps
    // (game/round/step_clock.h), as many as the frames' time holds; each
    // step of a round in play reads the player's steering once.
    void Update(float dt);
    // Plays `replay` again from the title or fail screen: its round starts
    // at once with the seed, values and start it began with, steered by its
    // steering step by step, and nothing of it is recorded. While it plays,
    // F doubles the speed it is watched at and S halves it
    // (game/screens/replay_watch.h). False on another screen.
    bool WatchReplay(const Replay& replay);
    // Whether a replay's round is being played (WatchReplay) and has not
    // ended yet.
    bool IsWatching() const { return watch_.IsWatching(); }
    float GetWatchSpeed() const { return watch_.GetSpeed(); }
    // What the round that ended last came to; steps counted from its start.
    const ReplayResult& GetLastResult() const { return lastResult_; }

    // The window lost the keyboard focus: a round in play pauses, unless it
    // is a replay's. Nothing happens on the title and fail screens.
    void OnFocusLost();
    // True while a round in play is paused.
    bool IsPaused() const { return pause_.IsPaused(); }
    const Pause& GetPause() const { return pause_; }
    // True while the picture needs no full frame rate (game/app/frame_pacing.h):
    // a paused round, the fail screen once the explosion is over or after a
    // cleared round (the round runs on behind the panel, and nothing the
    // player does moves), and the Options and Scores screens.
    bool IsIdle() const;
    // How the picture changes by itself (game/app/frame_pacing.h): still on
    // the Options screen, with a paused round, and on the title and Scores
    // screens while the figure stands; slow on the fail screen once the
    // explosion is over or after a cleared round (the round runs on behind
    // it, as it must); moving otherwise, and whenever scripts may change the
    // picture of themselves: a "frame" handler, a timer waiting (unless the
    // round is paused), or a widget of the screen playing a look of more
    // than one cell.
    Motion GetMotion() const;
    const RecordBook& GetRecords() const { return records_; }
    const TitleScreen& GetTitleScreen() const { return titleScreen_; }
    const FailScreen& GetFailScreen() const { return failScreen_; }
    const OptionsScreen& GetOptionsScreen() const { return optionsScreen_; }
    const ScreenFocus& GetScreenFocus() const { return screenFocus_; }
    const ScoresScreen& GetScoresScreen() const { return scoresScreen_; }

    Screen GetScreen() const { return screen_; }
    const Round& GetRound() const { return round_; }
    // For tests and benchmarks, which put bullets into the round.
    Round& GetRound() { return round_; }
    // The background music (engine/audio/music_player), started by the world and
    // stopped when it goes.
    const sf::Music& GetMusic() const;
    const UIButton& GetDonateButton() const { return failScreen_.GetDonateButton(); }

    // The world made last, while it lives; null once it is gone or before
    // any (what scripts ask of the game is answered as without a round).
    static World* Active();

    // Asks for a round to start as a released start key would, on the title
    // or fail screen; false elsewhere, nothing changed. The start takes
    // effect at the point of the frame where the start key is answered, so a
    // handler may ask from anywhere in the frame. One start a frame.
    bool RequestStartRound();
    // Asks for the title screen, from the fail screen only (Game.ShowTitle);
    // false elsewhere, nothing changed. Like a start, it takes effect where
    // the fail screen answers the start key in the frame.
    bool RequestTitle();

    // Shows `notice` on the title screen, under its interface, until the
    // first key or click.
    void SetStartupNotice(StartupNotice notice) { titleScreen_.SetNotice(std::move(notice)); }
    const StartupNotice& GetStartupNotice() const { return titleScreen_.GetNotice(); }

private:
    // Plays the background music while the world lives. Started after the
    // round is made and before the screens load their images, so what goes
    // wrong is told in that order.
    struct Music {
        Music();
        ~Music();
    };

    // True once for a start scripts asked for (Game.StartRound).
    bool TakeStartRequest();
    // The frame's keys, then the frame itself, for scripts.
    void FireFrameEvents(float dt);

    // The title screen's part of a frame: its notice, its focus, and the
    // keys that start a round or lead to the other screens.
    void AnswerTitle();
    // The Options screen, until the player leaves it for the title screen.
    void UpdateOptions();
    void AnswerScores();
    // The Options or Scores screen, from the title or the fail screen, which
    // they go back to.
    void ShowOptions();
    void ShowScores();
    void ShowScreen(Screen screen);
    // The steering of the next step: the replay's while one is watched, the
    // player's own otherwise (with keys tapped since the last step).
    Steering NextSteering();
    // One step of kStep seconds: timers, and the round of the screen.
    void Step();
    // A step of the round in play: it is recorded, "update" is heard, the
    // round moves, and a hit ends it (EndRound).
    void StepPlay(const Steering& steering);
    // The round just ended: the fail screen, the records, its replay kept.
    void EndRound();
    // The fail screen's part of a frame: its button, the start key, and
    // the keys that lead to the other screens.
    void AnswerFailScreen(float dt);
    void StartRound();
    // From the fail screen back to the title screen, with a new round
    // waiting, as at the start.
    void ShowTitle();
    // The round just ended: the records (none for a practice round or a
    // replay's), and the fail screen's marks. True when it was recorded.
    bool RecordRound();
    // Plays the kept replay of the table's row `row` (from 0) from the
    // Scores screen, which comes back once its explosion is over. False,
    // with a message, when that replay cannot be played.
    bool WatchTopRow(std::size_t row);
    void ShowBestTime();

    Screen screen_ = Screen::Title;
    // Where the Options and Scores screens go back to.
    Screen backTo_ = Screen::Title;
    bool startRequested_ = false;
    bool titleRequested_ = false;
    // The round in play started past the first wave (game/settings/
    // player_choices.h): it keeps no records.
    bool practice_ = false;
    Round round_;
    Music music_;
    Hud hud_;
    FailScreen failScreen_;
    TitleScreen titleScreen_;
    OptionsScreen optionsScreen_;
    ScreenFocus screenFocus_;
    ScoresScreen scoresScreen_;
    Pause pause_;
    RecordBook records_;
    RoundScript roundScript_{round_, screen_, pause_};
    StepClock clock_;
    // Keys pressed in frames since the last step (a tap steers once).
    std::uint8_t tappedKeys_ = 0;
    ReplayRecorder recorder_;
    ReplayResult lastResult_;
    ReplayWatch watch_;
};

#endif  // ZARVOK_GAME_WORLD_H
