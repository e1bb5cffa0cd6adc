/*
 * Fits the fixed-size picture into the window and maps window pixels back into it.
 * LetterboxViewport gives the centred, uniformly scaled viewport as window fractions. MapToPicture
 * rounds that same viewport to whole pixels the way the library does when it draws, so a mapped
 * click lands on what is drawn under the pointer. An empty window or picture leaves the viewport
 * at the whole window and pixels unmapped.
 */
#include "game/app/letterbox.h"

#include <algorithm>
#include <cmath>

namespace {

// The negated comparisons also count a NaN picture side as empty.
bool Empty(const sf::Vector2u& window, const sf::Vector2f& picture) {
    return window.x == 0 || window.y == 0 || !(picture.x > 0.0f) || !(picture.y > 0.0f);
}

// The viewport in window pixels, rounded as the graphics library rounds it
// when it draws (RenderTarget::getViewport).
sf::IntRect ViewportPixels(const sf::Vector2u& window, const sf::FloatRect& viewport) {
    const float width = static_cast<float>(window.x);
    const float height = static_cast<float>(window.y);
    return sf::IntRect(static_cast<int>(0.5f + width * viewport.left),
                       static_cast<int>(0.5f + height * viewport.top),
                       static_cast<int>(0.5f + width * viewport.width),
                       static_cast<int>(0.5f + height * viewport.height));
}

}  // namespace

sf::FloatRect LetterboxViewport(const sf::Vector2u& window, const sf::Vector2f& picture) {
    if (Empty(window, picture)) {
        return sf::FloatRect(0.0f, 0.0f, 1.0f, 1.0f);
    }
    const double windowWidth = window.x;
    const double windowHeight = window.y;
    // For a 1920x1080 window and an 800x600 picture, scale is min(2.4, 1.8) = 1.8, so width is
    // 0.75 and height is 1.0, giving a viewport of (0.125, 0, 0.75, 1).
    const double scale = std::min(windowWidth / picture.x, windowHeight / picture.y);
    // The clamp keeps rounding from pushing a side past the whole window.
    const double width = std::min(1.0, picture.x * scale / windowWidth);
    const double height = std::min(1.0, picture.y * scale / windowHeight);
    return sf::FloatRect(static_cast<float>((1.0 - width) / 2),
                         static_cast<float>((1.0 - height) / 2), static_cast<float>(width),
                         static_cast<float>(height));
}

sf::Vector2i MapToPicture(const sf::Vector2i& pixel, const sf::Vector2u& window,
                          const sf::Vector2f& picture) {
    if (Empty(window, picture)) {
        return pixel;
    }
    const sf::IntRect shown = ViewportPixels(window, LetterboxViewport(window, picture));
    // A very small window can round the viewport to zero pixels, and the divisions below would
    // then divide by zero.
    if (shown.width <= 0 || shown.height <= 0) {
        return pixel;
    }
    const double x = static_cast<double>(pixel.x - shown.left) * picture.x / shown.width;
    const double y = static_cast<double>(pixel.y - shown.top) * picture.y / shown.height;
    // Floor rather than truncation sends a bar pixel just left of or above the picture to -1, not
    // 0, so it stays outside the picture.
    return sf::Vector2i(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)));
}
