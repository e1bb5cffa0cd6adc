/*
 * Exposes the save store to Lua as Game.Save, Game.Load and Game.Keys through kSaveLib. Save turns
 * a script value into a SaveValue with ReadScriptValue and ReadScriptTable. These recurse through
 * nested tables, tracking depth, the tables on the current path and a running byte count, then
 * pass the result to GameSaveStore(). Load rebuilds stored values with PushSaved, while Keys lists
 * the stored keys. Save refuses reserved keys, and Keys leaves them out.
 */
#include "engine/save/save_lua.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/save/save_store.h"
#include "util/report.h"

// Arguments are checked, and stack room is made, before any C++ object
// exists: a script error leaves by longjmp and would skip destructors. The
// reading of a script table below calls only functions that neither allocate
// in the interpreter nor raise (lua_next on a table, lua_type, lua_to* on
// values of their own kind, pushes into room made beforehand).

namespace {

// Stack slots one level of table reading or pushing takes, with some spare.
constexpr int kSlotsPerLevel = 3;
// Three slots for each of kMaxDepth + 2 levels, plus four spare. This is reserved once on entry,
// so no later push needs to grow the stack.
constexpr int kStackRoom = kSlotsPerLevel * (SaveLimits::kMaxDepth + 2) + 4;

// Turns the script value at absolute stack index `index` into `out`. `path`
// holds the tables being read (a cycle leads back into it), `bytes` what the
// value counts so far against the store's size. False with the reason.
bool ReadScriptValue(lua_State* L, int index, SaveValue& out, int depth,
                     std::vector<const void*>& path, std::size_t& bytes, std::string& problem);

bool ReadScriptTable(lua_State* L, int index, SaveTable& table, int depth,
                     std::vector<const void*>& path, std::size_t& bytes, std::string& problem) {
    if (depth > SaveLimits::kMaxDepth) {
        problem =
            "a table must be nested at most " + std::to_string(SaveLimits::kMaxDepth) + " deep";
        return false;
    }
    // Tables are compared by address, and path holds only the current ancestors. The same table
    // appearing twice side by side is read twice, while a table inside itself is refused.
    const void* self = lua_topointer(L, index);
    if (std::find(path.begin(), path.end(), self) != path.end()) {
        problem = "a table must not contain itself (a cycle)";
        return false;
    }
    path.push_back(self);
    lua_pushnil(L);
    // Starting from nil, each lua_next leaves the key at -2 and the value at -1. Popping only the
    // value keeps the key for the next call.
    while (lua_next(L, index) != 0) {
        SaveEntry entry;
        const int keyType = lua_type(L, -2);
        if (keyType == LUA_TNUMBER) {
            // Every number key, integral or not, becomes a double.
            entry.key = static_cast<double>(lua_tonumber(L, -2));
        } else if (keyType == LUA_TSTRING) {
            std::size_t length = 0;
            const char* text = lua_tolstring(L, -2, &length);
            entry.key = std::string(text, length);
            // String keys count their bytes; every entry also adds the fixed kTableEntryBytes
            // charge below.
            bytes += length;
        } else {
            problem = std::string("a table key must be a string or a number, got ") +
                      lua_typename(L, keyType);
            // Both key and value are popped here, because iteration stops.
            lua_pop(L, 2);
            return false;
        }
        bytes += SaveLimits::kTableEntryBytes;
        // lua_gettop gives the value's absolute index, which stays valid while the nested read
        // pushes onto the stack.
        if (!ReadScriptValue(L, lua_gettop(L), entry.value, depth, path, bytes, problem)) {
            lua_pop(L, 2);
            return false;
        }
        table.entries.push_back(std::move(entry));
        lua_pop(L, 1);
    }
    path.pop_back();
    // Sorted so that tables from scripts have the same key order as tables parsed from the file.
    std::sort(table.entries.begin(), table.entries.end(),
              [](const SaveEntry& a, const SaveEntry& b) { return a.key < b.key; });
    return true;
}

bool ReadScriptValue(lua_State* L, int index, SaveValue& out, int depth,
                     std::vector<const void*>& path, std::size_t& bytes, std::string& problem) {
    switch (lua_type(L, index)) {
        case LUA_TSTRING: {
            std::size_t length = 0;
            const char* text = lua_tolstring(L, index, &length);
            bytes += length;
            out = std::string(text, length);
            break;
        }
        case LUA_TNUMBER:
            out = static_cast<double>(lua_tonumber(L, index));
            break;
        case LUA_TBOOLEAN:
            out = lua_toboolean(L, index) != 0;
            break;
        case LUA_TTABLE: {
            SaveTable table;
            if (!ReadScriptTable(L, index, table, depth + 1, path, bytes, problem)) {
                return false;
            }
            out = std::move(table);
            break;
        }
        default:
            // Depth 0 is the argument itself. Nested values get the other message, since lua_next
            // never yields a nil value.
            problem = std::string(depth == 0 ? "argument 2 (value) must be a string, number, "
                                               "boolean, table or nil, got "
                                             : "a value in a table must be a string, number, "
                                               "boolean or table, got ") +
                      luaL_typename(L, index);
            return false;
    }
    // Checked after each value, so an oversized table is stopped as soon as the running count
    // crosses the limit, not after the whole table is read.
    if (bytes > SaveLimits::kMaxTotalBytes) {
        problem =
            "the value would be over " + std::to_string(SaveLimits::kMaxTotalBytes) + " bytes";
        return false;
    }
    return true;
}

// Keeps the value at stack index 2 under the string at index 1 (or removes
// the key for nil); false after telling why.
bool SaveFromScript(lua_State* L) {
    if (lua_type(L, 1) != LUA_TSTRING) {
        util::ReportOnce(L, std::string("Game.Save: argument 1 (key) must be a string, got ") +
                                luaL_typename(L, 1));
        return false;
    }
    std::size_t keyLength = 0;
    const char* keyText = lua_tolstring(L, 1, &keyLength);
    const std::string key(keyText, keyLength);
    if (IsReservedKey(key)) {
        util::ReportOnce(L, "Game.Save: keys starting with \"" + std::string(kReservedKeyPrefix) +
                                "\" belong to the game (records and settings); \"" + key +
                                "\" not saved");
        return false;
    }
    std::string problem;
    // A missing or nil second argument deletes the key instead of storing.
    if (lua_isnoneornil(L, 2)) {
        if (!GameSaveStore().Remove(key, problem)) {
            util::ReportOnce(L, "Game.Save: " + problem + "; not deleted");
            return false;
        }
        return true;
    }
    SaveValue value;
    std::vector<const void*> path;
    std::size_t bytes = 0;
    if (!ReadScriptValue(L, 2, value, 0, path, bytes, problem) ||
        !GameSaveStore().Set(key, value, problem)) {
        util::ReportOnce(L, "Game.Save: " + problem + "; not saved");
        return false;
    }
    return true;
}

// Game.Save(key, value) -> true when kept, false otherwise.
int Save(lua_State* L) {
    // Pads or trims the stack to exactly two slots, so index 2 exists (nil when absent) and extra
    // arguments are dropped.
    lua_settop(L, 2);
    // luaL_error leaves by longjmp, so the room is checked here, before SaveFromScript builds any
    // C++ object.
    if (lua_checkstack(L, kStackRoom) == 0) {
        return luaL_error(L, "Game.Save: no room on the stack");
    }
    const bool saved = SaveFromScript(L);
    // Drops whatever reading left behind, so the result is pushed onto a known stack.
    lua_settop(L, 2);
    lua_pushboolean(L, saved ? 1 : 0);
    return 1;
}

void PushSaved(lua_State* L, const SaveValue& value);

void PushKey(lua_State* L, const SaveKey& key) {
    if (const auto* number = std::get_if<double>(&key)) {
        lua_pushnumber(L, *number);
    } else {
        const std::string& text = std::get<std::string>(key);
        lua_pushlstring(L, text.data(), text.size());
    }
}

void PushSaved(lua_State* L, const SaveValue& value) {
    if (const auto* text = std::get_if<std::string>(&value)) {
        lua_pushlstring(L, text->data(), text->size());
    } else if (const auto* number = std::get_if<double>(&value)) {
        lua_pushnumber(L, *number);
    } else if (const auto* flag = std::get_if<bool>(&value)) {
        lua_pushboolean(L, *flag ? 1 : 0);
    } else {
        const SaveTable& table = std::get<SaveTable>(value);
        // The size is only a hint for the hash part; number keys are placed there too.
        lua_createtable(L, 0, static_cast<int>(table.entries.size()));
        for (const SaveEntry& entry : table.entries) {
            PushKey(L, entry.key);
            PushSaved(L, entry.value);
            // The table sits below the key and value just pushed; a raw set bypasses any
            // metatable.
            lua_rawset(L, -3);
        }
    }
}

void ReportLoadKey(lua_State* L) {
    util::ReportOnce(
        L, std::string("Game.Load: argument 1 (key) must be a string, got ") + luaL_typename(L, 1));
}

// Game.Load(key) -> the value saved under key, or nil.
int Load(lua_State* L) {
    // A non-string key is reported and answered with nil rather than raising a script error.
    if (lua_type(L, 1) != LUA_TSTRING) {
        ReportLoadKey(L);
        lua_pushnil(L);
        return 1;
    }
    if (lua_checkstack(L, kStackRoom) == 0) {
        return luaL_error(L, "Game.Load: no room on the stack");
    }
    std::size_t keyLength = 0;
    const char* key = lua_tolstring(L, 1, &keyLength);
    const SaveValue* value = GameSaveStore().Find(std::string_view(key, keyLength));
    if (value == nullptr) {
        lua_pushnil(L);
    } else {
        PushSaved(L, *value);
    }
    return 1;
}

// Game.Keys() -> {key, ...}
int Keys(lua_State* L) {
    const SaveStore::Map& values = GameSaveStore().Values();
    // The array part is sized for all keys, reserved ones included, even though those are skipped.
    lua_createtable(L, static_cast<int>(values.size()), 0);
    int n = 0;
    for (auto it = values.begin(); it != values.end(); ++it) {
        // Skipped keys do not advance n, so visible keys are numbered 1 to n with no holes.
        if (IsReservedKey(it->first)) {
            continue;
        }
        lua_pushlstring(L, it->first.data(), it->first.size());
        lua_rawseti(L, -2, ++n);
    }
    return 1;
}

}  // namespace

// The nullptr pair ends the list, as luaL_Reg arrays require.
const luaL_Reg kSaveLib[] = {
    {"Save", Save},
    {"Load", Load},
    {"Keys", Keys},
    {nullptr, nullptr},
};
