// The one reader of the tables scripts hand to native functions. Keyed
// tables: a table of known keys, each with the kind of value it takes, read
// raw (metatables play no part). It finds a key's rule, names the key most
// likely meant by an unknown one ("did you mean"), tells whether a value is
// of a key's kind, and reads a whole table strictly (every key known, every
// value of its kind, numbers finite, required keys present) or a list of such
// tables, naming the entry a problem is in.
//
// The longjmp rule: everything a strict read fills is plain data (fixed
// arrays, a fixed buffer for the reason of a refusal), and the strict readers
// call nothing that raises or allocates in the interpreter, so a native
// function may read with only these in its frame. Messages are built in helpers that
// make no such call.
#ifndef ZARVOK_ENGINE_SCRIPT_TABLE_READER_H
#define ZARVOK_ENGINE_SCRIPT_TABLE_READER_H

#include <cstddef>
#include <cstdio>
#include <new>
#include <string>

#include <lua.hpp>

// What the value of a key must be.
enum class KeyKind {
    Number,   // a number (strict reads); a lenient check takes a string that reads as one
    Text,     // a string (strict reads); a lenient check takes a number too
    Boolean,  // a boolean; a lenient check takes a number too (true when not 0)
    Table,
    Any,  // read by its own code, which tells its own mistakes
};

// One known key of a table.
struct TableKey {
    const char* name;
    KeyKind kind;
    bool required = false;  // a strict read refuses a table without it
    // What a value of another kind amounts to, for readers that tell and
    // go on ("it reads as 0"); "" for strict reads.
    const char* fallback = "";
};

// The rule of `name` among `keys`, or null.
const TableKey* FindTableKey(const TableKey* keys, int count, const char* name);

// "a number", "a string", "a boolean", "a table", "a value".
const char* KeyKindName(KeyKind kind);

// Whether the value at `index` is of `kind`: exactly, or `lenient` as the
// field readers convert (see KeyKind).
bool HoldsKind(lua_State* L, int index, KeyKind kind, bool lenient);

// Among the names of `keys`, the one `word` most likely meant
// (util::NearestName); "" when none is close.
std::string NearestKey(const std::string& word, const TableKey* keys, int count);

// The most keys one strict read takes; a longer table of keys is refused.
constexpr int kMaxTableKeys = 20;

// The values a strict read found, by the index of their key.
struct TableValues {
    bool present[kMaxTableKeys] = {};
    double number[kMaxTableKeys] = {};
    const char* text[kMaxTableKeys] = {};
};

// Why a script value is refused; trivially destructible.
struct TableProblem {
    char text[320] = "";
};

template <typename... Args>
void Say(TableProblem& problem, const char* format, Args... args) {
    std::snprintf(problem.text, sizeof problem.text, format, args...);
}

// Reads the table at the absolute stack index `index` by `keys` (Number and
// Text kinds), raw; false with `problem` for the first of: a key not known
// ("unknown key \"cout\" (did you mean count?)", "unexpected entry [3]"), a
// value of the wrong kind, a number that is not finite, a required key left
// out. Needs 2 free stack slots; leaves the stack as it found it.
bool ReadTable(lua_State* L, int index, const TableKey* keys, int count, TableValues& values,
               TableProblem& problem);

// Checks that the table at the absolute stack index `index` is a list of
// `length` entries and nothing else; false with `problem` naming a key beyond
// the list. Leaves the stack as it found it.
bool IsPlainList(lua_State* L, int index, std::size_t length, TableProblem& problem);

// Reads the list at the absolute stack index `index`, at most `most` entries,
// into a block the interpreter owns (so nothing needs freeing if a script
// error leaves): `read` fills an entry from the table at the top of the
// stack. Returns the entries (`count` of them), or null with `problem`, which
// names the entry at fault ("entry 3: unknown key ..."). Entry must be
// trivially destructible.
template <typename Entry>
Entry* ReadList(lua_State* L, int index, int most, int& count, TableProblem& problem,
                bool (*read)(lua_State* L, Entry& entry, TableProblem& problem)) {
    const std::size_t length = lua_objlen(L, index);
    if (length > static_cast<std::size_t>(most)) {
        Say(problem, "the list has %lu entries; at most %d are taken",
            static_cast<unsigned long>(length), most);
        return nullptr;
    }
    if (!IsPlainList(L, index, length, problem)) {
        return nullptr;
    }
    count = static_cast<int>(length);
    auto* entries = static_cast<Entry*>(lua_newuserdata(L, sizeof(Entry) * (length + 1)));
    for (int i = 0; i < count; ++i) {
        new (&entries[i]) Entry();
        lua_rawgeti(L, index, i + 1);
        TableProblem inner;
        if (!lua_istable(L, -1)) {
            Say(problem, "entry %d must be a table, got %s", i + 1, luaL_typename(L, -1));
            return nullptr;
        }
        if (!read(L, entries[i], inner)) {
            Say(problem, "entry %d: %s", i + 1, inner.text);
            return nullptr;
        }
        lua_pop(L, 1);
    }
    return entries;
}

