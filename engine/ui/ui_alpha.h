// The opacity of what widgets draw: one alpha written into a drawable's
// colour, the same way for every kind of widget and for the tooltip.
#ifndef ZARVOK_ENGINE_UI_UI_ALPHA_H
#define ZARVOK_ENGINE_UI_UI_ALPHA_H

#include <SFML/Config.hpp>
#include <SFML/Graphics/Shape.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Text.hpp>

// Writes `alpha`, clamped to 0..255 and truncated to a whole number, into the
// alpha of the drawable's colour; red, green and blue stay.
void SetDrawableAlpha(sf::Sprite& drawable, float alpha);
void SetDrawableAlpha(sf::Text& drawable, float alpha);
void SetDrawableAlpha(sf::Shape& drawable, float alpha);

// The alpha byte SetDrawableAlpha writes for `alpha`.
sf::Uint8 AlphaByte(float alpha);

#endif  // ZARVOK_ENGINE_UI_UI_ALPHA_H
