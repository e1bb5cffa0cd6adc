// The game's screens, by the names scripts use for them.
#ifndef ZARVOK_GAME_SCREEN_H
#define ZARVOK_GAME_SCREEN_H

// What the world shows: the title screen before the first round, a round in
// play, the fail screen over a round that ended with a hit, the player's
// options, opened from the title screen, and the Scores screen reached from
// the title screen (game/screens/scores_screen.h).
enum class Screen { Title, Play, Fail, Options, Scores };

constexpr int kScreenCount = 5;

// "title", "play", "fail", "options" or "scores": the screen's name for scripts
// (Screens.Attach) and for the engine's screen roots.
const char* ScreenName(Screen screen);

// Makes the screens known to the engine's screen roots
// (engine/ui/screen_roots), in the order title, play, fail, options, scores, so scripts can
// attach interfaces to them by name. `main` calls it before the start-up
// scripts run; a second call changes nothing.
void DeclareScreens();

#endif  // ZARVOK_GAME_SCREEN_H
