#include <cmath>
#include <vector>

#include <gtest/gtest.h>
#include <SFML/Graphics/RenderTexture.hpp>

#include "game/game_test_env.h"
#include "game/screens/world.h"
#include "game/settings/config.h"
#include "util/random.h"

namespace {

using game_test::Frame;
using game_test::Tap;

// World::Draw draws bullets and packets through a batch; its picture must be
// that of drawing every bullet's sprite, then every packet's, one by one,
// then the player (the counters at the top are left out of the comparison).
TEST(WorldDrawTest, BulletsAndPacketsLookAsDrawnOneByOne) {
    game_test::LoadTestResources();
    ResetGameConfig();
    kResDir = game_test::ResourceDir().Path().string() + "/";
    kBulletSpeed = 0.0f;  // released bullets stay on their circle, outside
    InputManager::GetInstance().ResetAll();
    util::SeedRandom(11u);

    World world;
    Frame(world, 0.01f, Tap(sf::Keyboard::Space));
    // Past the first packets' times, in the longest steps a round takes,
    for (int i = 0; i < 250; ++i) {
        Frame(world, World::kMaxRoundStep);
    }
    Frame(world, 0.01f);  // which this frame's spawn step serves
    ASSERT_EQ(world.GetScreen(), Screen::Play);
    ASSERT_GE(world.GetRound().Packets().size(), 2u);
    // Bullets over, under and beside the packets and the player, across the
    // window's edges and just outside them, turned by the updates that follow.
    std::vector<sf::Vector2f> spots = {{100.5f, 200.25f}, {380.0f, 232.0f}, {700.3f, 480.9f},
                                       {-4.5f, 300.0f},   {764.0f, 100.5f}, {250.0f, 523.0f},
                                       {-12.0f, 510.0f},  {772.5f, 260.0f}, {500.0f, 533.5f}};
    for (const Packet& packet : world.GetRound().Packets()) {
        spots.push_back(packet.GetPosition() + sf::Vector2f(3.5f, -2.25f));
        spots.push_back(packet.GetPosition() - sf::Vector2f(6.0f, 1.0f));
    }
    for (const sf::Vector2f& spot : spots) {
        world.GetRound().AddBulletForTest(spot, sf::Vector2f(0.0f, 0.0f));
    }
    for (int i = 0; i < 20; ++i) {
        Frame(world, 0.01f);
    }
    ASSERT_EQ(world.GetScreen(), Screen::Play);

    sf::RenderTexture target;
    ASSERT_TRUE(target.create(760, 520));
    target.clear(sf::Color::Black);
    world.Draw(target);
    target.display();
    const sf::Image drawn = target.getTexture().copyToImage();

    target.clear(sf::Color::Black);
    for (const Bullet& bullet : world.GetRound().Bullets()) {
        target.draw(bullet.GetSprite());
    }
    for (const Packet& packet : world.GetRound().Packets()) {
        target.draw(packet.GetSprite());
    }
    Player player = world.GetRound().GetPlayer();
    player.Draw(target);
    target.display();
    const sf::Image expected = target.getTexture().copyToImage();

    int lit = 0;
    for (unsigned int y = 40; y < 520; ++y) {
        for (unsigned int x = 0; x < 760; ++x) {
            const sf::Color a = expected.getPixel(x, y);
            ASSERT_EQ(a, drawn.getPixel(x, y)) << "pixel (" << x << ", " << y << ")";
            lit += a != sf::Color::Black ? 1 : 0;
        }
    }
    EXPECT_GT(lit, 500);
    ResetGameConfig();
}

// The benchmarks' way of putting bullets in flight: queued bullets wait for
// the round, then the next spawn step releases them, from the start circle.
TEST(WorldQueueBulletsNowTest, TheNextSpawnStepOfTheRoundReleasesThem) {
    game_test::LoadTestResources();
    ResetGameConfig();
    kResDir = game_test::ResourceDir().Path().string() + "/";
    InputManager::GetInstance().ResetAll();
    util::SeedRandom(3u);

    World world;
    world.GetRound().QueueBulletsNow(3);
    Frame(world, 0.01f);
    EXPECT_EQ(world.GetRound().Bullets().size(), 0u);  // title screen: nothing moves
    Frame(world, 0.01f, Tap(sf::Keyboard::Space));
    ASSERT_EQ(world.GetScreen(), Screen::Play);
    Frame(world, kStep);
    ASSERT_EQ(world.GetRound().Bullets().size(), 3u);
    for (const Bullet& bullet : world.GetRound().Bullets()) {
        const sf::Vector2f p = bullet.GetPosition() - sf::Vector2f(kWidth / 2, kHeight / 2);
        EXPECT_NEAR(std::hypot(p.x, p.y), kWidth * 0.8f, 0.01f);
        EXPECT_NEAR(std::hypot(bullet.GetDirection().x, bullet.GetDirection().y), kBulletSpeed,
                    0.001f);
    }
    world.GetRound().QueueBulletsNow(0);
    world.GetRound().QueueBulletsNow(-2);
    Frame(world, 0.01f);
    EXPECT_EQ(world.GetRound().Bullets().size(), 3u);
    ResetGameConfig();
}

}  // namespace
