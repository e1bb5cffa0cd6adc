#include "game/round/sprite_batch.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Texture.hpp>

namespace {

// A texture whose every texel differs from its neighbours in colour and alpha,
// so any shift, flip, filtering or blending difference changes pixels.
void MakeTexture(sf::Texture& texture, unsigned int width, unsigned int height, int seed,
                 bool smooth) {
    sf::Image image;
    image.create(width, height);
    for (unsigned int y = 0; y < height; ++y) {
        for (unsigned int x = 0; x < width; ++x) {
            image.setPixel(x, y,
                           sf::Color(static_cast<sf::Uint8>(x * 37 + y * 11 + seed),
                                     static_cast<sf::Uint8>(x * 5 + y * 53 + seed * 3),
                                     static_cast<sf::Uint8>(x * 91 + y * 7),
                                     static_cast<sf::Uint8>(60 + (x * 13 + y * 29) % 196)));
        }
    }
    ASSERT_TRUE(texture.loadFromImage(image));
    texture.setSmooth(smooth);
}

struct SpriteCase {
    const char* what;
    int texture;       // index into the fixture's textures
    sf::IntRect rect;  // width 0: the whole texture
    sf::Vector2f origin;
    sf::Vector2f scale;
    float rotation;
    sf::Vector2f position;
    sf::Color color;
};

class SpriteBatchTest : public testing::Test {
protected:
    void SetUp() override {
        MakeTexture(textures_[0], 27, 27, 1, true);  // the size of the game's bullet
        MakeTexture(textures_[1], 25, 25, 2, true);  // and of its packet
        MakeTexture(textures_[2], 16, 9, 3, false);
        ASSERT_TRUE(target_.create(760, 520));
    }

    sf::Sprite MakeSprite(const SpriteCase& c) const {
        sf::Sprite sprite(textures_[c.texture]);
        if (c.rect.width != 0) {
            sprite.setTextureRect(c.rect);
        }
        sprite.setOrigin(c.origin);
        sprite.setScale(c.scale);
        sprite.setRotation(c.rotation);
        sprite.setPosition(c.position);
        sprite.setColor(c.color);
        return sprite;
    }

    // The sprites drawn one by one, then through a batch, each followed by
    // two ordinary sprites (the state the batch leaves must not matter); the
    // pictures of both. `parent`: the transform of the render states, none
    // when null. `cull`: the batch leaves out the sprites outside the
    // target's view.
    void RenderBothWays(const std::vector<sf::Sprite>& sprites, sf::Image& single,
                        sf::Image& batched, const sf::Transform* parent, bool cull) {
        const sf::RenderStates states(parent != nullptr ? *parent : sf::Transform::Identity);
        sf::Sprite after(sprites.back());
        after.move(7.25f, 5.5f);
        sf::Sprite other(textures_[2]);
        other.setPosition(330.5f, 240.25f);

        target_.clear(sf::Color(10, 20, 30));
        for (const sf::Sprite& sprite : sprites) {
            target_.draw(sprite, states);
        }
        target_.draw(after, states);
        target_.draw(other);
        target_.display();
        single = target_.getTexture().copyToImage();

        SpriteBatch batch;
        batch.Add(sprites.front());  // a stale sprite, cleared below
        if (cull) {
            batch.Clear(VisibleArea(target_));
        } else {
            batch.Clear();
        }
        for (const sf::Sprite& sprite : sprites) {
            if (parent != nullptr) {
                batch.Add(sprite, *parent);
            } else {
                batch.Add(sprite);
            }
        }
        target_.clear(sf::Color(10, 20, 30));
        batch.Draw(target_);
        target_.draw(after, states);
        target_.draw(other);
        target_.display();
        batched = target_.getTexture().copyToImage();
    }

    void ExpectSameAsOneByOne(const std::vector<sf::Sprite>& sprites,
                              const sf::Transform* parent = nullptr) {
        for (bool cull : {false, true}) {
            SCOPED_TRACE(cull ? "sprites outside the view left out" : "every sprite drawn");
            sf::Image single;
            sf::Image batched;
            RenderBothWays(sprites, single, batched, parent, cull);
            ExpectSamePixels(single, batched);
        }
    }

