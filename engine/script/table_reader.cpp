/*
 * Reads script tables for native code in two ways. The strict reads (ReadTable, IsPlainList and
 * their helpers) walk a table raw with lua_next, fill plain TableValues and write any refusal into
 * a TableProblem with Say, without allocating in the interpreter. The field readers push one field
 * through GetTableProtected or GetFieldProtected, convert the value at the top and pop it, so the
 * stack ends as it began. When a metamethod fails, the field reads as nil and the error is
 * reported once. DumpTable walks a table recursively and prints the type of each key and value.
 */
#include "engine/script/table_reader.h"

#include <cmath>
#include <cstring>
#include <unordered_set>
#include <vector>

#include "util/assert.h"
#include "util/lua_base.h"
#include "util/nearest_name.h"
#include "util/report.h"

namespace {

// "unknown key "cout" (did you mean count?)" for the key at the top but one
// of the stack. Reads a string key without converting (nothing allocates in
// the interpreter).
void SayUnknownKey(lua_State* L, const TableKey* keys, int count, TableProblem& problem) {
    if (lua_type(L, -2) == LUA_TNUMBER) {
        // %.14g prints an integral key such as 3 as "3" and a fractional one as "1.5".
        Say(problem, "unexpected entry [%.14g]", lua_tonumber(L, -2));
        return;
    }
    if (lua_type(L, -2) != LUA_TSTRING) {
        Say(problem, "unexpected %s key", luaL_typename(L, -2));
        return;
    }
    // The key is known to be a string here, so lua_tostring does not convert it in place;
    // converting a key would break the lua_next walk that continues after this.
    const std::string key = lua_tostring(L, -2);
    const std::string nearest = NearestKey(key, keys, count);
    // NearestKey returns "" when no name is close; in that case every known key is listed instead.
    if (!nearest.empty()) {
        Say(problem, "unknown key \"%s\" (did you mean %s?)", key.c_str(), nearest.c_str());
        return;
    }
    std::string list;
    for (int i = 0; i < count; ++i) {
        // Joins the names with ", ": keys x and y give "x, y".
        list += std::string(list.empty() ? "" : ", ") + keys[i].name;
    }
    Say(problem, "unknown key \"%s\" (the keys are %s)", key.c_str(), list.c_str());
}

// The index among `keys` of the string key at the top but one of the stack,
// or -1.
int KeyAt(lua_State* L, const TableKey* keys, int count) {
    // A non-string key never matches, so number keys count as unknown.
    if (lua_type(L, -2) != LUA_TSTRING) {
        return -1;
    }
    const TableKey* key = FindTableKey(keys, count, lua_tostring(L, -2));
    // The pointer difference is the key's index: a match at keys[2] gives 2.
    return key != nullptr ? static_cast<int>(key - keys) : -1;
}

// Keeps the value at the top of the stack as `key`'s, strictly; false with
// `problem` for a value of the wrong kind or a number that is not finite.
bool KeepValue(lua_State* L, const TableKey& key, int at, TableValues& values,
               TableProblem& problem) {
    // Strict check: a numeric string such as "3" is refused for a Number key, and a number is
    // refused for a Text key.
    if (!HoldsKind(L, -1, key.kind, false)) {
        Say(problem, "%s must be %s, got %s", key.name, KeyKindName(key.kind),
            luaL_typename(L, -1));
        return false;
    }
    if (key.kind == KeyKind::Number) {
        values.number[at] = lua_tonumber(L, -1);
        if (!std::isfinite(values.number[at])) {
            // A script value such as 1/0 arrives here as a real number and is refused as "got
            // inf".
            Say(problem, "%s must be a finite number, got %.14g", key.name, values.number[at]);
            return false;
        }
    } else if (key.kind == KeyKind::Text) {
        // This is not a copy: the pointer refers to the interpreter's string, so it stays good
        // only while the table still holds that value.
        values.text[at] = lua_tostring(L, -1);
    }
    // Boolean, Table and Any values are only marked present; their values stay in the table.
    values.present[at] = true;
    return true;
}

}  // namespace

