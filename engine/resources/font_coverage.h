// Which characters a font file has glyphs for.
#ifndef ZARVOK_ENGINE_RESOURCES_FONT_COVERAGE_H
#define ZARVOK_ENGINE_RESOURCES_FONT_COVERAGE_H

#include <string>
#include <vector>

#include <SFML/System/String.hpp>

// The characters of `characters`, in their order, that the font file at
// `path` (its first face, through its Unicode character map, as the graphics
// library reads it) has no glyph for. Such characters draw as the font's
// stand-in glyph (an empty box, or nothing). Empty when the file cannot be
// read: that is told where the font is loaded.
std::vector<sf::Uint32> CharactersWithoutGlyph(const std::string& path,
                                               const sf::String& characters);

// The distinct characters of `characters`, in order of first appearance,
// that the font file at `path` has no glyph for; line breaks and tabs are
// never counted. The file's face stays open for later calls with the same
// path.
std::vector<sf::Uint32> CharactersWithoutGlyphCached(const std::string& path,
                                                     const sf::String& characters);

// "'a', 'b', U+4E2D": printable ASCII characters quoted, the others by code
// point; after `limit` characters, " and N more".
std::string DescribeCharacters(const std::vector<sf::Uint32>& characters, std::size_t limit);

#endif  // ZARVOK_ENGINE_RESOURCES_FONT_COVERAGE_H
