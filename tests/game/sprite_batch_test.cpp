#include "game/sprite_batch.h"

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
    // when null.
    void RenderBothWays(const std::vector<sf::Sprite>& sprites, sf::Image& single,
                        sf::Image& batched, const sf::Transform* parent) {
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
        batch.Clear();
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
        sf::Image single;
        sf::Image batched;
        RenderBothWays(sprites, single, batched, parent);
        ExpectSamePixels(single, batched);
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
// each other, then packets, then bullets again, so the order of runs counts.
TEST_F(SpriteBatchTest, PixelsMatchForManyBulletsAndPackets) {
    std::mt19937 random(12345u);
    std::uniform_real_distribution<float> x(-40.0f, 800.0f);
    std::uniform_real_distribution<float> y(-40.0f, 560.0f);
    std::uniform_real_distribution<float> turn(0.0f, 360.0f);
    std::vector<sf::Sprite> sprites;
    for (int i = 0; i < 3000; ++i) {
        const bool packet = i >= 2000 && i < 2100;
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

// One draw call per run of a shared texture, in order; a sprite without a
// texture draws nothing, as sf::Sprite.
TEST_F(SpriteBatchTest, GroupsRunsOfOneTextureAndSkipsSpritesWithoutOne) {
    const struct {
        std::vector<int> textures;  // -1: no texture
        std::size_t sprites;
        std::size_t runs;
    } cases[] = {
        {{}, 0, 0},         {{-1}, 0, 0},      {{0, 0, 0}, 3, 1}, {{0, 0, 1, 1, 0}, 5, 3},
        {{0, -1, 0}, 2, 1}, {{2, 1, 2}, 3, 3},
    };
    for (const auto& c : cases) {
        SpriteBatch batch;
        for (int texture : c.textures) {
            batch.Add(texture < 0 ? sf::Sprite() : sf::Sprite(textures_[texture]));
        }
        EXPECT_EQ(batch.SpriteCount(), c.sprites);
        EXPECT_EQ(batch.RunCount(), c.runs);
        batch.Clear();
        EXPECT_EQ(batch.SpriteCount(), 0u);
        EXPECT_EQ(batch.RunCount(), 0u);
    }
}

}  // namespace