const TableKey* FindTableKey(const TableKey* keys, int count, const char* name) {
    // Linear search with strcmp. With duplicate names the first wins, and a count of 0 gives null.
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
        // Any falls through to "a value", as does any other value of the enum.
        case KeyKind::Any:
            break;
    }
    return "a value";
}

bool HoldsKind(lua_State* L, int index, KeyKind kind, bool lenient) {
    switch (kind) {
        case KeyKind::Number:
            // In lenient mode lua_isnumber takes a numeric string such as "12", and lua_isstring
            // takes a number too.
            return lenient ? lua_isnumber(L, index) != 0 : lua_type(L, index) == LUA_TNUMBER;
        case KeyKind::Text:
            return lenient ? lua_isstring(L, index) != 0 : lua_type(L, index) == LUA_TSTRING;
        case KeyKind::Boolean:
            return lua_type(L, index) == LUA_TBOOLEAN || (lenient && lua_isnumber(L, index) != 0);
        case KeyKind::Table:
            // Table and Any ignore `lenient`.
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
        // Copies the names so util::NearestName can take them as strings.
        known.emplace_back(keys[i].name);
    }
    return util::NearestName(word, known);
}

bool ReadTable(lua_State* L, int index, const TableKey* keys, int count, TableValues& values,
               TableProblem& problem) {
    // TableValues has kMaxTableKeys slots per array, so a longer key table would index past them;
    // it is refused before any walk.
    if (!ZV_ASSERT(count <= kMaxTableKeys)) {
        Say(problem, "the table is read by more keys than a read holds");
        return false;
    }
    lua_pushnil(L);
    // `index` must be absolute: each lua_next pushes a key and a value above the table, so a
    // relative index such as -1 would name the key.
    while (lua_next(L, index) != 0) {
        const int found = KeyAt(L, keys, count);
        if (found < 0) {
            SayUnknownKey(L, keys, count, problem);
            // Stopping early must pop both the key and the value lua_next left; a finished walk
            // leaves nothing.
            lua_pop(L, 2);
            return false;
        }
        if (!KeepValue(L, keys[found], found, values, problem)) {
            lua_pop(L, 2);
            return false;
        }
        // Only the value is popped; the key stays for the next lua_next.
        lua_pop(L, 1);
    }
    // Required keys are checked after the walk, so a bad key or value is told before a missing
    // one. Among several bad keys, the one told depends on lua_next's order.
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
        // A key counts as a list index only if it is a whole number from 1 to length. With length
        // 3, a key of 1.5 or 5 fails, and 5 is told as a gap before entry [5].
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
    // The keys are distinct and each lies in 1..length, so the count equals length exactly when
    // each index 1..length is there.
    return keys == length;
}

// ---- Field readers

