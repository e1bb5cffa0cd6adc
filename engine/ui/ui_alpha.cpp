/*
 * Turns a float alpha into a colour's alpha byte and writes it into sprites, texts and shapes,
 * leaving red, green and blue as they are.
 */
#include "engine/ui/ui_alpha.h"

#include <algorithm>

sf::Uint8 AlphaByte(float alpha) {
    if (!(alpha > 0.0f)) {  // also NaN
        return 0;
    }
    // Values above 255 clamp to 255, and the cast truncates, so 127.9 gives 127.
    return static_cast<sf::Uint8>(std::min(alpha, 255.0f));
}

void SetDrawableAlpha(sf::Sprite& drawable, float alpha) {
    sf::Color color = drawable.getColor();
    color.a = AlphaByte(alpha);
    drawable.setColor(color);
}

void SetDrawableAlpha(sf::Text& drawable, float alpha) {
    sf::Color color = drawable.getFillColor();
    color.a = AlphaByte(alpha);
    drawable.setFillColor(color);
}

void SetDrawableAlpha(sf::Shape& drawable, float alpha) {
    sf::Color color = drawable.getFillColor();
    color.a = AlphaByte(alpha);
    drawable.setFillColor(color);
}
