// Finalisers of script values, run under time limits when the interpreter
// closes.
//
// Lua 5.1 runs a "__gc" finaliser with hooks off, inside the collector or
// inside lua_close: neither the count hook nor the watcher can stop one that
// never returns. Scripts make values with finalisers only through newproxy
// (the standard setmetatable takes tables, and the debug library's is not
// available to scripts, engine/script/script_confine.h), so newproxy is
// replaced by one that remembers every proxy made with a metatable, in a weak
// table only the engine reaches. Before the interpreter closes,
// RunScriptFinalisers first lets the collector finalise what is unreachable
// (as during play, hooks off; a ScriptCloseBound ends the game should one
// never return), then calls the finaliser of each proxy still alive, newest
// first as lua_close would, each under a time limit, then takes the proxy's
// metatable away so lua_close does not run it again.
#ifndef ZARVOK_ENGINE_SCRIPT_SCRIPT_FINALISERS_H
#define ZARVOK_ENGINE_SCRIPT_SCRIPT_FINALISERS_H

#include <lua.hpp>

// Replaces the global newproxy of `L` with the remembering one. Raises
// script errors (allocation): call it where the standard libraries are
// opened, inside a protected call.
void TrackScriptFinalisers(lua_State* L);

// Runs the finalisers of the proxies `L` still remembers, each stopped after
// `eachSeconds`, all of them within `allSeconds`: past that, the rest are not
// run (told once). Finalisers that make new proxies get theirs run in turn,
// within the same bound. An error in a finaliser is told with its file and
// line. Afterwards no remembered proxy has a finaliser left. Makes its own
// protected calls; call it outside any.
void RunScriptFinalisers(lua_State* L, double eachSeconds, double allSeconds);

#endif  // ZARVOK_ENGINE_SCRIPT_SCRIPT_FINALISERS_H
