#include "game/app/letterbox.h"

#include <gtest/gtest.h>

namespace {

TEST(LetterboxTest, ViewportIsTheLargestCentredRectangleOfThePicturesProportions) {
    const struct {
        sf::Vector2u window;
        sf::Vector2f picture;
        sf::FloatRect viewport;
    } cases[] = {
        // The picture's own size, or nothing to fit: the whole window.
        {{760, 520}, {760, 520}, {0, 0, 1, 1}},
        {{0, 0}, {760, 520}, {0, 0, 1, 1}},
        {{760, 520}, {0, 520}, {0, 0, 1, 1}},
        // Same proportions, larger: the whole window.
        {{1140, 780}, {760, 520}, {0, 0, 1, 1}},
        // Wider: bars left and right (780 high, 1140 of 1600 wide).
        {{1600, 780}, {760, 520}, {0.14375f, 0, 0.7125f, 1}},
        // Taller: bars above and below (1000 wide, 684.2 of 1000 high).
        {{1000, 1000}, {760, 520}, {0, 0.157895f, 1, 0.684211f}},
        // Smaller than the picture: scaled down alike.
        {{380, 400}, {760, 520}, {0, 0.175f, 1, 0.65f}},
    };
    for (const auto& c : cases) {
        const sf::FloatRect got = LetterboxViewport(c.window, c.picture);
        EXPECT_NEAR(got.left, c.viewport.left, 1e-5f) << c.window.x << "x" << c.window.y;
        EXPECT_NEAR(got.top, c.viewport.top, 1e-5f) << c.window.x << "x" << c.window.y;
        EXPECT_NEAR(got.width, c.viewport.width, 1e-5f) << c.window.x << "x" << c.window.y;
        EXPECT_NEAR(got.height, c.viewport.height, 1e-5f) << c.window.x << "x" << c.window.y;
    }
    // Exact at the picture's own size: drawing is unchanged there.
    EXPECT_EQ(LetterboxViewport({760, 520}, {760, 520}), sf::FloatRect(0, 0, 1, 1));
}

TEST(LetterboxTest, WindowPixelsMapToThePointOfThePictureDrawnThere) {
    const struct {
        sf::Vector2u window;
        sf::Vector2i pixel;
        sf::Vector2i point;
    } cases[] = {
        // Its own size: every pixel is itself.
        {{760, 520}, {0, 0}, {0, 0}},
        {{760, 520}, {380, 461}, {380, 461}},
        {{760, 520}, {759, 519}, {759, 519}},
        {{760, 520}, {-5, 600}, {-5, 600}},
        // 1.5 times: the donate button's middle (380, 461) is drawn at (570, 691.5).
        {{1140, 780}, {570, 692}, {380, 461}},
        {{1140, 780}, {1139, 779}, {759, 519}},
        // Bars left and right of a 1140-wide picture in 1600: x 230-1369.
        {{1600, 780}, {800, 692}, {380, 461}},
        {{1600, 780}, {230, 0}, {0, 0}},
        {{1600, 780}, {100, 692}, {-87, 461}},
        {{1600, 780}, {1500, 692}, {846, 461}},
    };
    const sf::Vector2f picture(760, 520);
    for (const auto& c : cases) {
        EXPECT_EQ(MapToPicture(c.pixel, c.window, picture), c.point)
            << c.window.x << "x" << c.window.y << " pixel " << c.pixel.x << "," << c.pixel.y;
    }
    // Every pixel of the bars lands outside the picture.
    for (int x = 0; x < 230; ++x) {
        EXPECT_LT(MapToPicture({x, 400}, {1600, 780}, picture).x, 0) << x;
        EXPECT_GE(MapToPicture({1600 - 1 - x, 400}, {1600, 780}, picture).x, 760) << x;
    }
}

}  // namespace