namespace {

// Runs `table[key]` (arguments 1 and 2) with metamethods, protected.
int GetTableBody(lua_State* L, void* /*data*/) {
    // lua_gettable replaces the key at 2 with the value, which is the body's one result.
    lua_gettable(L, 1);
    return 1;
}

// Carries the key's bytes into the protected body so that the Lua string is made only inside the
// protected call.
struct StringKey {
    const char* bytes;
    std::size_t length;
};

// Runs `table[key]` (argument 1, the key in the StringKey) with metamethods,
// protected: making the key's string allocates.
int GetFieldBody(lua_State* L, void* data) {
    const StringKey* key = static_cast<const StringKey*>(data);
    // The explicit length keeps any zero bytes in the key.
    lua_pushlstring(L, key->bytes, key->length);
    lua_gettable(L, 1);
    return 1;
}

// Tells the error at the top of the stack and replaces it with nil.
void ReadAsNil(lua_State* L, const char* what) {
    util::ReportOnce(std::string(what) + " failed: " + util::ErrorText(L));
    lua_pop(L, 1);
    // The nil takes the error's place, so the caller finds one value on the stack, as after a
    // successful read.
    lua_pushnil(L);
}

void PushValue(lua_State* L, int table, const std::string& key) {
    GetFieldProtected(L, table, key.data(), key.size(), "reading a table field");
}

void PushValue(lua_State* L, int table, int key) {
    // An integer key is pushed outside the protected call, since a number is stored in the stack
    // slot itself and makes no string.
    lua_pushinteger(L, key);
    GetTableProtected(L, table, "reading a table field");
}

// Normalises `position` and checks that it holds a table; reports the
// assertion and returns 0 when it does not. A 0 or an index below the bottom
// of the stack counts as no table (looking at such a slot reads garbage).
int TableAt(lua_State* L, int position) {
    // The position is normalised before anything is pushed, so -1 still names the table after
    // PushValue pushes the key.
    const int tableIndex = util::AbsIndex(L, position);
    // Pseudo-indices lie at or below LUA_REGISTRYINDEX. A negative result above it is no
    // pseudo-index and so cannot name a real slot.
    if (tableIndex == 0 || (tableIndex < 0 && tableIndex > LUA_REGISTRYINDEX)) {
        ZV_ASSERT_TEXT("lua_istable(L, tableIndex)");
        return 0;
    }
    if (!ZV_ASSERT(lua_istable(L, tableIndex))) {
        return 0;
    }
    return tableIndex;
}

// Pushes the field's value; false (nothing pushed) when there is no table.
template <typename Key>
bool PushField(lua_State* L, int position, const Key& key) {
    const int table = TableAt(L, position);
    if (table == 0) {
        return false;
    }
    PushValue(L, table, key);
    return true;
}

bool ToBool(lua_State* L) {
    // Numbers and numeric strings count as true unless zero: "0" gives false and "2" true. nil and
    // other values give false.
    if (lua_type(L, -1) == LUA_TBOOLEAN) {
        return lua_toboolean(L, -1) != 0;
    }
    return lua_isnumber(L, -1) && lua_tonumber(L, -1) != 0;
}

int ToInt(lua_State* L) {
    // Anything not numeric reads as 0.
    return lua_isnumber(L, -1) ? util::ToInteger(L, -1) : 0;
}

double ToNumber(lua_State* L) {
    return lua_isnumber(L, -1) ? lua_tonumber(L, -1) : 0.0;
}

std::string ToString(lua_State* L) {
    return util::TextAt(L, -1);
}

void* ToLightUserdata(lua_State* L) {
    // The type test makes a full userdata give null; lua_touserdata alone returns either kind's
    // address.
    return lua_type(L, -1) == LUA_TLIGHTUSERDATA ? lua_touserdata(L, -1) : nullptr;
}

void* ToUserdata(lua_State* L) {
    return lua_touserdata(L, -1);
}

// The plain reader: the converted field, or `fallback` without a table.
template <typename T, typename Key>
T ReadField(lua_State* L, int position, const Key& key, T (*convert)(lua_State*), T fallback) {
    if (!PushField(L, position, key)) {
        return fallback;
    }
    // The value is converted while still at the top, then popped, so the stack is as found.
    T value = convert(L);
    lua_pop(L, 1);
    return value;
}

// The strict reader: as the plain one, but an absent field is reported.
template <typename T, typename Key>
T CheckField(lua_State* L, int position, const Key& key, T (*convert)(lua_State*), T fallback) {
    // The field is looked up twice, once for presence and once for the value, so an __index
    // metamethod runs twice.
    if (!HasField(L, position, key)) {
        ZV_ASSERT_TEXT("false");
        return fallback;
    }
    return ReadField(L, position, key, convert, fallback);
}

template <typename Key>
bool HasFieldImpl(lua_State* L, int position, const Key& key) {
    if (!PushField(L, position, key)) {
        return false;
    }
    // Only nil counts as absent; false is present.
    const bool present = !lua_isnil(L, -1);
    lua_pop(L, 1);
    return present;
}

// Prints the fields of the table just below the top (a nil key is pushed on
// entry), descending into nested tables not printed yet.
void DumpLevel(lua_State* L, std::unordered_set<const void*>& visited) {
    lua_pushnil(L);
    // The table sits below the nil just pushed. Its absolute index sets the indent: the top table
    // at index 1 gets none, and a table nested in it sits at index 3 and gets two indents.
    const int t = lua_gettop(L) - 1;
    while (lua_next(L, t) != 0) {
        for (int i = 1; i < t; ++i) {
            std::fputs("  ", stdout);
        }
        std::printf("%s - %s\n", luaL_typename(L, -2), luaL_typename(L, -1));
        // lua_topointer identifies each table, and insert reports true only the first time one is
        // seen, so a cycle is printed once and not followed again.
        if (lua_istable(L, -1) && visited.insert(lua_topointer(L, -1)).second) {
            // A nested table needs two more slots (key and value) per level.
            if (lua_checkstack(L, 3)) {
                DumpLevel(L, visited);
            } else {
                util::ReportOnce("DumpTable: tables nested too deeply, not all printed");
            }
        }
        // The key stays for the next lua_next; when the walk ends the nil is gone too, leaving the
        // table at the top again.
        lua_pop(L, 1);
    }
}

}  // namespace

