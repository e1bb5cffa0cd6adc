#include "game/screens/fail_layout.h"

#include <algorithm>

namespace {

// The results' offset from the image's centre, taken from where they have
// always stood in the default 760 x 520 window with the image centred at
// (380, 260). Both differences are exact in float, so centre + offset gives
// back exactly 760 / 1.95 and 520 / 1.535 there.
const float kResultOffsetX = 760.0f / 1.95f - 380.0f;
const float kResultOffsetY = 520.0f / 1.535f - 260.0f;
constexpr float kResultRowStep = 28.0f;

// Space between the image and the button.
constexpr float kButtonGap = 20.0f;

// Keeps [start, start + size) inside [0, limit); a span longer than the limit
// starts at 0.
float Clamp(float start, float size, float limit) {
    return std::max(0.0f, std::min(start, limit - size));
}

}  // namespace

FailLayout LayOutFailScreen(const sf::FloatRect& image, const sf::Vector2f& picture,
                            const sf::Vector2f& button) {
    FailLayout layout;
    const float centreX = image.left + image.width * 0.5f;
    const float centreY = image.top + image.height * 0.5f;
    for (int row = 0; row < 3; ++row) {
        layout.results[row] =
            sf::Vector2f(centreX + kResultOffsetX, centreY + kResultOffsetY + kResultRowStep * row);
    }

    const float top = image.top;
    const float bottom = image.top + image.height;
    const float left = image.left;
    const float right = image.left + image.width;
    const float underX = Clamp(centreX - button.x * 0.5f, button.x, picture.x);
    const float besideY = Clamp(centreY - button.y * 0.5f, button.y, picture.y);
    if (bottom + button.y <= picture.y) {
        // Under the image, as close to the usual gap as the picture allows.
        layout.button = sf::Vector2f(underX, std::min(bottom + kButtonGap, picture.y - button.y));
    } else if (top - button.y >= 0.0f) {
        layout.button = sf::Vector2f(underX, std::max(top - kButtonGap - button.y, 0.0f));
    } else if (right + button.x <= picture.x) {
        layout.button = sf::Vector2f(std::min(right + kButtonGap, picture.x - button.x), besideY);
    } else if (left - button.x >= 0.0f) {
        layout.button = sf::Vector2f(std::max(left - kButtonGap - button.x, 0.0f), besideY);
    } else {
        layout.button = sf::Vector2f(underX, Clamp(bottom + kButtonGap, button.y, picture.y));
    }
    layout.buttonOverImage = sf::FloatRect(layout.button, button).intersects(image);
    return layout;
}
