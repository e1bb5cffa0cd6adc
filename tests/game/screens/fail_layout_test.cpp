#include <gtest/gtest.h>

#include "game/screens/fail_layout.h"

namespace {

const sf::Vector2f kImageSize(460, 340);
const sf::Vector2f kButton(58, 23);

// The fail image centred in a picture of the given size, as the world draws it.
sf::FloatRect CentredImage(sf::Vector2f picture, sf::Vector2f image = kImageSize) {
    return sf::FloatRect(picture.x * 0.5f - image.x * 0.5f, picture.y * 0.5f - image.y * 0.5f,
                         image.x, image.y);
}

bool Inside(const sf::FloatRect& inner, sf::Vector2f picture) {
    return inner.left >= 0 && inner.top >= 0 && inner.left + inner.width <= picture.x &&
           inner.top + inner.height <= picture.y;
}

TEST(FailLayoutTest, DefaultWindowKeepsTheResultsAndButtonWhereTheyAlwaysWere) {
    const sf::Vector2f picture(760, 520);
    const FailLayout layout = LayOutFailScreen(CentredImage(picture), picture, kButton);
    // Exactly the numbers the screen has always used, bit for bit.
    EXPECT_EQ(layout.results[0], sf::Vector2f(760.0f / 1.95f, 520.0f / 1.535f));
    EXPECT_EQ(layout.results[1], sf::Vector2f(760.0f / 1.95f, 520.0f / 1.535f + 28));
    EXPECT_EQ(layout.results[2], sf::Vector2f(760.0f / 1.95f, 520.0f / 1.535f + 56));
    EXPECT_EQ(layout.button, sf::Vector2f(351, 450));
    EXPECT_FALSE(layout.buttonOverImage);
}

TEST(FailLayoutTest, ResultsKeepTheirPlaceOnTheImageAtEverySize) {
    const sf::Vector2f pictures[] = {{640, 400},   {640, 480}, {1000, 750},
                                     {1280, 1000}, {300, 200}, {800.7f, 600}};
    for (const sf::Vector2f& picture : pictures) {
        const sf::FloatRect image = CentredImage(picture);
        const FailLayout layout = LayOutFailScreen(image, picture, kButton);
        for (int row = 0; row < 3; ++row) {
            // 239.74 and 248.76 + 28 per row from the image's top left corner.
            EXPECT_NEAR(layout.results[row].x - image.left, 239.744f, 1e-2f) << picture.x;
            EXPECT_NEAR(layout.results[row].y - image.top, 248.762f + 28 * row, 1e-2f)
                << picture.x << "x" << picture.y;
        }
    }
}

TEST(FailLayoutTest, ButtonStaysInsideThePictureAndOffTheImageWhereThereIsRoom) {
    const struct {
        sf::Vector2f picture;
        sf::Vector2f image;
        sf::Vector2f button;  // expected top left corner
        bool over;
    } cases[] = {
        // Room under the image: centred 20 px below it.
        {{760, 520}, kImageSize, {351, 450}, false},
        {{640, 480}, kImageSize, {291, 430}, false},
        {{1000, 750}, kImageSize, {471, 565}, false},
        {{1280, 1000}, kImageSize, {611, 690}, false},
        // Less than the gap under the image: as low as the picture allows.
        {{640, 400}, kImageSize, {291, 377}, false},
        // No room under or over: beside the image.
        {{640, 350}, kImageSize, {570, 163.5f}, false},
        // No room at all: inside the picture, over the image.
        {{470, 345}, kImageSize, {206, 322}, true},
        // A picture narrower than the button: its left edge at 0.
        {{40, 345}, kImageSize, {0, 322}, true},
        // A small image of a replaced resource in the default window.
        {{760, 520}, {10, 10}, {351, 285}, false},
    };
    for (const auto& c : cases) {
        const sf::FloatRect image = CentredImage(c.picture, c.image);
        const FailLayout layout = LayOutFailScreen(image, c.picture, kButton);
        const sf::FloatRect button(layout.button, kButton);
        EXPECT_EQ(layout.button, c.button) << c.picture.x << "x" << c.picture.y;
        EXPECT_EQ(layout.buttonOverImage, c.over) << c.picture.x << "x" << c.picture.y;
        EXPECT_EQ(button.intersects(image), c.over) << c.picture.x << "x" << c.picture.y;
        if (c.picture.x >= kButton.x) {
            EXPECT_TRUE(Inside(button, c.picture)) << c.picture.x << "x" << c.picture.y;
        }
    }
}

}  // namespace