void GetTableProtected(lua_State* L, int tableIndex, const char* what) {
    const int table = util::AbsIndex(L, tableIndex);
    // lua_getmetatable pushes nothing when there is no metatable, so the raw get replaces the key
    // directly.
    if (!lua_getmetatable(L, table)) {
        lua_rawget(L, table);
        return;
    }
    // With a metatable, the stack goes from key, metatable to key, then to key, table, and after
    // the insert to table, key: arguments 1 and 2 of the body, whose one result replaces both.
    lua_pop(L, 1);
    lua_pushvalue(L, table);
    lua_insert(L, -2);
    if (util::ProtectedCall(L, GetTableBody, nullptr, 2, 1) != 0) {
        ReadAsNil(L, what);
    }
}

void GetFieldProtected(lua_State* L, int tableIndex, const char* key, std::size_t length,
                       const char* what) {
    StringKey name{key, length};
    // The table copy is the body's only argument; the key is pushed inside the call.
    lua_pushvalue(L, tableIndex);
    if (util::ProtectedCall(L, GetFieldBody, &name, 1, 1) != 0) {
        ReadAsNil(L, what);
    }
}

bool HasField(lua_State* L, int tableIndex, const std::string& key) {
    return HasFieldImpl(L, tableIndex, key);
}
bool HasField(lua_State* L, int tableIndex, int key) {
    return HasFieldImpl(L, tableIndex, key);
}
// The forms without a position use -1, which TableAt normalises before any push.
bool HasField(lua_State* L, const std::string& key) {
    return HasFieldImpl(L, -1, key);
}
bool HasField(lua_State* L, int key) {
    return HasFieldImpl(L, -1, key);
}

bool GetBoolField(lua_State* L, int tableIndex, const std::string& key) {
    return ReadField(L, tableIndex, key, ToBool, false);
}
bool GetBoolField(lua_State* L, int tableIndex, int key) {
    return ReadField(L, tableIndex, key, ToBool, false);
}
bool GetBoolField(lua_State* L, const std::string& key) {
    return GetBoolField(L, -1, key);
}
bool GetBoolField(lua_State* L, int key) {
    return GetBoolField(L, -1, key);
}
// The strict readers differ from the plain ones only by the HasField check first.
bool CheckBoolField(lua_State* L, int tableIndex, const std::string& key) {
    return CheckField(L, tableIndex, key, ToBool, false);
}
bool CheckBoolField(lua_State* L, int tableIndex, int key) {
    return CheckField(L, tableIndex, key, ToBool, false);
}
bool CheckBoolField(lua_State* L, const std::string& key) {
    return CheckBoolField(L, -1, key);
}
bool CheckBoolField(lua_State* L, int key) {
    return CheckBoolField(L, -1, key);
}

