// os.exit in scripts ends the game as a released Escape does, not the
// process on the spot: the saved data gathered so far is written, the log
// gets its last lines and script finalisers run.
//
// os.exit([code]) records the exit status (a number, rounded; true or none
// for 0, false for 1, as later versions of the language take them) and then
// raises an error that unwinds the script back to the game: a handler ends
// there, a start-up script stops. The main loop sees the request once the
// frame is over and quits with that status. A script that catches the error
// with pcall goes on until its handler returns; the game still ends after the
// frame. Another call before the game has ended changes the status.
#ifndef ZARVOK_ENGINE_SCRIPT_SCRIPT_EXIT_H
#define ZARVOK_ENGINE_SCRIPT_SCRIPT_EXIT_H

#include <lua.hpp>

// Replaces os.exit in `L`, whose standard libraries are open. May raise a
// memory error: call it inside a protected call.
void ReplaceScriptExit(lua_State* L);

// True once a script called os.exit; the status it asked for.
bool ScriptExitRequested();
int ScriptExitStatus();
// Forgets the request (tests start each case without one).
void ClearScriptExit();

#endif  // ZARVOK_ENGINE_SCRIPT_SCRIPT_EXIT_H
