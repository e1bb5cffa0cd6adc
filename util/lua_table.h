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
#ifndef ZARVOK_UTIL_LUA_TABLE_H
#define ZARVOK_UTIL_LUA_TABLE_H

#include <cstddef>
#include <string>

#include <lua.hpp>

namespace util {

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

}  // namespace util

#endif  // ZARVOK_UTIL_LUA_TABLE_H
