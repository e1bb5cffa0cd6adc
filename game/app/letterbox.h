// Fitting the game's fixed-size picture into a window of any size: scaled
// uniformly, centred, with black bars on the spare sides.
#ifndef ZARVOK_GAME_LETTERBOX_H
#define ZARVOK_GAME_LETTERBOX_H

#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Vector2.hpp>

// The largest rectangle of the picture's proportions that fits in the window,
// centred, as fractions of the window's size (the viewport of an sf::View).
// A window of the picture's own size gives exactly (0, 0, 1, 1); so does an
// empty window or picture, which has nothing to fit.
sf::FloatRect LetterboxViewport(const sf::Vector2u& window, const sf::Vector2f& picture);

// The point of the picture under the window pixel `pixel`, with the picture
// drawn in LetterboxViewport(window, picture). Pixels in the bars map to points
// outside the picture (below 0 or past its size). With a window of the
// picture's size every pixel maps to itself.
sf::Vector2i MapToPicture(const sf::Vector2i& pixel, const sf::Vector2u& window,
                          const sf::Vector2f& picture);

#endif  // ZARVOK_GAME_LETTERBOX_H
