// Script functions that build widget trees from tables.
//
// Each function takes the table at the top of the stack, makes the widget it
// describes, adopts the widgets found among the table's values as children,
// and returns the new widget to the script as a light user data. A function
// under "onClick" becomes the widget's click handler (engine/script_callback). Ownership:
// a widget belongs to the widget that adopts it. A widget that a script never
// puts into another widget's table (or hands to game code that takes it over)
// is owned by nobody and stays allocated until exit.
//
// Only widgets these functions made, and that still exist, are adopted; any
// other light user data (fonts, sound buffers, stale pointers) is reported and
// skipped without being touched.
#ifndef ZARVOK_ENGINE_UI_LUA_H
#define ZARVOK_ENGINE_UI_LUA_H

#include <lua.hpp>

class UIWidget;

// Registers "Button", "Label", "Line", "Panel", "Progressbar", "Widget" and
// "Window", in that order, as globals of `L`.
void RegisterWidgetFunctions(lua_State* L);

int CreateButton(lua_State* L);
int CreateLabel(lua_State* L);
int CreateLine(lua_State* L);
int CreatePanel(lua_State* L);
int CreateProgressbar(lua_State* L);
int CreateWidget(lua_State* L);
int CreateWindow(lua_State* L);

// The widget at stack index `index` when it is a light user data for a widget
// that one of the functions above made and that still exists; else null.
UIWidget* ToScriptWidget(lua_State* L, int index);

// ToScriptWidget for argument `arg` of the script function `function`
// (`index` its stack index). Anything else is reported with the calling
// script's file and line and gives null; raises no script error.
UIWidget* CheckScriptWidget(lua_State* L, int index, const char* function, int arg);

// The deepest widget tree the functions build, in levels of widgets. A child
// that would make the new tree deeper is reported and not adopted.
constexpr int kMaxScriptTreeDepth = 256;

#endif  // ZARVOK_ENGINE_UI_LUA_H