    // Exact comparison, naming the first differing pixel; also checks that
    // the sprites drew something, so two empty pictures do not pass.
    static void ExpectSamePixels(const sf::Image& single, const sf::Image& batched) {
        ASSERT_EQ(single.getSize(), batched.getSize());
        const sf::Vector2u size = single.getSize();
        int drawn = 0;
        for (unsigned int y = 0; y < size.y; ++y) {
            for (unsigned int x = 0; x < size.x; ++x) {
                const sf::Color a = single.getPixel(x, y);
                const sf::Color b = batched.getPixel(x, y);
                if (a != sf::Color(10, 20, 30, 255)) {
                    ++drawn;
                }
                if (a != b) {
                    FAIL() << "pixel (" << x << ", " << y << ") one by one " << int(a.r) << ","
                           << int(a.g) << "," << int(a.b) << "," << int(a.a) << " batched "
                           << int(b.r) << "," << int(b.g) << "," << int(b.b) << "," << int(b.a);
                }
            }
        }
        EXPECT_GT(drawn, 20);
    }

    sf::Texture textures_[3];
    sf::RenderTexture target_;
};

// Each kind of sprite on its own, then all of them overlapping in one picture,
// where the drawing order decides the blended result.
TEST_F(SpriteBatchTest, PixelsMatchDrawingEachSprite) {
    const sf::Color white = sf::Color::White;
    const SpriteCase cases[] = {
        {"plain at a whole pixel", 0, {}, {0, 0}, {1, 1}, 0, {100, 100}, white},
        {"bullet: centre origin, scale 0.7, turned",
         0,
         {},
         {13.5f, 13.5f},
         {0.7f, 0.7f},
         1.2f,
         {380.25f, 260.75f},
         white},
        {"bullet turned many frames",
         0,
         {},
         {13.5f, 13.5f},
         {0.7f, 0.7f},
         302.4f,
         {-3.3f, 511.9f},
         white},
        {"packet: scale 0.8, turned back",
         1,
         {},
         {12.5f, 12.5f},
         {0.8f, 0.8f},
         359.8f,
         {700.1f, 20.6f},
         white},
        {"translucent tint",
         1,
         {},
         {12.5f, 12.5f},
         {1.3f, 0.6f},
         45.0f,
         {400, 300},
         sf::Color(255, 128, 0, 140)},
        {"sub-rectangle, unsmoothed texture",
         2,
         {4, 2, 9, 6},
         {2, 1},
         {3, 3},
         17.0f,
         {200.5f, 400.5f},
         white},
        {"flipped rectangle",
         0,
         {27, 0, -27, 27},
         {13.5f, 13.5f},
         {1, 1},
         0.0f,
         {50.5f, 450.5f},
         white},
        {"mirrored by negative scale", 1, {}, {0, 25}, {-2, 1.5f}, 90.0f, {600, 400}, white},
        {"partly outside the target", 0, {}, {13.5f, 13.5f}, {4, 4}, 33.0f, {758, 2}, white},
    };
    std::vector<sf::Sprite> all;
    for (const SpriteCase& c : cases) {
        SCOPED_TRACE(c.what);
        const sf::Sprite sprite = MakeSprite(c);
        ExpectSameAsOneByOne({sprite});
        all.push_back(sprite);
        SpriteCase moved = c;  // a copy on top of the others
        moved.position = sf::Vector2f(390.3f + c.position.x * 0.01f, 250.7f);
        all.push_back(MakeSprite(moved));
    }
    SCOPED_TRACE("all overlapping");
    ExpectSameAsOneByOne(all);
}

// A frame of the game at its busiest: thousands of turned bullets crossing
// each other, then packets, then bullets again, so the order of runs counts;
// bullets are spread over the area they fly in, most outside the window and
// many across its edges.
TEST_F(SpriteBatchTest, PixelsMatchForManyBulletsAndPackets) {
    std::mt19937 random(12345u);
    std::uniform_real_distribution<float> x(-380.0f, 1140.0f);
    std::uniform_real_distribution<float> y(-380.0f, 1140.0f);
    std::uniform_real_distribution<float> turn(0.0f, 360.0f);
    std::vector<sf::Sprite> sprites;
    for (int i = 0; i < 9000; ++i) {
        const bool packet = i >= 6000 && i < 6300;
        SpriteCase c{"",
                     packet ? 1 : 0,
                     {},
                     packet ? sf::Vector2f(12.5f, 12.5f) : sf::Vector2f(13.5f, 13.5f),
                     packet ? sf::Vector2f(0.75f, 0.75f) : sf::Vector2f(0.7f, 0.7f),
                     turn(random),
                     {x(random), y(random)},
                     sf::Color::White};
        sprites.push_back(MakeSprite(c));
    }
    ExpectSameAsOneByOne(sprites);
}

TEST_F(SpriteBatchTest, PixelsMatchUnderAParentTransform) {
    sf::Transform parent;
    parent.translate(30.5f, -12.25f).rotate(7.0f).scale(1.1f, 0.9f);
    std::vector<sf::Sprite> sprites;
    for (int i = 0; i < 40; ++i) {
        sprites.push_back(MakeSprite({"",
                                      i % 3,
                                      {},
                                      {5, 5},
                                      {0.7f, 0.7f},
                                      i * 9.7f,
                                      {20.0f + i * 17.3f, 60.0f + i * 9.1f},
                                      sf::Color::White}));
    }
    ExpectSameAsOneByOne(sprites, &parent);
    const sf::Transform identity;
    SCOPED_TRACE("identity parent");
    ExpectSameAsOneByOne(sprites, &identity);
}

// The batch applies the target's view itself: a moved, turned and zoomed view
// drawn into part of the target, set after another view was last used for
// drawing, so nothing SFML applied before can stand in for it.
TEST_F(SpriteBatchTest, PixelsMatchUnderTheTargetsView) {
    std::vector<sf::Sprite> sprites;
    for (int i = 0; i < 60; ++i) {
        sprites.push_back(MakeSprite({"",
                                      i % 2,
                                      {},
                                      {13.5f, 13.5f},
                                      {0.7f, 0.7f},
                                      i * 23.1f,
                                      {15.0f + i * 12.4f, 30.0f + i * 7.9f},
                                      sf::Color::White}));
    }
    sf::View view(sf::FloatRect(100.0f, 50.0f, 500.0f, 300.0f));
    view.rotate(12.0f);
    view.setViewport(sf::FloatRect(0.1f, 0.2f, 0.7f, 0.75f));

    target_.setView(view);
    target_.clear(sf::Color(10, 20, 30));
    for (const sf::Sprite& sprite : sprites) {
        target_.draw(sprite);
    }
    target_.display();
    const sf::Image single = target_.getTexture().copyToImage();

    SpriteBatch batch;
    batch.Clear(VisibleArea(target_));
    for (const sf::Sprite& sprite : sprites) {
        batch.Add(sprite);
    }
    EXPECT_LT(batch.SpriteCount(), sprites.size());  // some lie outside the view
    target_.setView(target_.getDefaultView());
    target_.draw(sf::Sprite(textures_[2]));  // applies the default view
    target_.setView(view);
    target_.clear(sf::Color(10, 20, 30));
    batch.Draw(target_);
    target_.display();
    const sf::Image batched = target_.getTexture().copyToImage();
    target_.setView(target_.getDefaultView());
    ExpectSamePixels(single, batched);
}

// Which sprites a batch told what is seen keeps: any that reaches the seen
// rectangle, edges included; a plain Clear keeps everything again.
TEST_F(SpriteBatchTest, LeavesOutOnlySpritesWhollyOutsideWhatIsSeen) {
    const sf::FloatRect seen(0.0f, 0.0f, 100.0f, 100.0f);
    const struct {
        const char* what;
        sf::Vector2f position;  // top-left corner of an unturned 16 x 9 sprite
        float rotation;
        float scale;
        bool kept;
    } cases[] = {
        {"inside", {40, 40}, 0, 1, true},
        {"touching the left edge", {-16, 40}, 0, 1, true},
        {"just left of it", {-16.01f, 40}, 0, 1, false},
        {"touching the right edge", {100, 40}, 0, 1, true},
        {"just right of it", {100.01f, 40}, 0, 1, false},
        {"touching the top edge", {40, -9}, 0, 1, true},
        {"just above it", {40, -9.01f}, 0, 1, false},
        {"touching the bottom edge", {40, 100}, 0, 1, true},
        {"just below it", {40, 100.01f}, 0, 1, false},
        {"far away", {-500, 700}, 0, 1, false},
        {"turned into the rectangle", {-1, 50}, 180, 1, false},
        {"turned back into it", {-1, 50}, 270, 1, true},
        {"larger than the rectangle", {-1000, -1000}, 0, 200, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sf::Sprite sprite(textures_[2]);
        sprite.setRotation(c.rotation);
        sprite.setPosition(c.position);
        sprite.setScale(c.scale, c.scale);
        SpriteBatch batch;
        batch.Clear(seen);
        batch.Add(sprite);
        EXPECT_EQ(batch.SpriteCount(), c.kept ? 1u : 0u);
        batch.Clear();
        batch.Add(sprite);
        EXPECT_EQ(batch.SpriteCount(), 1u);
    }
}

// The reach bounds every corner at every turn: checked against the corners
// of the sprite turned in steps.
TEST_F(SpriteBatchTest, ReachCoversTheFarthestCornerAtAnyTurn) {
    const struct {
        const char* what;
        int texture;
        sf::Vector2f origin;
        sf::Vector2f scale;
        float reach;
    } cases[] = {
        {"corner origin", 2, {0, 0}, {1, 1}, std::hypot(16.0f, 9.0f)},
        {"bullet", 0, {13.5f, 13.5f}, {0.7f, 0.7f}, std::hypot(9.45f, 9.45f)},
        {"mirrored", 2, {4, 3}, {-2, 1}, std::hypot(24.0f, 6.0f)},
        {"origin outside", 2, {-10, 20}, {1, 0.5f}, std::hypot(26.0f, 10.0f)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sf::Sprite sprite(textures_[c.texture]);
        sprite.setOrigin(c.origin);
        sprite.setScale(c.scale);
        sprite.setPosition(100.0f, 50.0f);
        const float reach = SpriteReach(sprite);
        EXPECT_NEAR(reach, c.reach, 1e-4f);
        float farthest = 0.0f;
        for (int turn = 0; turn < 360; turn += 5) {
            sprite.setRotation(static_cast<float>(turn));
            const sf::FloatRect bounds = sprite.getGlobalBounds();
            for (const sf::Vector2f corner :
                 {sf::Vector2f(bounds.left, bounds.top),
                  sf::Vector2f(bounds.left + bounds.width, bounds.top + bounds.height)}) {
                farthest =
                    std::max({farthest, std::abs(corner.x - 100.0f), std::abs(corner.y - 50.0f)});
            }
        }
        EXPECT_LE(farthest, reach + 1e-3f);
        EXPECT_GT(farthest, reach * 0.95f);  // and is not far too generous
    }
}

// One run per stretch of a shared texture, in order, drawn in pieces of at
// most kSpritesPerDraw sprites; a sprite without a texture draws nothing, as
// sf::Sprite.
TEST_F(SpriteBatchTest, GroupsRunsOfOneTextureAndSkipsSpritesWithoutOne) {
    constexpr std::size_t kPiece = SpriteBatch::kSpritesPerDraw;
    const struct {
        std::vector<int> textures;  // -1: no texture
        std::size_t sprites;
        std::size_t runs;
        std::size_t draws;
    } cases[] = {
        {{}, 0, 0, 0},
        {{-1}, 0, 0, 0},
        {{0, 0, 0}, 3, 1, 1},
        {{0, 0, 1, 1, 0}, 5, 3, 3},
        {{0, -1, 0}, 2, 1, 1},
        {{2, 1, 2}, 3, 3, 3},
        {std::vector<int>(kPiece, 0), kPiece, 1, 1},
        {std::vector<int>(kPiece + 1, 0), kPiece + 1, 1, 2},
        {std::vector<int>(2 * kPiece + 3, 1), 2 * kPiece + 3, 1, 3},
    };
    for (const auto& c : cases) {
        SpriteBatch batch;
        for (int texture : c.textures) {
            batch.Add(texture < 0 ? sf::Sprite() : sf::Sprite(textures_[texture]));
        }
        EXPECT_EQ(batch.SpriteCount(), c.sprites);
        EXPECT_EQ(batch.RunCount(), c.runs);
        EXPECT_EQ(batch.DrawCount(), c.draws);
        batch.Clear();
        EXPECT_EQ(batch.SpriteCount(), 0u);
        EXPECT_EQ(batch.RunCount(), 0u);
        EXPECT_EQ(batch.DrawCount(), 0u);
    }
}

}  // namespace
