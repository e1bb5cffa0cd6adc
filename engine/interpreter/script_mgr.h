// The one embedded Lua 5.1 interpreter: runs script files, reads globals back,
// and registers everything scripts can call.
#ifndef ZARVOK_ENGINE_INTERPRETER_SCRIPT_MGR_H
#define ZARVOK_ENGINE_INTERPRETER_SCRIPT_MGR_H

#include <cstddef>
#include <cstdint>
#include <string>

#include <lua.hpp>

#include "engine/interpreter/script_mgr_lua.h"
#include "engine/script/script_deadline.h"
#include "engine/script/script_memory.h"
#include "util/singleton.h"

class ScriptManager : public util::IGetInstance<ScriptManager> {
public:
    // Kinds of program variable a script may write through the setter functions.
    using VarKind = ScriptVarKind;

    // Closes the interpreter if Close has not.
    ~ScriptManager() override;

    // Closes the interpreter, running the finalisers of the script values
    // still alive, each under the handler's time limit and all of them within
    // kCloseScriptSeconds (engine/script/script_finalisers.h). Their code may
    // call any script function, so the game closes it at the end of its run,
    // while every manager, the world and every static they use still exist; a program that does not
    // is closed before the first singleton is destroyed at exit. Afterwards RunFile fails, the
    // getters report and read as 0 or "", GetState is null.
    void Close();

    // Loads and runs a script file; logs "ok <path>" or "fail <path>". The
    // interpreter's error text goes to standard error. Only script text runs
    // (engine/interpreter/script_loaders.h). A run longer than the start-up time limit
    // (engine/script/script_deadline.h) is stopped with an error naming the file and
    // line where it was, and fails; what it loaded before stays.
    void RunFile(const std::string& path);

    // The time limit of RunFile in seconds (kStartupScriptSeconds unless set).
    void SetRunFileLimit(double seconds) { runFileSeconds_ = seconds; }

    // The bound on the memory scripts hold together, in bytes
    // (kDefaultScriptMemoryBytes unless set; engine/script/script_memory.h).
    // A bound below what they hold already refuses every further growth.
    void SetMemoryLimit(std::size_t bytes);
    std::size_t MemoryLimit() const { return memory_.limit; }
    // The bytes script values hold now.
    std::size_t MemoryUsed() const { return memory_.used; }

    // Reads a global: int, double, float or std::string. A missing global or one
    // of the wrong kind is reported and reads as 0 (numbers) or "" (string).
    // A metamethod of the table of globals runs under the handler's time
    // limit; once one has been stopped, every later read (here and in the
    // Is* checks below) is raw.
    template <typename T>
    T GetGlobal(const std::string& name);

    // Whether the global `name` reads as a number (numeric strings included)
    // or as a string (numbers included), without reporting anything.
    bool IsGlobalNumber(const std::string& name);
    bool IsGlobalString(const std::string& name);

    // Whether the global `name` is nil, read raw (no metamethod takes part).
    // True once the interpreter is closed.
    bool IsGlobalNil(const std::string& name);

    // Seam for tests: reads of globals run the metamethods again after one
    // was stopped by the time limit.
    void ReadGlobalsThroughMetamethods() { globalsRaw_ = false; }

    // Pushes the global `name` read raw and returns true; false, with nothing
    // pushed, once the interpreter is closed. An error on the way (a script
    // finaliser) is told and the value reads as nil.
    bool PushRawGlobal(const std::string& name);

    // Sets the global `name` to the string `value`, raw. An error on the way
    // is told and the global may stay as it was.
    void SetGlobalString(const std::string& name, const std::string& value);

    // Defines (or replaces) the global `name` as a native function.
    void RegisterFunction(const std::string& name, lua_CFunction fn);

    // Adds the functions of `functions` (ended by a null name) to the global
    // table `table`, made when missing, in the open interpreter now and in
    // every interpreter opened from here on (OpenScriptSurface), after the
    // engine's own tables: how a program built on the engine gives scripts
    // functions of its own. Makes no interpreter: one made later gets them
    // as it opens. Both pointers must stay valid for the whole run (string
    // literals and static tables). Adding the same pair again changes
    // nothing.
    static void AddLibrary(const char* table, const luaL_Reg* functions);

    lua_State* GetState() const { return luaState_; }

    // Declares `address` writable by the setter of `kind`. For VarKind::Chars,
    // `capacity` is the byte array's size including the terminating zero. The
    // setters refuse every address that is not registered.
    void RegisterVariable(void* address, VarKind kind, std::size_t capacity = 0);
    void UnregisterVariable(void* address);

    using Variable = ScriptVariable;
    // The registration of `address`, or null.
    const Variable* FindVariable(void* address) const;

    // Script errors raised in the last RunFile, for diagnostics ("" on success).
    const std::string& LastError() const { return lastError_; }

private:
    friend class util::IGetInstance<ScriptManager>;
    ScriptManager();

    // Pushes the global `name` (nil when absent or when reading it errors);
    // false, with nothing pushed, once the interpreter is closed.
    bool PushGlobal(const std::string& name);

    // Before the interpreter, which allocates through it until it is closed.
    ScriptMemory memory_;
    lua_State* luaState_ = nullptr;
    std::string lastError_;
    // Set once a global read was stopped by the time limit: later reads are raw.
    bool globalsRaw_ = false;
    double runFileSeconds_ = kStartupScriptSeconds;
};

// Every call into the interpreter made from C++ here runs inside a protected
// call (util/lua_base.h); the interpreter's panic handler reports and ends the
// process as a last line.
//
// Opens the standard libraries and registers in `L` everything scripts can
// call: the manager tables, the "Image" metatable, the setter and the widget
// functions, with the script loaders that refuse precompiled chunks, then the
// libraries added with ScriptManager::AddLibrary. What the
// constructor does for the one interpreter of the program; also used for
// interpreters of their own (the exit fuzz target).
void OpenScriptSurface(lua_State* L);

// Seeds the scripts' math.random with `seed`, as math.randomseed(seed) would,
// whatever a script did to math.randomseed itself: a game that replays a
// round gives its scripts the same numbers again.
void SeedScriptRandom(std::uint32_t seed);

template <>
int ScriptManager::GetGlobal<int>(const std::string& name);
template <>
double ScriptManager::GetGlobal<double>(const std::string& name);
template <>
float ScriptManager::GetGlobal<float>(const std::string& name);
template <>
std::string ScriptManager::GetGlobal<std::string>(const std::string& name);

#endif  // ZARVOK_ENGINE_INTERPRETER_SCRIPT_MGR_H
