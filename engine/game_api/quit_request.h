// A request to end the game, made by a script (Game.Quit) and honoured by
// the main loop once the current frame is over, as a released Escape is.
#ifndef ZARVOK_ENGINE_GAME_API_QUIT_REQUEST_H
#define ZARVOK_ENGINE_GAME_API_QUIT_REQUEST_H

// Asking again before the loop has ended changes nothing.
void RequestQuit();
bool IsQuitRequested();
// Forgets a request (tests start each case without one).
void ClearQuitRequest();

#endif  // ZARVOK_ENGINE_GAME_API_QUIT_REQUEST_H
