// Loading script text. Everything that turns a file or a string into script
// code goes through here: the script manager's RunFile and the loaders
// scripts can call themselves (load, loadstring, loadfile, dofile and the
// file searcher of require). Only script text is loaded: the interpreter
// would also take a precompiled chunk (first byte ESC), which it does not
// check for consistency, so a damaged or crafted one could corrupt memory.
// A path that names no regular file (a folder, a pipe, a device) is refused
// before it is opened: reading a pipe may never end.
#ifndef ZARVOK_ENGINE_INTERPRETER_SCRIPT_LOADERS_H
#define ZARVOK_ENGINE_INTERPRETER_SCRIPT_LOADERS_H

#include <string>

#include <lua.hpp>

// The reasons given for a refusal.
extern const char kPrecompiledRefusal[];
extern const char kNotAFileRefusal[];

// Loads the script file at `path` (standard input when null) as luaL_loadfile
// does, a first line that begins with "#" skipped, but refuses what is not a
// regular file and a precompiled chunk. Returns 0 with the chunk pushed, or
// an error code with a message pushed: "cannot open <path>: <reason>" as the
// interpreter words it, or "<path>: <refusal>". On a refusal `refusal`
// (optional) receives the reason alone, else null.
int LoadScriptFile(lua_State* L, const char* path, const char** refusal = nullptr);

// The folder the searcher of require looks in first: require("name") loads
// `<folder>name.lua` (require("a.b") `<folder>a/b.lua`) when it exists, then
// searches package.path. A name is a module name, parts of letters, digits
// and "_" joined by single dots; anything else (a path, "..") is a script
// error of require. Empty (the start) searches package.path alone.
void SetScriptModuleFolder(const std::string& folder);

// Replaces the base library's load, loadstring, loadfile and dofile and the
// searcher of require that loads script files (package.loaders[2]) with
// versions that load through the checks above. A refused chunk gives the
// usual failure of each: nil and the message, or a script error for dofile
// and require.
void InstallScriptLoaders(lua_State* L);

#endif  // ZARVOK_ENGINE_INTERPRETER_SCRIPT_LOADERS_H
