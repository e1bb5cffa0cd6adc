// The bounds of a text's glyphs, with or without textures.
//
// The graphics library lays a text out from glyphs it renders into a texture,
// which needs a display. A run without textures (engine/resources/
// textureless.h) measures the same glyphs from the font file with the font
// library alone, the way the graphics library reads them, so widgets and
// screens lay out alike in both runs.
#ifndef ZARVOK_ENGINE_RESOURCES_TEXT_BOUNDS_H
#define ZARVOK_ENGINE_RESOURCES_TEXT_BOUNDS_H

#include <cstddef>
#include <string>

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/Text.hpp>

// The text's local bounds: sf::Text::getLocalBounds, measured without
// textures in a run that makes none.
sf::FloatRect TextBounds(const sf::Text& text);

// The text's bounds in its parent's space: sf::Text::getGlobalBounds, as above.
sf::FloatRect TextGlobalBounds(const sf::Text& text);

// Where `font`'s glyphs come from when measured without textures: a file, or
// bytes that live until exit. A font never noted measures as one without
// glyphs (as a font whose file did not load).
void NoteFontFile(const sf::Font& font, const std::string& path);
void NoteFontBytes(const sf::Font& font, const void* data, std::size_t size);

// Measures without textures whatever the run; seam for tests comparing both.
sf::FloatRect MeasureWithoutTextures(const sf::Text& text);

#endif  // ZARVOK_ENGINE_RESOURCES_TEXT_BOUNDS_H
