/*
 * Checks that SetDrawableAlpha changes only the alpha of a text, a sprite and a shape, truncating
 * 200.9 to 200 and clamping 1000 to 255 and -5 to 0.
 */
#include "engine/ui/ui_alpha.h"

#include <SFML/Graphics/RectangleShape.hpp>

#include <gtest/gtest.h>

TEST(UIAlphaTest, DrawableAlphaKeepsTheColourAndClamps) {
    sf::Text text;
    text.setFillColor(sf::Color(1, 2, 3, 4));
    SetDrawableAlpha(text, 200.9f);
    EXPECT_EQ(text.getFillColor(), sf::Color(1, 2, 3, 200));
    sf::Sprite sprite;
    sprite.setColor(sf::Color(9, 8, 7, 6));
    SetDrawableAlpha(sprite, 1000);
    EXPECT_EQ(sprite.getColor(), sf::Color(9, 8, 7, 255));
    sf::RectangleShape shape;
    SetDrawableAlpha(shape, -5);
    EXPECT_EQ(shape.getFillColor().a, 0);
}
