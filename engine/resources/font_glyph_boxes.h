// The size of a font's glyphs, looked at before any is rendered.
//
// A damaged outline (a few bytes changed in a font file) can give a glyph a
// box of thousands of pixels at an ordinary size; rendering it makes a bitmap
// of gigabytes. The outlines are scaled and measured with the font library
// alone, which draws nothing.
#ifndef ZARVOK_ENGINE_RESOURCES_FONT_GLYPH_BOXES_H
#define ZARVOK_ENGINE_RESOURCES_FONT_GLYPH_BOXES_H

#include <string>

#include <SFML/System/String.hpp>

// The longest side a glyph may have at `characterSize` pixels: four times the
// size, and a margin (the widest glyphs of real fonts are about twice it).
unsigned long GlyphSideLimit(unsigned int characterSize);

// "" when every glyph of `characters` in the font file at `path` (its first
// face, through its Unicode map, as the graphics library reads it) fits
// GlyphSideLimit at `characterSize`; else which glyph does not and how large
// it is. Glyphs the file lacks or cannot load are passed over (they render as
// nothing).
std::string GlyphBoxProblem(const std::string& path, const sf::String& characters,
                            unsigned int characterSize);

#endif  // ZARVOK_ENGINE_RESOURCES_FONT_GLYPH_BOXES_H
