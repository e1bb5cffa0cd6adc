// Script functions of the global table "UI": change widgets that the widget
// functions made, from any script code, click handlers included.
#ifndef ZARVOK_ENGINE_UI_UI_TABLE_LUA_H
#define ZARVOK_ENGINE_UI_UI_TABLE_LUA_H

#include <lua.hpp>

// Name and function pairs registered as the table "UI":
//   UI.Show(widget)                  -> boolean   shows the widget and its subtree
//   UI.Hide(widget)                  -> boolean   hides them (no updates, no drawing)
//   UI.IsVisible(widget)             -> boolean
//   UI.SetText(label, key)           -> boolean   the label shows the display string `key`
//   UI.GetSize(widget)               -> width, height (nil when not a widget)
//   UI.SetPosition(widget, left, top) -> boolean  moves the widget with its subtree
//   UI.SetValue(bar, value)          -> number    a progress bar's value, 0 to 100 (kept
//                                                 within; NaN changes nothing), or false
//   UI.GetValue(bar)                 -> number    its value (0 until set), or nil
//   UI.SetSize(widget, width, height) -> boolean  resizes the widget (not a Label)
//   UI.SetColor(widget, color)       -> boolean   a label's text, a line, a panel's or a
//                                                 bar's fill
//   UI.SetAlpha(widget, alpha)       -> boolean   opacity 0 to 255 of the widget and its
//                                                 subtree
// A value that is not a live widget (or not a label for SetText) is reported
// with the script's file and line and gives false; a key or coordinate of
// the wrong type is a script error, as in the manager tables.
extern const luaL_Reg kUILib[];

#endif  // ZARVOK_ENGINE_UI_UI_TABLE_LUA_H
