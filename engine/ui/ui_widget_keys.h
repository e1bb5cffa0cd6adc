// The checking of the keys in the tables of the widget functions: which keys
// exist, what kind of value each takes, and what a mistake amounts to.
//
// Checking only tells: it reads raw entries (keys a metatable supplies are
// not listed), changes nothing, and raises no script error.
#ifndef ZARVOK_ENGINE_UI_UI_WIDGET_KEYS_H
#define ZARVOK_ENGINE_UI_UI_WIDGET_KEYS_H

#include <string>
#include <vector>

#include <lua.hpp>

// Whether a kind adopts the widgets among its table's values.
enum class Children { Adopted, NotAdopted };

// Checks the entries of the widget table at the top of the stack against the
// keys `keys` its kind (`what`, as in "a Label") reads, and tells each one
// that will not do what it looks like: an unknown key (with the nearest
// known key, when one is close), a key this kind does not read, a value of
// the wrong kind, a value that is neither a key's nor a child.
void CheckWidgetKeys(lua_State* L, const char* what, const std::vector<std::string>& keys,
                     Children children);

// Tells that the widget key `key` holds a value of the wrong kind (the value
// at `index`) and what that amounts to.
void TellWrongKind(lua_State* L, const char* key, int index);

// "string \"abc\"", "table", "a widget": the value at `index`, for messages.
// Reads without converting anything.
std::string DescribeValue(lua_State* L, int index);

#endif  // ZARVOK_ENGINE_UI_UI_WIDGET_KEYS_H