// ---- Field readers
//
// Typed readers for the fields of script tables, on a raw Lua 5.1 state.
//
// Every function leaves the stack exactly as it found it. The table position
// is a stack index (positive or negative, never 0); the forms without it read
// the table at the top of the stack (-1). Keys are either strings or integers
// (the array part of a table).
//
// Plain readers (Get*Field) return their fallback (false, 0, 0.0, "" or null)
// when the field is absent or of the wrong kind. When the position holds no
// table they report "lua_istable(L, tableIndex)" and return the fallback
// without indexing anything. Strict readers (Check*Field) also report "false"
// when the field is absent.
//
// The lookup honours the table's metatable (an __index metamethod takes part).
// A metamethod that raises an error is caught: the error text goes to standard
// error and the field reads as absent.

// The one protected field lookup every table reader of the program uses:
// replaces the key at the top of the stack with the value the table at
// `tableIndex` (any acceptable index, LUA_GLOBALSINDEX included) holds under
// it, as lua_gettable does. A table without a metatable is read raw; with one,
// the lookup runs in a protected call, so a failing __index metamethod cannot
// unwind through C++ frames or abort the process: its error is told as
// "<what> failed: <error>" and the value reads as nil.
void GetTableProtected(lua_State* L, int tableIndex, const char* what);

// GetTableProtected for the string key `key` (`length` bytes), pushed in the
// protected call too (making a string allocates): pushes the value. The table
// lookup, metamethods and all, runs protected whatever the table, so an error
// of any kind (a script finaliser run by the allocation included) is told
// the same way and the value reads as nil.
void GetFieldProtected(lua_State* L, int tableIndex, const char* key, std::size_t length,
                       const char* what);

// True when the field's value is not nil (a field holding false is present).
// A position that holds no table reports "lua_istable(L, tableIndex)" and
// answers false.
bool HasField(lua_State* L, int tableIndex, const std::string& key);
bool HasField(lua_State* L, int tableIndex, int key);
bool HasField(lua_State* L, const std::string& key);
bool HasField(lua_State* L, int key);

// A boolean as is; a number or numeric string: true when not zero; else false.
bool GetBoolField(lua_State* L, int tableIndex, const std::string& key);
bool GetBoolField(lua_State* L, int tableIndex, int key);
bool GetBoolField(lua_State* L, const std::string& key);
bool GetBoolField(lua_State* L, int key);
bool CheckBoolField(lua_State* L, int tableIndex, const std::string& key);
bool CheckBoolField(lua_State* L, int tableIndex, int key);
bool CheckBoolField(lua_State* L, const std::string& key);
bool CheckBoolField(lua_State* L, int key);

// A number or numeric string rounded to the nearest int (ties to even); else 0.
int GetIntField(lua_State* L, int tableIndex, const std::string& key);
int GetIntField(lua_State* L, int tableIndex, int key);
int GetIntField(lua_State* L, const std::string& key);
int GetIntField(lua_State* L, int key);
int CheckIntField(lua_State* L, int tableIndex, const std::string& key);
int CheckIntField(lua_State* L, int tableIndex, int key);
int CheckIntField(lua_State* L, const std::string& key);
int CheckIntField(lua_State* L, int key);

// A number or numeric string; else 0.0.
double GetNumberField(lua_State* L, int tableIndex, const std::string& key);
double GetNumberField(lua_State* L, int tableIndex, int key);
double GetNumberField(lua_State* L, const std::string& key);
double GetNumberField(lua_State* L, int key);
double CheckNumberField(lua_State* L, int tableIndex, const std::string& key);
double CheckNumberField(lua_State* L, int tableIndex, int key);
double CheckNumberField(lua_State* L, const std::string& key);
double CheckNumberField(lua_State* L, int key);

// A string (all its bytes), or a number in its string form; else "".
std::string GetStringField(lua_State* L, int tableIndex, const std::string& key);
std::string GetStringField(lua_State* L, int tableIndex, int key);
std::string GetStringField(lua_State* L, const std::string& key);
std::string GetStringField(lua_State* L, int key);
std::string CheckStringField(lua_State* L, int tableIndex, const std::string& key);
std::string CheckStringField(lua_State* L, int tableIndex, int key);
std::string CheckStringField(lua_State* L, const std::string& key);
std::string CheckStringField(lua_State* L, int key);

// A light userdata's pointer; anything else gives null.
void* GetLightUserdataField(lua_State* L, int tableIndex, const std::string& key);
void* GetLightUserdataField(lua_State* L, const std::string& key);

// A full userdata's block address or a light userdata's pointer; else null.
void* GetUserdataField(lua_State* L, int tableIndex, const std::string& key);
void* GetUserdataField(lua_State* L, const std::string& key);

// Prints the structure of the table at the top of the stack to standard
// output: one line "<key type> - <value type>" per field, nested tables below
// their field, indented by two spaces per stack level of the dumped table (a
// table at index 1 is not indented). A table already printed during the same
// call gets its own line but is not descended into again, so cyclic tables
// end. Returns 1, so that used as a native function it returns its argument.
// With no table at the top it reports "lua_istable(L, -1)" and prints nothing.
int DumpTable(lua_State* L);

#endif  // ZARVOK_ENGINE_SCRIPT_TABLE_READER_H
