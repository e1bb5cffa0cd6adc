// Script functions that build widget trees from tables.
//
// Each function takes the table at the top of the stack, makes the widget it
// describes, adopts the widgets found among the table's values as children,
// and returns the new widget to the script as a light user data. A function
// under "onClick" becomes the widget's click handler (engine/script/script_callback). Ownership:
// a widget belongs to the widget that adopts it. A widget that a script never
// puts into another widget's table (or hands to game code that takes it over)
// is owned by nobody and stays allocated until exit.
//
// Only widgets these functions made, and that still exist, are adopted; any
// other light user data (fonts, sound buffers, stale pointers) is reported and
// skipped without being touched. The handles themselves are kept by
// engine/ui/ui_script_handles, the checking of the table keys is done by
// engine/ui/ui_widget_keys.
#ifndef ZARVOK_ENGINE_UI_UI_LUA_H
#define ZARVOK_ENGINE_UI_UI_LUA_H

#include <lua.hpp>

#include "engine/ui/ui_script_handles.h"

// "Button", "Label", "Line", "Panel", "Progressbar", "Widget" and "Window", in
// that order, for registration as globals.
extern const luaL_Reg kWidgetFunctions[];

// The deepest widget tree the functions build, in levels of widgets. A child
// that would make the new tree deeper is reported and not adopted.
constexpr int kMaxScriptTreeDepth = 256;

#endif  // ZARVOK_ENGINE_UI_UI_LUA_H
