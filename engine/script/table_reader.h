// The one reader of the keyed tables scripts hand to native functions: a
// table of known keys, each with the kind of value it takes, read raw
// (metatables play no part). It finds a key's rule, names the key most
// likely meant by an unknown one ("did you mean"), tells whether a value is
// of a key's kind, and reads a whole table strictly (every key known, every
// value of its kind, numbers finite, required keys present) or a list of such
// tables, naming the entry a problem is in.
//
// The longjmp rule: everything a strict read fills is plain data (fixed
// arrays, a fixed buffer for the reason of a refusal), and the readers call
// nothing that raises or allocates in the interpreter, so a native function
// may read with only these in its frame. Messages are built in helpers that
// make no such call.
#ifndef ZARVOK_ENGINE_SCRIPT_TABLE_READER_H
#define ZARVOK_ENGINE_SCRIPT_TABLE_READER_H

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

// Among `keys` (the names of `rules`, or plain names), the one `word` most
// likely meant (util::NearestName); "" when none is close.
std::string NearestKey(const std::string& word, const TableKey* keys, int count);

// The most keys one strict read takes.
constexpr int kMaxTableKeys = 10;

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

#endif  // ZARVOK_ENGINE_SCRIPT_TABLE_READER_H
