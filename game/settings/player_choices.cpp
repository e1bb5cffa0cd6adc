#include "game/settings/player_choices.h"

#include <algorithm>
#include <cmath>

bool PlayerChoices::operator==(const PlayerChoices& other) const {
    return language == other.language && windowSize == other.windowSize &&
           startWave == other.startWave && reducedMotion == other.reducedMotion &&
           clearCounters == other.clearCounters && largeText == other.largeText;
}

PlayerChoices& Choices() {
    static PlayerChoices choices;
    return choices;
}

bool IsPracticeRound() {
    return Choices().startWave > kFirstStartWave;
}

float TextScale() {
    return Choices().largeText ? 1.5f : 1.0f;
}

unsigned int ScaledTextSize(unsigned int size) {
    return static_cast<unsigned int>(std::lround(static_cast<float>(size) * TextScale()));
}

sf::Vector2u WindowSizeFor(WindowSize choice, sf::Vector2f picture, sf::Vector2u screen) {
    const sf::Vector2u configured(static_cast<unsigned int>(picture.x),
                                  static_cast<unsigned int>(picture.y));
    if (choice == WindowSize::Configured || picture.x < 1.0f || picture.y < 1.0f) {
        return configured;
    }
    // The room a window has: the whole width, and the height without the
    // desktop's panels and the title bar.
    const float roomX = static_cast<float>(screen.x);
    const float roomY = static_cast<float>(screen.y) * 0.9f;
    const float fits = std::min(roomX / picture.x, roomY / picture.y);
    float scale = fits;
    if (choice == WindowSize::OneAndAHalf) {
        scale = std::min(1.5f, fits);
    } else if (choice == WindowSize::Double) {
        scale = std::min(2.0f, fits);
    }
    // Never smaller than configured: on a small screen the configured size
    // is what the window had anyway.
    if (scale <= 1.0f) {
        return configured;
    }
    // Whole pixels; a size that comes out whole stays so despite rounding.
    return sf::Vector2u(static_cast<unsigned int>(std::floor(picture.x * scale + 0.001f)),
                        static_cast<unsigned int>(std::floor(picture.y * scale + 0.001f)));
}
