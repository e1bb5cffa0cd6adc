// The X display the game's window lives on.
//
// The graphics library ends the process without a word when it cannot open
// the display, and the X library ends it when the display goes away
// mid-run (the X server stopped, a remote connection cut): neither would
// write the saved data. These two checks come first.
#ifndef ZARVOK_GAME_APP_X_DISPLAY_H
#define ZARVOK_GAME_APP_X_DISPLAY_H

#include <string>

// True when the display DISPLAY names can be opened; otherwise false, with a
// message for the player that says what to do in `problem` ("no X display:
// ...").
bool CheckDisplay(std::string& problem);

// From now on, when the connection to the display is lost, `onLost` runs
// once (the final write of the saved data, the log's last line), the loss is
// told on standard error and the process ends at once with status 1: it
// cannot go on without its window, and the X library allows no return.
// `onLost` null: only the last two (once the game has ended itself).
void OnDisplayLost(void (*onLost)());

#endif  // ZARVOK_GAME_APP_X_DISPLAY_H