int GetIntField(lua_State* L, int tableIndex, const std::string& key) {
    return ReadField(L, tableIndex, key, ToInt, 0);
}
int GetIntField(lua_State* L, int tableIndex, int key) {
    return ReadField(L, tableIndex, key, ToInt, 0);
}
int GetIntField(lua_State* L, const std::string& key) {
    return GetIntField(L, -1, key);
}
int GetIntField(lua_State* L, int key) {
    return GetIntField(L, -1, key);
}
int CheckIntField(lua_State* L, int tableIndex, const std::string& key) {
    return CheckField(L, tableIndex, key, ToInt, 0);
}
int CheckIntField(lua_State* L, int tableIndex, int key) {
    return CheckField(L, tableIndex, key, ToInt, 0);
}
int CheckIntField(lua_State* L, const std::string& key) {
    return CheckIntField(L, -1, key);
}
int CheckIntField(lua_State* L, int key) {
    return CheckIntField(L, -1, key);
}

double GetNumberField(lua_State* L, int tableIndex, const std::string& key) {
    return ReadField(L, tableIndex, key, ToNumber, 0.0);
}
double GetNumberField(lua_State* L, int tableIndex, int key) {
    return ReadField(L, tableIndex, key, ToNumber, 0.0);
}
double GetNumberField(lua_State* L, const std::string& key) {
    return GetNumberField(L, -1, key);
}
double GetNumberField(lua_State* L, int key) {
    return GetNumberField(L, -1, key);
}
double CheckNumberField(lua_State* L, int tableIndex, const std::string& key) {
    return CheckField(L, tableIndex, key, ToNumber, 0.0);
}
double CheckNumberField(lua_State* L, int tableIndex, int key) {
    return CheckField(L, tableIndex, key, ToNumber, 0.0);
}
double CheckNumberField(lua_State* L, const std::string& key) {
    return CheckNumberField(L, -1, key);
}
double CheckNumberField(lua_State* L, int key) {
    return CheckNumberField(L, -1, key);
}

std::string GetStringField(lua_State* L, int tableIndex, const std::string& key) {
    return ReadField(L, tableIndex, key, ToString, std::string());
}
std::string GetStringField(lua_State* L, int tableIndex, int key) {
    return ReadField(L, tableIndex, key, ToString, std::string());
}
std::string GetStringField(lua_State* L, const std::string& key) {
    return GetStringField(L, -1, key);
}
std::string GetStringField(lua_State* L, int key) {
    return GetStringField(L, -1, key);
}
std::string CheckStringField(lua_State* L, int tableIndex, const std::string& key) {
    return CheckField(L, tableIndex, key, ToString, std::string());
}
std::string CheckStringField(lua_State* L, int tableIndex, int key) {
    return CheckField(L, tableIndex, key, ToString, std::string());
}
std::string CheckStringField(lua_State* L, const std::string& key) {
    return CheckStringField(L, -1, key);
}
std::string CheckStringField(lua_State* L, int key) {
    return CheckStringField(L, -1, key);
}

void* GetLightUserdataField(lua_State* L, int tableIndex, const std::string& key) {
    // T is given explicitly because the nullptr fallback would deduce std::nullptr_t, conflicting
    // with the void* the converter yields.
    return ReadField<void*>(L, tableIndex, key, ToLightUserdata, nullptr);
}
void* GetLightUserdataField(lua_State* L, const std::string& key) {
    return GetLightUserdataField(L, -1, key);
}

void* GetUserdataField(lua_State* L, int tableIndex, const std::string& key) {
    return ReadField<void*>(L, tableIndex, key, ToUserdata, nullptr);
}
void* GetUserdataField(lua_State* L, const std::string& key) {
    return GetUserdataField(L, -1, key);
}

int DumpTable(lua_State* L) {
    // The stack size is checked first, so an empty stack is not probed at -1.
    if (lua_gettop(L) == 0 || !lua_istable(L, -1)) {
        ZV_ASSERT_TEXT("lua_istable(L, -1)");
        return 1;
    }
    // Needs room for the nil key that DumpLevel pushes plus a key and a value from lua_next.
    if (!lua_checkstack(L, 3)) {
        util::ReportOnce("DumpTable: no room on the script stack");
        return 1;
    }
    // The set starts with the top table, so a field that refers back to it is not descended into.
    std::unordered_set<const void*> visited{lua_topointer(L, -1)};
    DumpLevel(L, visited);
    std::fflush(stdout);
    return 1;
}
