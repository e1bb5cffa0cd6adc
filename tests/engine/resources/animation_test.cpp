/*
 * Checks Animation, a sprite that cuts its image into a grid of rows by columns cells and steps
 * through a frame count of them at a frame rate. Time given to Update is gathered and only acted
 * on at the next call, so cases often follow a step with Update(0.0f) to apply it. The fixture's
 * Sheet helper builds sheets of 10 x 8 pixel cells, so frame rectangles can be checked by hand.
 * AssertCapture records the engine's assertions, letting each test name the precondition that must
 * fire or require that none did.
 */
#include "engine/resources/animation.h"

#include <climits>
#include <cmath>

#include <gtest/gtest.h>
#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Texture.hpp>

#include "engine/resources/image_mgr.h"
#include "engine/resources/textureless.h"
#include "support/assert_capture.h"

namespace {

// Returns by value, so it reports a failed load with EXPECT_TRUE; ASSERT_ macros only work in
// functions returning void.
sf::Texture MakeSheet(unsigned int width, unsigned int height) {
    sf::Image pixels;
    pixels.create(width, height, sf::Color::White);
    sf::Texture texture;
    EXPECT_TRUE(texture.loadFromImage(pixels));
    return texture;
}

// A managed image of `width` x `height` white pixels.
Picture MakePicture(unsigned int width, unsigned int height) {
    sf::Image pixels;
    pixels.create(width, height, sf::Color::White);
    Picture picture;
    picture.Fill(pixels);
    return picture;
}

// A sheet with `columns` x `rows` cells of 10 x 8 pixels.
class AnimationTest : public testing::Test {
protected:
    void SetUp() override {
        // Textures share one OpenGL context, which the graphics library tears
        // down whenever its last texture goes. One texture kept for the whole
        // run spares a new context (and display connection) for every test.
        static const sf::Texture keepContext = MakeSheet(1, 1);
    }

    // The frame count goes last because SetFrameCount asserts `val <= row_ * column_`; set before
    // the grid, any count above the current cells would assert. Passing true to setTexture sets
    // the rectangle to the whole sheet. Example: 2 rows, 3 columns give a 30 x 16 sheet and 6
    // frames.
    void Sheet(Animation& animation, int rows, int columns) {
        sheet_ = MakeSheet(10u * static_cast<unsigned int>(columns),
                           8u * static_cast<unsigned int>(rows));
        animation.setTexture(sheet_, true);
        animation.SetRow(rows);
        animation.SetColumn(columns);
        animation.SetFrameCount(rows * columns);
    }

