// A bound on the memory the scripts of one interpreter hold.
//
// The interpreter allocates through ScriptAllocator: it counts the bytes
// script values hold and refuses a growth past the bound. The interpreter
// then raises its own "not enough memory" error (no message handler runs for
// it), which unwinds to the nearest protected call; the game goes on with
// what the scripts had before. The file and line of the script code that
// asked is noted at the refusal and told once afterwards
// (TellScriptMemoryRefusal). Images, sounds and fonts the managers hold are
// the game's, outside the bound.
#ifndef ZARVOK_ENGINE_SCRIPT_SCRIPT_MEMORY_H
#define ZARVOK_ENGINE_SCRIPT_SCRIPT_MEMORY_H

#include <cstddef>

#include <lua.hpp>

// The bound unless the configuration lowers it: 1 GiB.
inline constexpr std::size_t kDefaultScriptMemoryBytes = std::size_t{1} << 30;

struct ScriptMemory {
    std::size_t used = 0;
    std::size_t limit = kDefaultScriptMemoryBytes;
    // The interpreter's main thread once it exists, for the position of a
    // refusal; null while it is made and closed.
    lua_State* L = nullptr;
    bool refused = false;  // a refusal not told yet
    char where[LUA_IDSIZE + 24] = "";
};

// The allocator to give lua_newstate with a ScriptMemory as its user data.
// A shrink never fails, as the interpreter requires.
void* ScriptAllocator(void* ud, void* ptr, std::size_t osize, std::size_t nsize);

// Tells the last refusal of `memory`, once per place, with the position of
// the script code that asked:
//   "menu.lua:12: not enough memory: scripts may hold at most 1024 MiB ..."
// Returns whether there was one to tell.
bool TellScriptMemoryRefusal(ScriptMemory& memory);

#endif  // ZARVOK_ENGINE_SCRIPT_SCRIPT_MEMORY_H
