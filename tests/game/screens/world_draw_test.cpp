#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderTexture.hpp>

#include "engine/ui/screen_roots.h"
#include "engine/ui/ui_panel.h"
#include "game/app/screen.h"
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

// An interface attached to the play screen's back layer lies under the
// player, one on its front layer over it: the picture around the player is
// that of the back panel, the player, then the front panel.
TEST(WorldDrawTest, TheBackLayerLiesUnderThePlayerAndTheFrontOverIt) {
    game_test::LoadTestResources();
    ResetGameConfig();
    kResDir = game_test::ResourceDir().Path().string() + "/";
    kBulletSpeed = 0.0f;  // bullets stay on their circle, outside the window
    InputManager::GetInstance().ResetAll();
    util::SeedRandom(5u);

    World world;
    DeclareScreens();
    Frame(world, 0.01f, Tap(sf::Keyboard::Space));
    Frame(world, 0.01f);
    ASSERT_EQ(world.GetScreen(), Screen::Play);
    const sf::Vector2f at = world.GetRound().GetPlayer().GetFigurePosition();
    const sf::Color backColor(200, 0, 200, 255);
    const sf::Color frontColor(0, 180, 0, 255);
    const sf::FloatRect frontRect(at.x - 4.0f, at.y - 4.0f, 8.0f, 8.0f);
    // Owned by the roots from here; the world clears them as it goes.
    auto* back = new UIPanel();
    back->SetPosition(sf::Vector2f(0.0f, 0.0f));
    back->SetSize(sf::Vector2f(760.0f, 520.0f));
    back->SetFillColor(backColor);
    auto* front = new UIPanel();
    front->SetPosition(sf::Vector2f(frontRect.left, frontRect.top));
    front->SetSize(sf::Vector2f(frontRect.width, frontRect.height));
    front->SetFillColor(frontColor);
    ScreenRoots& roots = ScreenRoots::GetInstance();
    ASSERT_EQ(roots.Attach(ScreenName(Screen::Play), back, ScreenRoots::Layer::Back),
              ScreenRoots::AttachResult::Attached);
    ASSERT_EQ(roots.Attach(ScreenName(Screen::Play), front), ScreenRoots::AttachResult::Attached);

    sf::RenderTexture target;
    ASSERT_TRUE(target.create(760, 520));
    target.clear(sf::Color::Black);
    world.Draw(target);
    target.display();
    const sf::Image drawn = target.getTexture().copyToImage();

    target.clear(sf::Color::Black);
    sf::RectangleShape backShape(sf::Vector2f(760.0f, 520.0f));
    backShape.setFillColor(backColor);
    target.draw(backShape);
    Player player = world.GetRound().GetPlayer();
    player.Draw(target);
    sf::RectangleShape frontShape(sf::Vector2f(frontRect.width, frontRect.height));
    frontShape.setPosition(frontRect.left, frontRect.top);
    frontShape.setFillColor(frontColor);
    target.draw(frontShape);
    target.display();
    const sf::Image expected = target.getTexture().copyToImage();

    int backShown = 0;
    int playerShown = 0;
    int frontShown = 0;
    const int x0 = static_cast<int>(at.x) - 40;
    const int y0 = static_cast<int>(at.y) - 40;
    for (int y = std::max(y0, 40); y < std::min(y0 + 80, 520); ++y) {
        for (int x = std::max(x0, 0); x < std::min(x0 + 80, 760); ++x) {
            const sf::Color pixel =
                expected.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y));
            ASSERT_EQ(pixel, drawn.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y)))
                << "pixel (" << x << ", " << y << ")";
            backShown += pixel == backColor ? 1 : 0;
            frontShown += pixel == frontColor ? 1 : 0;
            playerShown += pixel != backColor && pixel != frontColor ? 1 : 0;
        }
    }
    EXPECT_GT(backShown, 100);
    EXPECT_GT(playerShown, 20);
    EXPECT_EQ(frontShown, 64);
    ResetGameConfig();
}

}  // namespace
