// The handles scripts hold to widgets: the light user data the widget
// functions return and the script functions that change widgets take back.
//
// This unit owns the registry of the widgets handed to scripts that still
// exist, each with the height of its tree when it was made, and the widget
// destroy hook that takes a widget out as its destructor starts. The hook is
// installed while the program starts, before any widget exists.
#ifndef ZARVOK_ENGINE_UI_UI_SCRIPT_HANDLES_H
#define ZARVOK_ENGINE_UI_UI_SCRIPT_HANDLES_H

#include <cstddef>

#include <lua.hpp>

class UIWidget;

// Records `widget` as handed to scripts, with the height of its tree.
void AddScriptWidget(UIWidget* widget);

// The widgets handed to scripts that still exist.
std::size_t CountScriptWidgets();
// The most widgets made by scripts that may exist at once: a widget the
// script lets go of stays until exit (or until the tree it is attached to
// goes), so a script making widgets in a loop would grow without end.
inline constexpr std::size_t kMaxScriptWidgets = 10000;

// Whether `pointer` is a widget handed to scripts that still exists.
bool IsLiveWidget(const void* pointer);

// Levels of widgets in the tree under `widget`, itself included.
int ScriptTreeHeight(const UIWidget* widget);

// The widget at stack index `index` when it is a light user data for a widget
// handed to scripts that still exists; else null.
UIWidget* ToScriptWidget(lua_State* L, int index);

// ToScriptWidget for argument `arg` of the script function `function`
// (`index` its stack index). Anything else is reported with the calling
// script's file and line and gives null; raises no script error.
UIWidget* CheckScriptWidget(lua_State* L, int index, const char* function, int arg);

#endif  // ZARVOK_ENGINE_UI_UI_SCRIPT_HANDLES_H
