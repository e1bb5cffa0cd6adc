#include "engine/interpreter/script_loaders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "util/file.h"

// The functions here run inside the interpreter, where a script error leaves
// by longjmp: they hold no C++ object with a destructor (util::IsRegularFile's
// argument is a temporary, gone before anything is pushed).

const char kPrecompiledRefusal[] =
    "it is a precompiled chunk, not script text; only script text is run";
const char kNotAFileRefusal[] = "it is not a file";

namespace {

// The folder require looks in first, ending in "/"; empty for none.
std::string& ModuleFolder() {
    static std::string folder;
    return folder;
}

// Reads an open file in blocks, after a "\n" that stands for a skipped "#"
// line, so line numbers stay right.
struct FileReader {
    std::FILE* file;
    bool extraLine;
    char buffer[LUAL_BUFFERSIZE];
};

const char* ReadFileBlock(lua_State*, void* data, std::size_t* size) {
    FileReader* reader = static_cast<FileReader*>(data);
    if (reader->extraLine) {
        reader->extraLine = false;
        *size = 1;
        return "\n";
    }
    if (std::feof(reader->file)) {
        return nullptr;
    }
    *size = std::fread(reader->buffer, 1, sizeof reader->buffer, reader->file);
    return *size > 0 ? reader->buffer : nullptr;
}

// Replaces the chunk name at `nameIndex` by "cannot <what> <path>: <errno text>".
int FileError(lua_State* L, const char* what, int nameIndex) {
    const char* reason = std::strerror(errno);
    const char* path = lua_tostring(L, nameIndex) + 1;
    lua_pushfstring(L, "cannot %s %s: %s", what, path, reason);
    lua_remove(L, nameIndex);
    return LUA_ERRFILE;
}

// Replaces the chunk name at `nameIndex` by "<path>: <reason>".
int Refuse(lua_State* L, const char* reason, int nameIndex, const char** refusal) {
    if (refusal != nullptr) {
        *refusal = reason;
    }
    lua_pushfstring(L, "%s: %s", lua_tostring(L, nameIndex) + 1, reason);
    lua_remove(L, nameIndex);
    return LUA_ERRFILE;
}

// Passes on the pieces of another reader, but ends the stream at once when
// the first byte is the start of a precompiled chunk.
struct GuardedReader {
    lua_Reader inner;
    void* data;
    bool checked;
    bool refused;
};

const char* ReadGuarded(lua_State* L, void* data, std::size_t* size) {
    GuardedReader* guard = static_cast<GuardedReader*>(data);
    const char* piece = guard->inner(L, guard->data, size);
    if (!guard->checked && piece != nullptr && *size > 0) {
        guard->checked = true;
        if (piece[0] == LUA_SIGNATURE[0]) {
            guard->refused = true;
            *size = 0;
            return nullptr;
        }
    }
    return piece;
}

// The reader of load(f): calls f for each piece until it returns nil or "".
// Slot 3 keeps the last piece alive.
const char* ReadFromFunction(lua_State* L, void*, std::size_t* size) {
    luaL_checkstack(L, 2, "too many nested functions");
    lua_pushvalue(L, 1);
    lua_call(L, 0, 1);
    if (lua_isnil(L, -1)) {
        *size = 0;
        return nullptr;
    }
    if (!lua_isstring(L, -1)) {
        luaL_error(L, "reader function must return a string");
        return nullptr;
    }
    lua_replace(L, 3);
    return lua_tolstring(L, 3, size);
}

// The results of the load functions: the chunk, or nil and the message.
int LoadResults(lua_State* L, int status) {
    if (status == 0) {
        return 1;
    }
    lua_pushnil(L);
    lua_insert(L, -2);
    return 2;
}

int Refused(lua_State* L) {
    lua_pushnil(L);
    lua_pushstring(L, kPrecompiledRefusal);
    return 2;
}

// loadstring(text [, chunkname])
int LoadStringChecked(lua_State* L) {
    std::size_t length = 0;
    const char* text = luaL_checklstring(L, 1, &length);
    const char* chunkName = luaL_optstring(L, 2, text);
    if (length > 0 && text[0] == LUA_SIGNATURE[0]) {
        return Refused(L);
    }
    return LoadResults(L, luaL_loadbuffer(L, text, length, chunkName));
}

// load(function [, chunkname])
int LoadChecked(lua_State* L) {
    const char* chunkName = luaL_optstring(L, 2, "=(load)");
    luaL_checktype(L, 1, LUA_TFUNCTION);
    lua_settop(L, 3);
    GuardedReader guard{ReadFromFunction, nullptr, false, false};
    const int status = lua_load(L, ReadGuarded, &guard, chunkName);
    if (status == 0 && guard.refused) {
        lua_pop(L, 1);
        return Refused(L);
    }
    return LoadResults(L, status);
}

// loadfile([path])
int LoadFileChecked(lua_State* L) {
    const char* path = luaL_optstring(L, 1, nullptr);
    return LoadResults(L, LoadScriptFile(L, path));
}

// dofile([path])
int DoFileChecked(lua_State* L) {
    const char* path = luaL_optstring(L, 1, nullptr);
    const int before = lua_gettop(L);
    if (LoadScriptFile(L, path) != 0) {
        return lua_error(L);
    }
    lua_call(L, 0, LUA_MULTRET);
    return lua_gettop(L) - before;
}

// Pushes the next template of a search path; returns where the rest starts,
// or null when no template is left.
const char* PushNextTemplate(lua_State* L, const char* path) {
    while (*path == *LUA_PATHSEP) {
        ++path;
    }
    if (*path == '\0') {
        return nullptr;
    }
    const char* end = std::strchr(path, *LUA_PATHSEP);
    if (end == nullptr) {
        end = path + std::strlen(path);
    }
    lua_pushlstring(L, path, static_cast<std::size_t>(end - path));
    return end;
}

// True when `name` is a module name: parts of letters, digits and "_",
// joined by single dots. Nothing else reaches a file name, so no name climbs
// out of a folder ("..") or names a path ("/").
bool IsModuleName(const char* name) {
    bool partStarted = false;
    for (const char* c = name; *c != '\0'; ++c) {
        if (*c == '.') {
            if (!partStarted) {
                return false;
            }
            partStarted = false;
        } else if ((*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') ||
                   (*c >= '0' && *c <= '9') || *c == '_') {
            partStarted = true;
        } else {
            return false;
        }
    }
    return partStarted;
}

// Loads the file `file` (at the top of the stack) for the module at
// argument 1 and returns 1 with the chunk pushed; a refusal is a script
// error naming the module and the file.
int LoadModuleFile(lua_State* L, const char* file) {
    if (LoadScriptFile(L, file) != 0) {
        return luaL_error(L, "error loading module '%s' from file '%s':\n\t%s", lua_tostring(L, 1),
                          file, lua_tostring(L, -1));
    }
    return 1;
}

// The searcher of require for script files: first `<module folder><name>.lua`
// (a dot in the name stands for a folder), then as the package library's own,
// on package.path (the package table is upvalue 1). A name that is no module
// name is a script error. A file that exists is taken even when it is then
// refused, so the refusal is what the script sees.
int SearchScriptFile(lua_State* L) {
    const char* name = luaL_checkstring(L, 1);
    if (!IsModuleName(name)) {
        return luaL_error(L,
                          "'%s' is no module name: use letters, digits and _, in parts joined "
                          "by single dots (\"enemies.waves\"), not a path",
                          name);
    }
    name = luaL_gsub(L, name, ".", LUA_DIRSEP);
    lua_pushliteral(L, "");
    if (!ModuleFolder().empty()) {
        lua_pushlstring(L, ModuleFolder().data(), ModuleFolder().size());
        lua_pushstring(L, name);
        lua_pushliteral(L, ".lua");
        lua_concat(L, 3);
        const char* file = lua_tostring(L, -1);
        if (access(file, R_OK) == 0) {
            return LoadModuleFile(L, file);
        }
        lua_pushfstring(L, "\n\tno file '%s'", file);
        lua_remove(L, -2);
        lua_concat(L, 2);
    }
    lua_getfield(L, lua_upvalueindex(1), "path");
    const char* path = lua_tostring(L, -1);
    if (path == nullptr) {
        return luaL_error(L, "'package.path' must be a string");
    }
    lua_insert(L, -2);
    while ((path = PushNextTemplate(L, path)) != nullptr) {
        const char* file = luaL_gsub(L, lua_tostring(L, -1), LUA_PATH_MARK, name);
        lua_remove(L, -2);
        if (access(file, R_OK) == 0) {
            return LoadModuleFile(L, file);
        }
        lua_pushfstring(L, "\n\tno file '%s'", file);
        lua_remove(L, -2);
        lua_concat(L, 2);
    }
    return 1;
}

}  // namespace

int LoadScriptFile(lua_State* L, const char* path, const char** refusal) {
    if (refusal != nullptr) {
        *refusal = nullptr;
    }
    const int nameIndex = lua_gettop(L) + 1;
    FileReader reader;
    reader.extraLine = false;
    if (path == nullptr) {
        lua_pushliteral(L, "=stdin");
        reader.file = stdin;
    } else {
        lua_pushfstring(L, "@%s", path);
        if (!util::IsRegularFile(path)) {
            struct stat status;
            if (stat(path, &status) == 0) {
                return Refuse(L, kNotAFileRefusal, nameIndex, refusal);
            }
            return FileError(L, "open", nameIndex);
        }
        reader.file = std::fopen(path, "re");
        if (reader.file == nullptr) {
            return FileError(L, "open", nameIndex);
        }
    }
    int c = std::getc(reader.file);
    if (c == '#') {
        reader.extraLine = true;
        while ((c = std::getc(reader.file)) != EOF && c != '\n') {
        }
        if (c == '\n') {
            c = std::getc(reader.file);
        }
    }
    if (c == LUA_SIGNATURE[0]) {
        if (path != nullptr) {
            std::fclose(reader.file);
        }
        return Refuse(L, kPrecompiledRefusal, nameIndex, refusal);
    }
    std::ungetc(c, reader.file);
    const int status = lua_load(L, ReadFileBlock, &reader, lua_tostring(L, -1));
    const bool readFailed = std::ferror(reader.file) != 0;
    if (path != nullptr) {
        std::fclose(reader.file);
    }
    if (readFailed) {
        lua_settop(L, nameIndex);
        return FileError(L, "read", nameIndex);
    }
    lua_remove(L, nameIndex);
    return status;
}

void SetScriptModuleFolder(const std::string& folder) {
    ModuleFolder() = folder;
    if (!folder.empty() && folder.back() != '/') {
        ModuleFolder() += '/';
    }
}

void InstallScriptLoaders(lua_State* L) {
    lua_pushcfunction(L, LoadChecked);
    lua_setfield(L, LUA_GLOBALSINDEX, "load");
    lua_pushcfunction(L, LoadStringChecked);
    lua_setfield(L, LUA_GLOBALSINDEX, "loadstring");
    lua_pushcfunction(L, LoadFileChecked);
    lua_setfield(L, LUA_GLOBALSINDEX, "loadfile");
    lua_pushcfunction(L, DoFileChecked);
    lua_setfield(L, LUA_GLOBALSINDEX, "dofile");

    lua_getfield(L, LUA_GLOBALSINDEX, "package");
    if (lua_istable(L, -1)) {
        lua_getfield(L, -1, "loaders");
        if (lua_istable(L, -1)) {
            lua_pushvalue(L, -2);
            lua_pushcclosure(L, SearchScriptFile, 1);
            lua_rawseti(L, -2, 2);
        }
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
}
