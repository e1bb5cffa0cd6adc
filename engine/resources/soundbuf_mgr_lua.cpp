/*
 * Binds SoundbufManager's load and lookup to scripts. Each Lua entry first checks its string
 * arguments, then passes raw pointers and lengths to a helper that builds the std::strings inside
 * a ScriptCall scope, so they are destroyed before any result is pushed. LoadSoundbuf returns the
 * manager's boolean, and GetSoundbuf pushes the buffer's address as light userdata.
 */
#include "engine/resources/soundbuf_mgr_lua.h"

#include <exception>
#include <string>

#include "engine/resources/soundbuf_mgr.h"
#include "util/lua_base.h"
#include "util/report.h"

// Every function checks its arguments before any C++ object exists: a script
// error leaves by longjmp and would skip destructors.

namespace {

// Returns false both for a name already taken and for an exception thrown by the manager.
bool LoadSoundbufFromScript(lua_State* L, const char* path, std::size_t pathLength,
                            const char* name, std::size_t nameLength) {
    const util::ScriptCall call(L, "SoundbufManager.LoadSoundbuf");
    // No exception may cross the interpreter's C frames.
    try {
        return SoundbufManager::GetInstance().LoadSoundbuf(std::string(path, pathLength),
                                                           std::string(name, nameLength));
    } catch (const std::exception& error) {
        util::ReportOnce(std::string("the sound could not be loaded (") + error.what() +
                         "); nothing is stored");
        return false;
    }
}

// An unknown name yields the address of the manager's shared empty buffer, so the result is never
// null.
sf::SoundBuffer* GetSoundbufForScript(lua_State* L, const char* name, std::size_t nameLength) {
    const util::ScriptCall call(L, "SoundbufManager.GetSoundbuf");
    return &SoundbufManager::GetInstance().GetSoundbuf(std::string(name, nameLength));
}

// SoundbufManager.LoadSoundbuf(path, name) -> boolean
int LoadSoundbuf(lua_State* L) {
    std::size_t pathLength = 0;
    std::size_t nameLength = 0;
    // The length out-parameters keep embedded zero bytes, since std::string(pointer, length)
    // copies them all.
    const char* path =
        util::CheckStringArg(L, 1, "SoundbufManager.LoadSoundbuf", "path", &pathLength);
    const char* name =
        util::CheckStringArg(L, 2, "SoundbufManager.LoadSoundbuf", "name", &nameLength);
    lua_pushboolean(L, LoadSoundbufFromScript(L, path, pathLength, name, nameLength));
    return 1;
}

// SoundbufManager.GetSoundbuf(name) -> light userdata (an opaque handle)
int GetSoundbuf(lua_State* L) {
    std::size_t nameLength = 0;
    const char* name =
        util::CheckStringArg(L, 1, "SoundbufManager.GetSoundbuf", "name", &nameLength);
    // Light userdata has no metatable and no finalizer, so scripts can only hand it back to C++
    // code.
    lua_pushlightuserdata(L, GetSoundbufForScript(L, name, nameLength));
    return 1;
}

}  // namespace

const luaL_Reg kSoundbufManagerLib[] = {
    {"LoadSoundbuf", LoadSoundbuf},
    {"GetSoundbuf", GetSoundbuf},
    {nullptr, nullptr},
};
