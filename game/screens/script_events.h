// The events scripts may hear (Game.On): the game declares them all, in the
// order messages list them, and fires "screen" when the screen changes:
//   "screen"  (screen name, game/app/screen.h) after the screen changed
// The round's events are game/round/round_events.h, the frame's and the
// input's the engine's (engine/game_api/game_events.h).
#ifndef ZARVOK_GAME_SCRIPT_EVENTS_H
#define ZARVOK_GAME_SCRIPT_EVENTS_H

#include "game/app/screen.h"

extern const char* const kScreenEvent;

// Declares every event scripts may hear, before the first script runs.
// Declaring again changes nothing.
void DeclareScriptEvents();

void FireScreen(Screen screen);

#endif  // ZARVOK_GAME_SCRIPT_EVENTS_H
