#include "engine/script/table_reader.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "util/nearest_name.h"

namespace {

// "unknown key "cout" (did you mean count?)" for the key at the top but one
// of the stack. Reads a string key without converting (nothing allocates in
// the interpreter).
void SayUnknownKey(lua_State* L, const TableKey* keys, int count, TableProblem& problem) {
    if (lua_type(L, -2) == LUA_TNUMBER) {
        Say(problem, "unexpected entry [%.14g]", lua_tonumber(L, -2));
        return;
    }
    if (lua_type(L, -2) != LUA_TSTRING) {
        Say(problem, "unexpected %s key", luaL_typename(L, -2));
        return;
    }
    const std::string key = lua_tostring(L, -2);
    const std::string nearest = NearestKey(key, keys, count);
    if (!nearest.empty()) {
        Say(problem, "unknown key \"%s\" (did you mean %s?)", key.c_str(), nearest.c_str());
        return;
    }
    std::string list;
    for (int i = 0; i < count; ++i) {
        list += std::string(list.empty() ? "" : ", ") + keys[i].name;
    }
    Say(problem, "unknown key \"%s\" (the keys are %s)", key.c_str(), list.c_str());
}

// The index among `keys` of the string key at the top but one of the stack,
// or -1.
int KeyAt(lua_State* L, const TableKey* keys, int count) {
    if (lua_type(L, -2) != LUA_TSTRING) {
        return -1;
    }
    const TableKey* key = FindTableKey(keys, count, lua_tostring(L, -2));
    return key != nullptr ? static_cast<int>(key - keys) : -1;
}

// Keeps the value at the top of the stack as `key`'s, strictly; false with
// `problem` for a value of the wrong kind or a number that is not finite.
bool KeepValue(lua_State* L, const TableKey& key, int at, TableValues& values,
               TableProblem& problem) {
    if (!HoldsKind(L, -1, key.kind, false)) {
        Say(problem, "%s must be %s, got %s", key.name, KeyKindName(key.kind),
            luaL_typename(L, -1));
        return false;
    }
    if (key.kind == KeyKind::Number) {
        values.number[at] = lua_tonumber(L, -1);
        if (!std::isfinite(values.number[at])) {
            Say(problem, "%s must be a finite number, got %.14g", key.name, values.number[at]);
            return false;
        }
    } else if (key.kind == KeyKind::Text) {
        values.text[at] = lua_tostring(L, -1);
    }
    values.present[at] = true;
    return true;
}

}  // namespace

const TableKey* FindTableKey(const TableKey* keys, int count, const char* name) {
    for (int i = 0; i < count; ++i) {
        if (std::strcmp(name, keys[i].name) == 0) {
            return &keys[i];
        }
    }
    return nullptr;
}

const char* KeyKindName(KeyKind kind) {
    switch (kind) {
        case KeyKind::Number:
            return "a number";
        case KeyKind::Text:
            return "a string";
        case KeyKind::Boolean:
            return "a boolean";
        case KeyKind::Table:
            return "a table";
        case KeyKind::Any:
            break;
    }
    return "a value";
}

bool HoldsKind(lua_State* L, int index, KeyKind kind, bool lenient) {
    switch (kind) {
        case KeyKind::Number:
            return lenient ? lua_isnumber(L, index) != 0 : lua_type(L, index) == LUA_TNUMBER;
        case KeyKind::Text:
            return lenient ? lua_isstring(L, index) != 0 : lua_type(L, index) == LUA_TSTRING;
        case KeyKind::Boolean:
            return lua_type(L, index) == LUA_TBOOLEAN || (lenient && lua_isnumber(L, index) != 0);
        case KeyKind::Table:
            return lua_istable(L, index);
        case KeyKind::Any:
            break;
    }
    return true;
}

std::string NearestKey(const std::string& word, const TableKey* keys, int count) {
    std::vector<std::string> known;
    known.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        known.emplace_back(keys[i].name);
    }
    return util::NearestName(word, known);
}

bool ReadTable(lua_State* L, int index, const TableKey* keys, int count, TableValues& values,
               TableProblem& problem) {
    lua_pushnil(L);
    while (lua_next(L, index) != 0) {
        const int found = KeyAt(L, keys, count);
        if (found < 0) {
            SayUnknownKey(L, keys, count, problem);
            lua_pop(L, 2);
            return false;
        }
        if (!KeepValue(L, keys[found], found, values, problem)) {
            lua_pop(L, 2);
            return false;
        }
        lua_pop(L, 1);
    }
    for (int i = 0; i < count; ++i) {
        if (keys[i].required && !values.present[i]) {
            Say(problem, "%s is missing", keys[i].name);
            return false;
        }
    }
    return true;
}

bool IsPlainList(lua_State* L, int index, std::size_t length, TableProblem& problem) {
    std::size_t keys = 0;
    lua_pushnil(L);
    while (lua_next(L, index) != 0) {
        const bool inList = lua_type(L, -2) == LUA_TNUMBER && lua_tonumber(L, -2) >= 1 &&
                            lua_tonumber(L, -2) <= static_cast<lua_Number>(length) &&
                            lua_tonumber(L, -2) == std::floor(lua_tonumber(L, -2));
        if (!inList) {
            if (lua_type(L, -2) == LUA_TSTRING) {
                Say(problem, "the list holds the key \"%s\"; entries go in a list, {{...}, {...}}",
                    lua_tostring(L, -2));
            } else if (lua_type(L, -2) == LUA_TNUMBER) {
                Say(problem, "the list has a gap before entry [%.14g]", lua_tonumber(L, -2));
            } else {
                Say(problem, "the list holds a %s key", luaL_typename(L, -2));
            }
            lua_pop(L, 2);
            return false;
        }
        ++keys;
        lua_pop(L, 1);
    }
    return keys == length;
}
