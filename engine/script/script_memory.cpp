/*
 * Counts the bytes the interpreter holds through its allocator and refuses any growth that would
 * take the count past the limit. At a refusal it notes where the script stood;
 * TellScriptMemoryRefusal later reports that note once and clears the flag. The count, the flag
 * and the position text all live in the ScriptMemory passed as the allocator's user data.
 */
#include "engine/script/script_memory.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "util/report.h"

namespace {

// Notes where the script was: the innermost code with a line. Reads call
// information only; allocates nothing in the interpreter.
void NoteWhere(ScriptMemory& memory) {
    memory.where[0] = '\0';
    if (memory.L == nullptr) {
        return;
    }
    lua_Debug frame;
    // Walks from the innermost frame outward. Native functions have no current line (it reads as
    // -1), so the first frame with a positive line is the script code that asked, e.g.
    // "menu.lua:12: ".
    for (int level = 0; lua_getstack(memory.L, level, &frame) != 0; ++level) {
        if (lua_getinfo(memory.L, "Sl", &frame) != 0 && frame.currentline > 0) {
            std::snprintf(memory.where, sizeof memory.where, "%s:%d: ", frame.short_src,
                          frame.currentline);
            return;
        }
    }
}

}  // namespace

void* ScriptAllocator(void* ud, void* ptr, std::size_t osize, std::size_t nsize) {
    ScriptMemory& memory = *static_cast<ScriptMemory*>(ud);
    if (nsize == 0) {
        std::free(ptr);
        memory.used -= osize;
        return nullptr;
    }
    if (nsize > osize) {
        const std::size_t growth = nsize - osize;
        // The first test keeps the unsigned subtraction from wrapping when used is already above
        // limit. With limit 100, used 90 and growth 20, the request is refused since 20 > 10.
        if (memory.used > memory.limit || growth > memory.limit - memory.used) {
            // Only the first refusal since the last telling is noted; later ones keep that
            // position.
            if (!memory.refused) {
                NoteWhere(memory);
                memory.refused = true;
            }
            return nullptr;
        }
    }
    void* block = std::realloc(ptr, nsize);
    if (block == nullptr) {
        // The interpreter needs a shrink to succeed: the old block will do.
        return nsize <= osize ? ptr : nullptr;
    }
    memory.used = memory.used - osize + nsize;
    return block;
}

bool TellScriptMemoryRefusal(ScriptMemory& memory) {
    if (!memory.refused) {
        return false;
    }
    memory.refused = false;
    // limit >> 20 gives whole MiB: the default 1 << 30 prints as 1024.
    util::ReportOnce(std::string(memory.where) + "not enough memory: scripts may hold at most " +
                     std::to_string(memory.limit >> 20) +
                     " MiB together (kScriptMemory); the script goes on without what it asked "
                     "for");
    return true;
}
