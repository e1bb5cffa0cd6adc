// Script function of the global table "UI" that shows a literal text on a
// label (engine/ui/ui_caption.h), registered into "UI" beside kUILib:
//   UI.SetCaption(label, text [, fontName [, size]]) -> boolean
// The text is code page 936 like every script string; a font name or size
// left out (or nil) keeps the label's. A value that is not a live Label, or
// an unknown font name (the built-in font is used), is told with the
// script's file and line; the first gives false. A text, font name or size of
// the wrong type is a script error.
#ifndef ZARVOK_ENGINE_UI_UI_CAPTION_LUA_H
#define ZARVOK_ENGINE_UI_UI_CAPTION_LUA_H

#include <lua.hpp>

extern const luaL_Reg kUICaptionLib[];

#endif  // ZARVOK_ENGINE_UI_UI_CAPTION_LUA_H
