// Calls of names that the engine's tables do not hold, told as slips.
//
// Reading a name a table does not hold still gives nil, so scripts keep
// testing for a function with `if Game.Something then`. Only a call of such
// a name is an error, and the interpreter words it "attempt to call field
// 'SpawnPatern' (a nil value)", without the table. So the watched tables get
// an __index metamethod that, for a name they lack, notes the table, the name
// and the script position of the read, and gives nil as before; the error
// paths of handlers and start-up scripts then turn a call error of a noted
// name at the same position into "Game.SpawnPatern does not exist; did you
// mean Game.SpawnPattern?". A call of a nil field of any other table keeps
// the interpreter's words.
#ifndef ZARVOK_ENGINE_SCRIPT_MISSING_NAMES_H
#define ZARVOK_ENGINE_SCRIPT_MISSING_NAMES_H

#include <string>

#include <lua.hpp>

// Watches the global table `name` of `L`: the names it holds now are the
// ones suggested, and a read of a name it lacks is noted. A global that is
// no table, or a table with a metatable already, is left alone.
void WatchMissingNames(lua_State* L, const char* name);

// `message` ("file:line: attempt to call field 'X' (a nil value)", also
// "method", with any lines after it) with the call error of a name read
// from a watched table at that position told as a missing name; any other
// message as it is.
std::string ExplainMissingCall(const std::string& message);

#endif  // ZARVOK_ENGINE_SCRIPT_MISSING_NAMES_H
