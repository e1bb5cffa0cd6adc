// A request to open the game's Options screen, made by a script
// (Game.OpenOptions, from a button of the title screen's interface) and
// taken by the world in its next frame on the title screen.
#ifndef ZARVOK_ENGINE_GAME_API_OPTIONS_REQUEST_H
#define ZARVOK_ENGINE_GAME_API_OPTIONS_REQUEST_H

#include <lua.hpp>

// Asks for the Options screen; asking again before it is taken changes
// nothing.
void RequestOptions();
// True once for each request; the request is then forgotten.
bool TakeOptionsRequest();

// Game.OpenOptions() -> true: the Options screen opens after this frame
// when the title screen shows; on other screens the request is dropped.
extern const luaL_Reg kOptionsRequestLib[];

#endif  // ZARVOK_ENGINE_GAME_API_OPTIONS_REQUEST_H
