// The parts of the standard library a script could use to get out of the
// game's time limits or reach the engine's own values, replaced by versions
// that keep them in force.
//
// - xpcall: the script's message handler runs only while no time limit has
//   passed. A limit raises its error from inside the count hook, where the
//   interpreter has switched hooks off: a handler run there could loop for
//   good. Once the limit has passed, the error goes on as it is.
// - debug.sethook refuses (with a message naming the script's file and
//   line) and debug.gethook answers nil: the hook belongs to the game.
// - the debug library keeps only traceback, getinfo and the two hook
//   functions above: getregistry, getupvalue/setupvalue, getlocal/setlocal,
//   getmetatable/setmetatable, getfenv/setfenv and debug.debug are taken
//   away. They reach the engine's own values (the registry, the upvalues of
//   its functions) and would let a script put a forged value where the engine
//   trusts its own, or give any value a finaliser.
// - newproxy remembers the proxies it makes, so their finalisers run under
//   time limits at exit (engine/script/script_finalisers.h).
// - coroutine.resume and coroutine.wrap give the coroutine the hook of the
//   thread that resumes it, and let the deadline's watcher stop it (a
//   coroutine made outside every deadline would otherwise run unchecked).
//
// Everything else behaves as the standard library does.
#ifndef ZARVOK_ENGINE_SCRIPT_SCRIPT_CONFINE_H
#define ZARVOK_ENGINE_SCRIPT_SCRIPT_CONFINE_H

#include <lua.hpp>

// Replaces the functions above in `L`, whose standard libraries are open.
// May raise a memory error: call it inside a protected call.
void ConfineScriptLibraries(lua_State* L);

#endif  // ZARVOK_ENGINE_SCRIPT_SCRIPT_CONFINE_H
