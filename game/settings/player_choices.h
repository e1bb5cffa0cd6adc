// The player's choices of the Options screen beyond the sound, the window
// mode, the frame cap and the keys: the language, the window's size, the wave
// a practice round starts at, and how the game shows the round (reduced
// motion, clear counters, large text). One set for the whole game, read where
// each choice takes effect; the player's settings (game/settings/
// player_settings.h) keep it between runs. Every default is the game as it
// always was.
#ifndef ZARVOK_GAME_SETTINGS_PLAYER_CHOICES_H
#define ZARVOK_GAME_SETTINGS_PLAYER_CHOICES_H

#include <SFML/System/Vector2.hpp>

#include "game/settings/language_choice.h"

// The window's size when it is not full screen.
enum class WindowSize {
    Configured,   // kWidth x kHeight, as configured
    OneAndAHalf,  // 1.5 times that
    Double,       // twice that
    Largest,      // the largest of the picture's proportions that fits the screen
};
constexpr int kWindowSizeCount = 4;

struct PlayerChoices {
    LanguageChoice language = LanguageChoice::Configured;
    WindowSize windowSize = WindowSize::Configured;
    // A round starts at this wave (1 to Round::kWaves); above 1 it is a
    // practice round, which keeps no records.
    int startWave = 1;
    // No growing explosion filling the window at the hit.
    bool reducedMotion = false;
    // The counters stop at the hit, show the time with two decimals, and the
    // packets counter says it counts the packets on the field.
    bool clearCounters = false;
    // The counters, the hints and the start-up notice at 1.5 times their size.
    bool largeText = false;

    bool operator==(const PlayerChoices& other) const;
    bool operator!=(const PlayerChoices& other) const { return !(*this == other); }
};

// The waves a practice round may start at.
constexpr int kFirstStartWave = 1;
constexpr int kLastStartWave = 35;

// The choices in force.
PlayerChoices& Choices();

// A round started now is a practice round (it starts past the first wave).
bool IsPracticeRound();

// How much larger the texts that follow "Large text" are drawn: 1.5 with it,
// else 1.
float TextScale();
// `size` pixels of such a text, scaled and rounded.
unsigned int ScaledTextSize(unsigned int size);

// The window's size in pixels for `choice`, for a picture of `picture` pixels
// on a screen of `screen` pixels. Every size keeps the picture's proportions
// and fits the screen; Largest leaves a tenth of the screen's height for the
// desktop's panels and the window's title bar.
sf::Vector2u WindowSizeFor(WindowSize choice, sf::Vector2f picture, sf::Vector2u screen);

#endif  // ZARVOK_GAME_SETTINGS_PLAYER_CHOICES_H
