// The font built into the binary, used wherever no font is named.
#ifndef ZARVOK_ENGINE_RESOURCES_DEFAULT_FONT_H
#define ZARVOK_ENGINE_RESOURCES_DEFAULT_FONT_H

#include <SFML/Graphics/Font.hpp>

// The built-in default font, loaded on first use and kept until exit.
const sf::Font& GetDefaultFont();

// Notes `copy`, a copy of the default font, as read from the same bytes when
// texts are measured without textures (engine/resources/text_bounds.h).
void NoteDefaultFontCopy(const sf::Font& copy);

#endif  // ZARVOK_ENGINE_RESOURCES_DEFAULT_FONT_H
