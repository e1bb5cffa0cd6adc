#include "engine/script/missing_names.h"

#include <array>
#include <cstdio>
#include <map>
#include <vector>

#include "util/nearest_name.h"

namespace {

// A read of a name a watched table lacks.
struct MissingRead {
    std::string table;  // "Game"
    std::string name;   // "SpawnPatern"
    std::string where;  // "main.lua:12:", the reading script's position
};

// The last few reads: the call of a missing name follows its read at once,
// after at most the reads of its arguments.
constexpr std::size_t kKeptReads = 8;

struct Watched {
    std::map<std::string, std::vector<std::string>> names;  // by table
    std::array<MissingRead, kKeptReads> reads;
    std::size_t next = 0;
};

Watched& State() {
    static Watched watched;
    return watched;
}

// __index of a watched table (its name is upvalue 1): notes a string key
// and gives nil. Holds no C++ object across a call that could raise.
int NoteMissingRead(lua_State* L) {
    if (lua_type(L, 2) == LUA_TSTRING && lua_type(L, lua_upvalueindex(1)) == LUA_TSTRING) {
        lua_Debug frame;
        char where[LUA_IDSIZE + 24] = "";
        if (lua_getstack(L, 1, &frame) != 0 && lua_getinfo(L, "Sl", &frame) != 0 &&
            frame.currentline > 0) {
            std::snprintf(where, sizeof where, "%s:%d:", frame.short_src, frame.currentline);
        }
        Watched& state = State();
        MissingRead& read = state.reads[state.next];
        state.next = (state.next + 1) % kKeptReads;
        read.table = lua_tostring(L, lua_upvalueindex(1));
        read.name = lua_tostring(L, 2);
        read.where = where;
    }
    lua_pushnil(L);
    return 1;
}

// The file part of a position "file:line:".
std::string FileOf(const std::string& where) {
    const std::size_t colon = where.rfind(':', where.size() >= 2 ? where.size() - 2 : 0);
    return colon == std::string::npos ? where : where.substr(0, colon);
}

}  // namespace

void WatchMissingNames(lua_State* L, const char* name) {
    lua_getfield(L, LUA_GLOBALSINDEX, name);
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        return;
    }
    if (lua_getmetatable(L, -1) != 0) {
        lua_pop(L, 2);
        return;
    }
    {
        // Neither lua_next nor reading a string key raises.
        std::vector<std::string>& names = State().names[name];
        names.clear();
        lua_pushnil(L);
        while (lua_next(L, -2) != 0) {
            if (lua_type(L, -2) == LUA_TSTRING) {
                names.emplace_back(lua_tostring(L, -2));
            }
            lua_pop(L, 1);
        }
    }
    lua_newtable(L);
    lua_pushstring(L, name);
    lua_pushcclosure(L, NoteMissingRead, 1);
    lua_setfield(L, -2, "__index");
    lua_setmetatable(L, -2);
    lua_pop(L, 1);
}

std::string ExplainMissingCall(const std::string& message) {
    // "file:line: attempt to call field 'X' (a nil value)"
    static const char* const kForms[] = {"attempt to call field '", "attempt to call method '"};
    const std::size_t lineEnd = message.find('\n');
    const std::string first = message.substr(0, lineEnd);
    for (const char* form : kForms) {
        const std::size_t at = first.find(form);
        if (at == std::string::npos) {
            continue;
        }
        const std::size_t nameStart = at + std::string(form).size();
        const std::size_t nameEnd = first.find("' (a nil value)", nameStart);
        if (nameEnd == std::string::npos || nameEnd + 15 != first.size()) {
            continue;
        }
        const std::string name = first.substr(nameStart, nameEnd - nameStart);
        // The position the interpreter put in front: "file:line: ".
        std::string where = first.substr(0, at);
        while (!where.empty() && where.back() == ' ') {
            where.pop_back();
        }
        const Watched& state = State();
        const MissingRead* found = nullptr;
        // The newest read of the name at this very position, else the newest
        // in the same file (a call spread over lines reads on its first).
        for (std::size_t i = 0; i < kKeptReads && found == nullptr; ++i) {
            const MissingRead& read = state.reads[(state.next + kKeptReads - 1 - i) % kKeptReads];
            if (read.name == name && !where.empty() && read.where == where) {
                found = &read;
            }
        }
        for (std::size_t i = 0; i < kKeptReads && found == nullptr; ++i) {
            const MissingRead& read = state.reads[(state.next + kKeptReads - 1 - i) % kKeptReads];
            if (read.name == name && !where.empty() && FileOf(read.where) == FileOf(where)) {
                found = &read;
            }
        }
        if (found == nullptr) {
            return message;
        }
        std::string told = found->table + "." + name + " does not exist";
        const auto names = state.names.find(found->table);
        if (names != state.names.end()) {
            const std::string nearest = util::NearestName(name, names->second);
            if (!nearest.empty()) {
                told += "; did you mean " + found->table + "." + nearest + "?";
            }
        }
        return message.substr(0, at) + told +
               (lineEnd == std::string::npos ? std::string() : message.substr(lineEnd));
    }
    return message;
}
