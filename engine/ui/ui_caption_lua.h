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

#include <cstddef>

#include <lua.hpp>

// The longest text a caption may have, in bytes: laying out a text of
// megabytes holds a frame for seconds and keeps hundreds of megabytes. A
// longer one is told and refused (false).
inline constexpr std::size_t kMaxCaptionBytes = 64 * 1024;

extern const luaL_Reg kUICaptionLib[];

#endif  // ZARVOK_ENGINE_UI_UI_CAPTION_LUA_H
