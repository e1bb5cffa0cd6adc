// A request to open the game's Options screen, made by a script
// (Game.OpenOptions, from a button of the title screen's interface; the
// binding is game/screens/world_lua) and taken by the world in its next frame
// on the title screen.
#ifndef ZARVOK_GAME_OPTIONS_REQUEST_H
#define ZARVOK_GAME_OPTIONS_REQUEST_H

// Asks for the Options screen; asking again before it is taken changes
// nothing.
void RequestOptions();
// True once for each request; the request is then forgotten.
bool TakeOptionsRequest();

#endif  // ZARVOK_GAME_OPTIONS_REQUEST_H
