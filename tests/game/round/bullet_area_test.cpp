#include "game/round/bullet_area.h"

#include <cmath>

#include <gtest/gtest.h>

#include "game/settings/config.h"
#include "game/game_test_env.h"
#include "util/random.h"

namespace {

using game_test::RayMeetsSquare;

class BulletAreaTest : public testing::Test {
protected:
    void SetUp() override {
        game_test::LoadTestResources();
        ResetGameConfig();
        util::SeedRandom(20240607u);
    }
    void TearDown() override { ResetGameConfig(); }
};

TEST_F(BulletAreaTest, AimedBulletsComeFromTheCircleTowardsThePlayersSurroundings) {
    const struct {
        float width, height, speed;
        sf::Vector2f target;
    } cases[] = {
        {760, 520, 14, {380, 260}},
        {760, 520, 14, {0, 0}},
        {760, 520, 14, {760, 520}},
        {300, 900, 3, {150, 10}},
    };
    for (const auto& c : cases) {
        kWidth = c.width;
        kHeight = c.height;
        kBulletSpeed = c.speed;
        const sf::Vector2f middle(c.width / 2, c.height / 2);
        bool offTarget = false;
        for (int i = 0; i < 200; ++i) {
            Bullet bullet;
            AimBullet(bullet, c.target.x, c.target.y);
            const sf::Vector2f p = bullet.GetPosition();
            const sf::Vector2f d = bullet.GetDirection();
            EXPECT_NEAR(std::hypot(p.x - middle.x, p.y - middle.y), 0.8f * c.width, 1e-2f);
            EXPECT_EQ(bullet.GetSprite().getPosition(), p);
            EXPECT_NEAR(std::hypot(d.x, d.y), c.speed, 1e-3f);
            EXPECT_TRUE(RayMeetsSquare(p, d, c.target, c.width / 6))
                << "from " << p.x << "," << p.y << " along " << d.x << "," << d.y;
            // Not every bullet flies at the target itself.
            const sf::Vector2f toTarget = c.target - p;
            const float cross = toTarget.x * d.y - toTarget.y * d.x;
            offTarget = offTarget || std::abs(cross) > 1.0f;
        }
        EXPECT_TRUE(offTarget);
    }
}

TEST_F(BulletAreaTest, BulletAreaFollowsTheWindowAndItsBoundsAreInside) {
    const struct {
        float width, height, low, high;
    } sizes[] = {
        // Half a width to the left and top, one and a half to the right and
        // bottom, as long as that holds every start and aim point.
        {760, 520, -380, 1140},
        {640, 480, -320, 960},
        {1000, 750, -500, 1500},
        {1280, 1000, -640, 1920},
        {2000, 2000, -1000, 3000},
        // Wide: the start circle reaches further up and down.
        {1600, 400, -1080, 2400},
        // Tall: aim points under the window reach further down.
        {300, 900, -150, 950},
    };
    for (const auto& size : sizes) {
        kWidth = size.width;
        kHeight = size.height;
        EXPECT_EQ(BulletAreaMin(), size.low) << size.width << "x" << size.height;
        EXPECT_EQ(BulletAreaMax(), size.high) << size.width << "x" << size.height;
        const float lo = size.low;
        const float hi = size.high;
        const struct {
            float x, y;
            bool outside;
        } cases[] = {
            {0, 0, false},
            {lo, lo, false},
            {hi, hi, false},
            {lo, hi, false},
            {lo - 0.5f, 0, true},
            {hi + 0.5f, 0, true},
            {0, lo - 0.5f, true},
            {0, hi + 0.5f, true},
            {hi + 400, hi + 400, true},
            {size.width / 2, hi + 1, true},
        };
        for (const auto& c : cases) {
            Entity entity;
            entity.SetPosition(sf::Vector2f(c.x, c.y));
            EXPECT_EQ(IsOutsideBulletArea(entity), c.outside)
                << size.width << "x" << size.height << " at " << c.x << "," << c.y;
        }
    }
}

// At every size a bullet starts inside the area and stays inside until it has
// passed the point it was aimed at, so it crosses the window before it leaves.
TEST_F(BulletAreaTest, BulletsStartInsideTheAreaAndLeaveOnlyPastTheWindow) {
    const sf::Vector2f sizes[] = {{760, 520}, {640, 480},  {1000, 750},   {1280, 1000},
                                  {300, 900}, {1600, 400}, {100.5f, 2000}};
    for (const sf::Vector2f& size : sizes) {
        kWidth = size.x;
        kHeight = size.y;
        const float s = size.x / 6;
        // The window's corners and middle as the player's place.
        const sf::Vector2f targets[] = {{0, 0}, {size.x, 0}, {0, size.y}, size, size / 2.0f};
        for (const sf::Vector2f& target : targets) {
            // Every point up to the farthest possible aim point lies inside.
            for (const sf::Vector2f corner : {sf::Vector2f(-s, -s), sf::Vector2f(s, -s),
                                              sf::Vector2f(-s, s), sf::Vector2f(s, s)}) {
                Entity aim;
                aim.SetPosition(target + corner);
                EXPECT_FALSE(IsOutsideBulletArea(aim)) << size.x << "x" << size.y;
            }
            for (int i = 0; i < 100; ++i) {
                Bullet bullet;
                AimBullet(bullet, target.x, target.y);
                const sf::Vector2f p = bullet.GetPosition();
                EXPECT_FALSE(IsOutsideBulletArea(bullet))
                    << size.x << "x" << size.y << " start " << p.x << "," << p.y;
            }
        }
    }
}

}  // namespace