    // Kept in the fixture so the texture outlives the Animation that uses it during a test.
    sf::Texture sheet_;
};

TEST_F(AnimationTest, DefaultsShowTheWholeImageAtTenFramesPerSecond) {
    Animation animation;
    EXPECT_EQ(animation.GetRow(), 1);
    EXPECT_EQ(animation.GetColumn(), 1);
    EXPECT_EQ(animation.GetFrameCount(), 1);
    EXPECT_FLOAT_EQ(animation.GetFps(), 10.0f);
    EXPECT_EQ(animation.GetCurrentFrame(), 0);
    EXPECT_FLOAT_EQ(animation.GetElapsedTime(), 0.0f);
    EXPECT_EQ(animation.getTexture(), nullptr);
}

// A 1 x 1 grid has a single cell, the whole 40 x 30 image, so that becomes the texture rectangle.
TEST_F(AnimationTest, ImageConstructorAppliesTheSpriteValuesAndComputesTheFrame) {
    AssertCapture capture;
    const Picture image = MakePicture(40, 30);
    const Animation animation(image, sf::Vector2f(5, 6), sf::Vector2f(2, 3), 45.0f,
                              sf::Color(1, 2, 3, 4));
    ASSERT_NE(image.GetTexture(), nullptr);
    EXPECT_EQ(animation.getTexture(), image.GetTexture());
    EXPECT_EQ(animation.getPosition(), sf::Vector2f(5, 6));
    EXPECT_EQ(animation.getScale(), sf::Vector2f(2, 3));
    EXPECT_FLOAT_EQ(animation.getRotation(), 45.0f);
    EXPECT_EQ(animation.getColor(), sf::Color(1, 2, 3, 4));
    EXPECT_EQ(animation.getTextureRect(), sf::IntRect(0, 0, 40, 30));
    EXPECT_TRUE(capture.Empty());
}

// A run without textures cuts the same cells from the sheet's size.
TEST_F(AnimationTest, WithoutTexturesCellsAreCutFromTheSheetsSize) {
    AssertCapture capture;
    RunWithoutTextures();
    const Picture image = MakePicture(40, 30);
    RunWithTextures();
    EXPECT_EQ(image.GetTexture(), nullptr);
    Animation animation;
    animation.SetSheet(image);
    EXPECT_EQ(animation.getTexture(), nullptr);
    EXPECT_EQ(animation.getTextureRect(), sf::IntRect(0, 0, 40, 30));
    animation.SetRow(3);
    animation.SetColumn(2);
    animation.SetFrameCount(6);
    animation.SetFps(10.0f);
    // Cells are 40 / 2 = 20 wide and 30 / 3 = 10 high.
    animation.Update(0.0f);
    EXPECT_EQ(animation.getTextureRect(), sf::IntRect(0, 0, 20, 10));
    // At 10 fps, 0.35 s holds three periods of 0.1 s, so the next call moves to frame 3. With 2
    // columns that is row 1, column 1, so x = 20 and y = 10.
    animation.Update(0.35f);
    animation.Update(0.0f);
    EXPECT_EQ(animation.GetCurrentFrame(), 3);
    EXPECT_EQ(animation.getTextureRect(), sf::IntRect(20, 10, 20, 10));
    EXPECT_TRUE(capture.Empty());
}

TEST_F(AnimationTest, TimeOfACallTakesEffectAtTheNextCall) {
    AssertCapture capture;
    const sf::Texture image = MakeSheet(40, 30);
    Animation animation;
    animation.setTexture(image, true);
    // A rectangle set by hand stays in place until a gathered period makes the animation recompute
    // its frame.
    animation.setTextureRect(sf::IntRect(1, 1, 2, 2));
    animation.Update(0.05f);
    animation.Update(0.05f);
    // Nothing recomputed yet: 0.1 s has gathered but is only looked at now.
    EXPECT_EQ(animation.getTextureRect(), sf::IntRect(1, 1, 2, 2));
    // This call finds 0.1 s gathered, one period at 10 fps. The only frame wraps back to 0 and the
    // rectangle becomes the whole 40 x 30 image. This call's own 0.05 s is what stays gathered.
    animation.Update(0.05f);
    EXPECT_EQ(animation.GetCurrentFrame(), 0);
    EXPECT_EQ(animation.getTextureRect(), sf::IntRect(0, 0, 40, 30));
    EXPECT_NEAR(animation.GetElapsedTime(), 0.05f, 1e-6f);
    EXPECT_TRUE(capture.Empty());
}

TEST_F(AnimationTest, RunningPastTheLastFrameLandsOnFrameZero) {
    Animation animation;
    Sheet(animation, 1, 4);
    animation.Update(0.2f);   // gathers 0.2 s
    animation.Update(0.35f);  // two frames: frame 2, then 0.35 s gathered
    ASSERT_EQ(animation.GetCurrentFrame(), 2);
    ASSERT_NEAR(animation.GetElapsedTime(), 0.35f, 1e-5f);
    animation.Update(0.0f);  // three frames: 5 is not below 4
    EXPECT_EQ(animation.GetCurrentFrame(), 0);
    // Three periods use 0.3 of the 0.35 s, leaving 0.05 s. The frame is reset to 0, not to 5 mod 4
    // = 1.
    EXPECT_NEAR(animation.GetElapsedTime(), 0.05f, 1e-5f);
    EXPECT_EQ(animation.getTextureRect(), sf::IntRect(0, 0, 10, 8));
}

TEST_F(AnimationTest, FramesOfOneRowAndOneColumnSheets) {
    const struct {
        int rows, columns;
        int frame;
        sf::IntRect rect;
    } cases[] = {
        {1, 4, 0, {0, 0, 10, 8}},  {1, 4, 1, {10, 0, 10, 8}}, {1, 4, 3, {30, 0, 10, 8}},
        {3, 1, 0, {0, 0, 10, 8}},  {3, 1, 1, {0, 8, 10, 8}},  {3, 1, 2, {0, 16, 10, 8}},
        {2, 2, 3, {10, 8, 10, 8}},  // more rows and columns: row by row
    };
    // At 1 fps, `frame` seconds is exactly `frame` periods. The rectangle is (column * 10, row *
    // 8) with frames laid out row by row; for example, frame 3 of a 2 x 2 grid is row 1, column 1,
    // giving (10, 8).
    for (const auto& c : cases) {
        Animation animation;
        Sheet(animation, c.rows, c.columns);
        animation.SetFps(1.0f);
        animation.Update(static_cast<float>(c.frame));  // gathered ...
        animation.Update(0.0f);                         // ... and applied
        EXPECT_EQ(animation.GetCurrentFrame(), c.frame);
        EXPECT_EQ(animation.getTextureRect(), c.rect)
            << c.rows << "x" << c.columns << " frame " << c.frame;
    }
}

// Cell sizes are divided and rounded down: 31 / 3 gives 10 wide, and 20 / 3 gives 6 high.
TEST_F(AnimationTest, FrameSizeRoundsDown) {
    const Picture image = MakePicture(31, 20);
    Animation animation(image, {}, {1, 1}, 0, sf::Color::White);
    animation.SetColumn(3);
    EXPECT_EQ(animation.getTextureRect(), sf::IntRect(0, 0, 10, 20));
    animation.SetRow(3);
    EXPECT_EQ(animation.getTextureRect(), sf::IntRect(0, 0, 10, 6));
}

// SetRow(2) leaves the count at 1, because more cells never raise it. With 8 frames over 2 x 4
// cells, SetColumn(2) leaves 4 cells, so the count drops to 4, and SetRow(1) then drops it to 2.
TEST_F(AnimationTest, RowsAndColumnsOnlyLowerTheFrameCount) {
    Animation animation;
    const sf::Texture image = MakeSheet(40, 40);
    animation.setTexture(image, true);
    animation.SetRow(2);
    EXPECT_EQ(animation.GetFrameCount(), 1);
    animation.SetColumn(4);
    animation.SetFrameCount(8);
    animation.SetColumn(2);
    EXPECT_EQ(animation.GetFrameCount(), 4);
    animation.SetRow(1);
    EXPECT_EQ(animation.GetFrameCount(), 2);
}

// One row of 2 columns gives 2 cells. A count of 3 breaks the upper bound and 0 breaks the lower
// one; each capture must hold exactly that condition, raised from engine/animation.
TEST_F(AnimationTest, FrameCountPreconditions) {
    const Picture image = MakePicture(20, 10);
    Animation animation(image, {}, {1, 1}, 0, sf::Color::White);
    animation.SetColumn(2);
    {
        AssertCapture capture;
        animation.SetFrameCount(3);
        EXPECT_TRUE(capture.Only("val <= row_ * column_", "engine/animation"));
    }
    {
        AssertCapture capture;
        animation.SetFrameCount(0);
        EXPECT_TRUE(capture.Only("val >= 1", "engine/animation"));
    }
    {
        AssertCapture capture;
        animation.SetFrameCount(2);
        EXPECT_TRUE(capture.Empty());
        EXPECT_EQ(animation.GetFrameCount(), 2);
    }
}

// 2^20 rows times 2^20 columns is 2^40 cells, beyond int. INT_MAX is still accepted without an
// assertion, so the cell count is at least INT_MAX. At 1e30 fps, 1000 s comes to about 1e33
// periods in one step.
TEST_F(AnimationTest, HugeSheetsDoNotOverflowTheCellCount) {
    AssertCapture capture;
    const Picture image = MakePicture(4, 4);
    Animation animation(image, {}, {1, 1}, 0, sf::Color::White);
    animation.SetRow(1 << 20);
    animation.SetColumn(1 << 20);
    EXPECT_EQ(animation.GetFrameCount(), 1);
    animation.SetFrameCount(INT_MAX);
    EXPECT_TRUE(capture.Empty());
    animation.SetFps(1e30f);
    animation.Update(1000.0f);
    animation.Update(1000.0f);  // many frames in one step; must not overflow
    EXPECT_GE(animation.GetCurrentFrame(), 0);
}

// GetFps returns the rate exactly as set, without clamping. Zero and negative rates leave the
// frame at 0 however much time passes.
TEST_F(AnimationTest, FrameRatesThatNeverAdvance) {
    for (float fps : {0.0f, -5.0f, -0.001f}) {
        Animation animation;
        Sheet(animation, 1, 4);
        animation.SetFps(fps);
        EXPECT_FLOAT_EQ(animation.GetFps(), fps);
        for (int i = 0; i < 100; ++i) {
            animation.Update(1000.0f);  // returns at once; the frame stays
        }
        EXPECT_EQ(animation.GetCurrentFrame(), 0) << fps;
    }
}

// The copy is taken while 0.1 s is gathered but not yet applied. Only the copy applies it, so the
// two frames differ while both still point at the same texture.
TEST_F(AnimationTest, CopiesAdvanceIndependentlyButShareTheImage) {
    Animation first;
    Sheet(first, 1, 4);
    first.Update(0.1f);
    Animation second = first;
    EXPECT_EQ(second.getTexture(), first.getTexture());
    second.Update(0.0f);
    EXPECT_EQ(second.GetCurrentFrame(), 1);
    EXPECT_EQ(first.GetCurrentFrame(), 0);
    Animation third;
    third = second;
    EXPECT_EQ(third.GetCurrentFrame(), 1);
    EXPECT_EQ(third.GetFrameCount(), 4);
    EXPECT_EQ(third.getTexture(), first.getTexture());
}

// With no image, SetRow asserts at once. Update only reaches the frame computation once a whole
// period (0.1 s at the default 10 fps) has gathered, so two calls of 0.05 s stay silent and the
// third asserts.
TEST_F(AnimationTest, WithoutAnImageTheFrameCannotBeComputed) {
    Animation animation;
    {
        AssertCapture capture;
        animation.SetRow(2);
        EXPECT_TRUE(capture.Only("GetImage()", "engine/animation"));
    }
    {
        AssertCapture capture;
        animation.Update(0.05f);
        animation.Update(0.05f);
        EXPECT_TRUE(capture.Empty());
        animation.Update(0.0f);  // a frame period has gathered
        EXPECT_TRUE(capture.Only("GetImage()", "engine/animation"));
    }
}

}  // namespace
