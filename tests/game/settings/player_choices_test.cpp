#include "game/settings/player_choices.h"

#include <gtest/gtest.h>

namespace {

// Every size keeps the picture's proportions and fits the screen (its height
// less a tenth for panels and the title bar); none is below the configured.
TEST(PlayerChoicesTest, WindowSizesKeepTheProportionsAndFitTheScreen) {
    const struct {
        WindowSize choice;
        sf::Vector2f picture;
        sf::Vector2u screen;
        sf::Vector2u size;
    } cases[] = {
        {WindowSize::Configured, {760, 520}, {1920, 1080}, {760, 520}},
        {WindowSize::OneAndAHalf, {760, 520}, {1920, 1080}, {1140, 780}},
        {WindowSize::Double, {760, 520}, {3840, 2160}, {1520, 1040}},
        // Twice is more than a 1920 x 1080 screen holds: as large as fits.
        {WindowSize::Double, {760, 520}, {1920, 1080}, {1420, 972}},
        {WindowSize::Largest, {760, 520}, {1280, 1024}, {1280, 875}},
        {WindowSize::Largest, {760, 520}, {3840, 2160}, {2841, 1944}},
        // A screen smaller than the picture: the configured size, as always.
        {WindowSize::Largest, {760, 520}, {640, 480}, {760, 520}},
        {WindowSize::OneAndAHalf, {800.7f, 600}, {1920, 1080}, {1201, 900}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.choice));
        SCOPED_TRACE(std::to_string(c.screen.x) + " x " + std::to_string(c.screen.y));
        EXPECT_EQ(WindowSizeFor(c.choice, c.picture, c.screen), c.size);
    }
}

TEST(PlayerChoicesTest, TheDefaultsAreTheGameAsItWas) {
    const PlayerChoices defaults;
    EXPECT_EQ(defaults.language, LanguageChoice::Configured);
    EXPECT_EQ(defaults.windowSize, WindowSize::Configured);
    EXPECT_EQ(defaults.startWave, kFirstStartWave);
    EXPECT_FALSE(defaults.reducedMotion || defaults.clearCounters || defaults.largeText);
    Choices() = defaults;
    EXPECT_FALSE(IsPracticeRound());
    EXPECT_EQ(ScaledTextSize(15), 15u);
    Choices().largeText = true;
    EXPECT_EQ(ScaledTextSize(15), 23u);
    EXPECT_EQ(ScaledTextSize(12), 18u);
    Choices() = defaults;
}

}  // namespace
