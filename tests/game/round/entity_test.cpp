/*
 * Tests the round's entities by what they do: the circle overlap check, a bullet's start, motion
 * and sprite posing, the packets' shared breathing scale, and the player's steering, clamping,
 * explosion and reset. The fixture loads test resources and resets the game config before and
 * after each test, so a test may change kWidth, kBulletSpeed or kPlayerSpeed without the change
 * reaching the next one. The player is driven only through Step, which takes steering from held
 * keys, faked by HeldKeys, or from fake pads, then updates. Drawing checks render onto an
 * off-screen 760x520 target and read one pixel back.
 */
#include <cmath>
#include <vector>

#include <gtest/gtest.h>
#include <SFML/Graphics/RenderTexture.hpp>

#include "game/game_test_env.h"
#include "game/round/bullet.h"
#include "game/round/entity.h"
#include "game/round/packet.h"
#include "game/round/player.h"
#include "game/settings/config.h"
#include "support/assert_capture.h"
#include "support/fake_pads.h"

namespace {

using game_test::HeldKeys;

// One update of the player steered by the keys held now, as a step of the
// round steers it.
void Step(Player& player, float dt) {
    // Steer comes before Update so that the update moves the player by the keys held at this step.
    player.Steer(ReadSteering(false));
    player.Update(dt);
}

class EntityTest : public testing::Test {
protected:
    void SetUp() override {
        game_test::LoadTestResources();
        ResetGameConfig();
    }
    void TearDown() override { ResetGameConfig(); }
};

// Overlap is strict: circles whose distance equals the sum of their radii do not overlap. For
// (3,4) against (0,0) the distance is 5; radii 1 and 4 sum to 5, so false, while 1.1 and 4 sum to
// 5.1, so true. Two points at one place give 0 < 0, false; a circle inside another gives 0 < 4,
// true.
TEST(CirclesOverlap, TouchingIsNotOverlapping) {
    const struct {
        float x1, y1, r1, x2, y2, r2;
        bool overlap;
    } cases[] = {
        {0, 0, 9.5f, 19, 0, 9.5f, false},    {0, 0, 9.5f, 18.9f, 0, 9.5f, true},
        {0, 0, 9.5f, 0, -18.9f, 9.5f, true}, {3, 4, 1, 0, 0, 4, false},  // 5 apart, radii 5
        {3, 4, 1.1f, 0, 0, 4, true},         {5, 5, 0, 5, 5, 0, false},  // points never overlap
        {-10, 2, 3, -10, 2, 1, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CirclesOverlap(c.x1, c.y1, c.r1, c.x2, c.y2, c.r2), c.overlap)
            << c.x1 << "," << c.y1 << " r" << c.r1 << " / " << c.x2 << "," << c.y2 << " r" << c.r2;
    }
}

// The sprite starts at the window's middle, (400,300) here, while the bullet's own position stays
// (0,0) until SetPosition. The origin at the texture's centre makes the sprite turn about its
// middle.
TEST_F(EntityTest, BulletStartsInTheMiddleAtSeventyPercentWithTheSpeedOfItsMaking) {
    kWidth = 800;
    kHeight = 600;
    kBulletSpeed = 9;
    Bullet bullet;
    kBulletSpeed = 20;  // read once, at construction
    EXPECT_EQ(bullet.GetPosition(), sf::Vector2f(0, 0));
    EXPECT_EQ(bullet.GetSprite().getPosition(), sf::Vector2f(400, 300));
    EXPECT_EQ(bullet.GetSprite().getScale(), sf::Vector2f(0.7f, 0.7f));
    const sf::IntRect rect = bullet.GetSprite().getTextureRect();
    EXPECT_EQ(bullet.GetSprite().getOrigin(), sf::Vector2f(rect.width / 2.0f, rect.height / 2.0f));
    EXPECT_FLOAT_EQ(bullet.GetSpeed(), 9.0f);
    EXPECT_EQ(bullet.GetDirection(), sf::Vector2f(0, 0));

    bullet.SetPosition(sf::Vector2f(5, 6));
    EXPECT_EQ(bullet.GetPosition(), sf::Vector2f(5, 6));
    EXPECT_EQ(bullet.GetSprite().getPosition(), sf::Vector2f(5, 6));
}

// Distance per second is the direction's length times the bullet's speed: 14 × 14 = 196 px/s, so
// 98 px in 0.5 s, split 0.6 and 0.8 along x and y as in a 3-4-5 triangle.
TEST_F(EntityTest, BulletCoversTheSquareOfTheSpeedFactorPerSecond) {
    Bullet bullet;  // speed factor 14
    bullet.SetPosition(sf::Vector2f(100, 100));
    // (3, 4) scaled to length 14.
    bullet.SetDirection(3.0f * 14 / 5, 4.0f * 14 / 5);
    bullet.Update(0.5f);
    const sf::Vector2f p = bullet.GetPosition();
    EXPECT_NEAR(std::hypot(p.x - 100, p.y - 100), 98.0f, 1e-3f);  // 196 px/s
    EXPECT_NEAR(p.x, 100 + 98 * 0.6f, 1e-3f);
    EXPECT_NEAR(p.y, 100 + 98 * 0.8f, 1e-3f);
    EXPECT_EQ(bullet.GetSprite().getPosition(), p);
}

// A bullet keeps its turn and place as numbers, not in a sprite: they must
// stay exactly what turning and moving a sprite frame by frame gives, over
// many turns round, and posing one sprite for bullet after bullet must give
// each bullet's own sprite.
TEST_F(EntityTest, BulletTurnsAndMovesExactlyAsASpriteWould) {
    Bullet bullet;
    bullet.SetPosition(sf::Vector2f(-300.25f, 700.5f));
    bullet.SetDirection(9.81f, -4.4f);
    sf::Sprite reference = bullet.GetSprite();
    const float speed = bullet.GetSpeed();
    std::vector<Bullet> others;
    // Each update turns by 1.2 degrees whatever dt is, so 1000 updates come to 1200 degrees, past
    // three full turns. dt runs from 0 to 0.036 through i % 37, so zero-length steps are included.
    // The asserts demand exact equality, so the bullet's numbers must build up exactly as
    // sf::Sprite's rotate and move build them.
    for (int i = 0; i < 1000; ++i) {  // over three turns round
        const float dt = 0.001f * static_cast<float>(i % 37);
        bullet.Update(dt);
        reference.rotate(1.2f);
        reference.move(9.81f * dt * speed, -4.4f * dt * speed);
        ASSERT_EQ(bullet.GetSprite().getRotation(), reference.getRotation()) << "update " << i;
        ASSERT_EQ(bullet.GetSprite().getPosition(), reference.getPosition()) << "update " << i;
        ASSERT_EQ(bullet.GetPosition(), reference.getPosition()) << "update " << i;
        // Ten copies at various turns, then a fresh bullet, are all posed into one reused sprite,
        // so PoseSprite must set every compared field and leave nothing of the bullet posed
        // before.
        if (i % 100 == 0) {
            others.push_back(bullet);
        }
    }
    others.emplace_back();  // a new bullet, not yet turned or placed
    sf::Sprite posed;
    for (const Bullet& other : others) {
        other.PoseSprite(posed);
        const sf::Sprite own = other.GetSprite();
        EXPECT_EQ(posed.getTexture(), own.getTexture());
        EXPECT_EQ(posed.getTextureRect(), own.getTextureRect());
        EXPECT_EQ(posed.getOrigin(), own.getOrigin());
        EXPECT_EQ(posed.getScale(), own.getScale());
        EXPECT_EQ(posed.getRotation(), own.getRotation());
        EXPECT_EQ(posed.getPosition(), own.getPosition());
    }
}

// Rotation is counted per call, not per second: three calls turn a bullet by 3 × 1.2 = 3.6 degrees
// and a packet by 3 × −0.2, which wraps to 359.4.
TEST_F(EntityTest, SpritesTurnPerCallWhateverTheFrameTime) {
    Bullet bullet;
    Packet packet;
    for (float dt : {0.0f, 1.0f, 0.016f}) {
        bullet.Update(dt);
        packet.Update(dt);
    }
    EXPECT_NEAR(bullet.GetSprite().getRotation(), 3.6f, 1e-4f);
    EXPECT_NEAR(packet.GetSprite().getRotation(), 360.0f - 0.6f, 1e-4f);
    // A packet never moves.
    EXPECT_EQ(packet.GetPosition(), sf::Vector2f(0, 0));
}

// The packet sits at (380,260), the middle of the 760x520 window, and its first update snaps its
// scale from 1 to 0.8 when the pulse is growing or to 0.7 when it is shrinking, then flips the
// pulse.
TEST_F(EntityTest, PacketStartsAtFullSizeAndSnapsToTheBoundTheSharedPulseHeadsFor) {
    Packet packet;
    EXPECT_EQ(packet.GetSprite().getScale(), sf::Vector2f(1, 1));
    EXPECT_EQ(packet.GetSprite().getPosition(), sf::Vector2f(380, 260));
    const float pulse = Packet::GetPulse();
    ASSERT_TRUE(pulse == 1.0f || pulse == -1.0f);
    packet.Update(0.1f);
    EXPECT_FLOAT_EQ(packet.GetSprite().getScale().x, pulse > 0 ? 0.8f : 0.7f);
    EXPECT_FLOAT_EQ(packet.GetSprite().getScale().y, pulse > 0 ? 0.8f : 0.7f);
    EXPECT_EQ(Packet::GetPulse(), -pulse);
}

TEST_F(EntityTest, PacketsBreatheTogetherAndAnyLeavingTheBandTurnsAllBack) {
    Packet first;
    // Bring the first packet to 0.8 with the pulse shrinking.
    for (int i = 0; i < 2000 && !(Packet::GetPulse() < 0 && first.GetSprite().getScale().x == 0.8f);
         ++i) {
        first.Update(0);
    }
    ASSERT_FLOAT_EQ(first.GetSprite().getScale().x, 0.8f);
    ASSERT_EQ(Packet::GetPulse(), -1.0f);

    // It shrinks by 0.03 % per call until below 0.7 ...
    int calls = 0;
    while (first.GetSprite().getScale().x >= 0.7f) {
        const float before = first.GetSprite().getScale().x;
        first.Update(0);
        ++calls;
        ASSERT_NEAR(first.GetSprite().getScale().x, before * 0.9997f, 1e-6f);
        ASSERT_EQ(Packet::GetPulse(), -1.0f);
        ASSERT_LT(calls, 1000);
    }
    // 0.8 × 0.9997^445 is about 0.70002, still in the band, while 0.8 × 0.9997^446 is about
    // 0.6998, so the loop ends after 446 calls.
    EXPECT_EQ(calls, 446);
    // ... then the next call sets 0.7 and turns the pulse to growing.
    first.Update(0);
    EXPECT_FLOAT_EQ(first.GetSprite().getScale().x, 0.7f);
    EXPECT_EQ(Packet::GetPulse(), 1.0f);

    // A second packet grows in the same sense ...
    first.Update(0);
    EXPECT_NEAR(first.GetSprite().getScale().x, 0.7f * 1.0003f, 1e-6f);
    // ... and when it snaps into the band (it starts at 1), it turns the
    // pulse back for the first packet as well.
    Packet second;
    // The pulse is shared by all packets, so the flip one packet's update makes decides every
    // other packet's next update.
    second.Update(0);
    EXPECT_FLOAT_EQ(second.GetSprite().getScale().x, 0.8f);
    EXPECT_EQ(Packet::GetPulse(), -1.0f);
    const float before = first.GetSprite().getScale().x;
    first.Update(0);
    EXPECT_NEAR(first.GetSprite().getScale().x, before * 0.9997f, 1e-6f);
}

// kWidth and kHeight are set before construction, so the sprites start at (150,100); the player's
// own position stays (0,0) until the first step.
TEST_F(EntityTest, PlayerStartsAliveInTheMiddleAndTakesItsPositionAtTheFirstUpdate) {
    kWidth = 300;
    kHeight = 200;
    HeldKeys none;
    Player player;
    EXPECT_EQ(player.GetLife(), Player::Life::Alive);
    EXPECT_EQ(player.GetPosition(), sf::Vector2f(0, 0));
    EXPECT_EQ(player.GetAnimation().getPosition(), sf::Vector2f(150, 100));
    EXPECT_EQ(player.GetExplosion().getPosition(), sf::Vector2f(150, 100));
    EXPECT_EQ(player.GetExplosion().getScale(), sf::Vector2f(1, 1));
    EXPECT_EQ(player.GetExplosion().getColor(), sf::Color::White);
    const sf::IntRect rect = player.GetAnimation().getTextureRect();
    EXPECT_EQ(player.GetAnimation().getOrigin(),
              sf::Vector2f(rect.width / 2.0f, rect.height / 2.0f));
    Step(player, 0.01f);
    EXPECT_EQ(player.GetPosition(), sf::Vector2f(150, 100));
}

// The default speed is 180 px/s, so a step of 0.1 s moves 18 px from the middle (380,260). Each
// axis counts one step at most, and a diagonal is not shortened: Right with Down gives (18,18).
TEST_F(EntityTest, PlayerMovesOneStepPerHeldDirectionWhicheverKeysOfAPairAreHeld) {
    using K = sf::Keyboard;
    const struct {
        std::initializer_list<sf::Keyboard::Key> keys;
        float dx, dy;
    } cases[] = {
        {{}, 0, 0},
        {{K::W}, 0, -18},
        {{K::Up}, 0, -18},
        {{K::W, K::Up}, 0, -18},  // both keys of a pair count once
        {{K::S, K::Down}, 0, 18},
        {{K::A}, -18, 0},
        {{K::Left, K::A}, -18, 0},
        {{K::D}, 18, 0},
        {{K::Right}, 18, 0},
        {{K::W, K::S}, 0, 0},  // opposite directions cancel
        {{K::Up, K::S}, 0, 0},
        {{K::Left, K::Right}, 0, 0},
        {{K::D, K::Down}, 18, 18},  // a diagonal applies both in full
        {{K::Up, K::Left, K::Down}, -18, 0},
        {{K::Space, K::Enter, K::X}, 0, 0},  // other keys do nothing
    };
    for (const auto& c : cases) {
        HeldKeys keys(c.keys);
        Player player;
        Step(player, 0.1f);  // 180 px/s
        const sf::Vector2f p = player.GetPosition();
        EXPECT_NEAR(p.x, 380 + c.dx, 1e-3f) << "case " << (&c - cases);
        EXPECT_NEAR(p.y, 260 + c.dy, 1e-3f) << "case " << (&c - cases);
        EXPECT_EQ(player.GetExplosion().getPosition(), p);
    }
}

// Keys and pad add per axis but stay within one step: D with the stick right gives 18, not 36. The
// tolerance of 0.08 covers the stick's steps of 1/127: 18/127 is about 0.14, so rounding to the
// nearest step is off by about 0.07 at most.
TEST_F(EntityTest, PlayerMovesWithAPadsStickOrHatAndKeysAddToIt) {
    using K = sf::Keyboard;
    using A = sf::Joystick::Axis;
    const struct {
        const char* name;
        std::initializer_list<sf::Keyboard::Key> keys;
        float x, y, povX, povY;
        float dx, dy;
    } cases[] = {
        {"pad at rest", {}, 3, -4, 0, 0, 0, 0},
        {"stick fully right", {}, 100, 0, 0, 0, 18, 0},
        {"stick half way past the dead zone, up", {}, 0, -62.5f, 0, 0, 0, -9},
        {"hat down and left", {}, 0, 0, -100, 100, -18, 18},
        {"a key and the stick the same way: one step", {K::D}, 100, 0, 0, 0, 18, 0},
        {"a key against the stick cancels", {K::A}, 100, 0, 0, 0, 0, 0},
        {"a key and the stick on other axes", {K::Up}, 100, 0, 0, 0, 18, -18},
    };
    FakePads pads;
    PadsInUse inUse(pads);
    sf::Event focus{};
    focus.type = sf::Event::GainedFocus;
    // The input manager is told the window has focus before the pad is connected and read.
    InputManager::GetInstance().OnEvent(focus);
    pads.Connect(0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HeldKeys keys(c.keys);
        pads.Set(0, A::X, c.x);
        pads.Set(0, A::Y, c.y);
        pads.Set(0, A::PovX, c.povX);
        pads.Set(0, A::PovY, c.povY);
        Player player;
        Step(player, 0.1f);  // 180 px/s
        // The stick is read in steps of 1/127 of its travel, as replays keep it.
        EXPECT_NEAR(player.GetPosition().x, 380 + c.dx, 0.08f);
        EXPECT_NEAR(player.GetPosition().y, 260 + c.dy, 0.08f);
    }
}

// 100 px/s for 0.5 s moves 50 px, to 430; then 10 px/s for 0.5 s moves 5 px, to 435, so the speed
// is read at each step and not kept from construction.
TEST_F(EntityTest, PlayerSpeedIsReadAtEachStep) {
    HeldKeys keys{sf::Keyboard::D};
    Player player;
    kPlayerSpeed = 100;
    Step(player, 0.5f);
    EXPECT_FLOAT_EQ(player.GetPosition().x, 430);
    kPlayerSpeed = 10;
    Step(player, 0.5f);
    EXPECT_FLOAT_EQ(player.GetPosition().x, 435);
}

// 100 steps of 18 px come to 1800 px, far past any edge, yet every position stays in the window
// and ends at the corner the keys point to, such as (760,0) for right and up.
TEST_F(EntityTest, PlayersMiddleStaysInsideTheWindowHoweverLongAKeyIsHeld) {
    using K = sf::Keyboard;
    const struct {
        std::initializer_list<sf::Keyboard::Key> keys;
        sf::Vector2f corner;
    } cases[] = {
        {{K::Right, K::Up}, {760, 0}},
        {{K::A, K::S}, {0, 520}},
        {{K::Left, K::W}, {0, 0}},
        {{K::D, K::Down}, {760, 520}},
    };
    for (const auto& c : cases) {
        HeldKeys keys(c.keys);
        Player player;
        for (int i = 0; i < 100; ++i) {
            Step(player, 0.1f);
            const sf::Vector2f p = player.GetPosition();
            ASSERT_TRUE(p.x >= 0 && p.x <= kWidth && p.y >= 0 && p.y <= kHeight)
                << p.x << "," << p.y;
        }
        EXPECT_EQ(player.GetPosition(), c.corner);
    }
}

// Reads the colour drawn at (x, y) by `player` on a black target.
sf::Color DrawnAt(Player& player, unsigned int x, unsigned int y) {
    // A new target is made for each call; a failed create is reported, and the pixel is still
    // read.
    sf::RenderTexture target;
    EXPECT_TRUE(target.create(760, 520));
    target.clear(sf::Color::Black);
    player.Draw(target);
    target.display();
    return target.getTexture().copyToImage().getPixel(x, y);
}

// One step right puts the player at (398,260), the pixel checked. Each of the 255 calls after Die
// lowers the explosion's alpha by one, to 0, and grows its scale by about 1.025 per call. The next
// call makes the player Gone, which draws nothing, so the pixel is black.
TEST_F(EntityTest, ExplosionGrowsAndFadesOverTwoHundredFiftyFiveCallsAndIsGoneOnTheNext) {
    game_test::LogCapture log;
    HeldKeys keys{sf::Keyboard::Right};
    Player player;
    Step(player, 0.1f);
    const sf::Vector2f last = player.GetPosition();
    EXPECT_EQ(DrawnAt(player, 398, 260), game_test::ImageColor("players"));

    player.Die();
    EXPECT_EQ(player.GetLife(), Player::Life::Exploding);
    EXPECT_EQ(log.Count("player died"), 1);
    EXPECT_EQ(game_test::LastSounds(1), std::vector<std::string>{"explosion"});
    // The explosion shows where the player was.
    EXPECT_EQ(player.GetExplosion().getPosition(), last);
    EXPECT_EQ(DrawnAt(player, 398, 260), game_test::ImageColor("explosion"));

    for (int call = 1; call <= 255; ++call) {
        Step(player, 0.1f);
        ASSERT_EQ(player.GetLife(), Player::Life::Exploding) << "call " << call;
        ASSERT_EQ(player.GetExplosion().getColor(), sf::Color(255, 255, 255, 255 - call));
    }
    // The explosion does not move with the keys.
    EXPECT_EQ(player.GetExplosion().getPosition(), last);
    EXPECT_NEAR(player.GetExplosion().getScale().x, std::pow(1.025f, 255), 0.5f);
    Step(player, 0.1f);
    EXPECT_EQ(player.GetLife(), Player::Life::Gone);
    EXPECT_EQ(DrawnAt(player, 398, 260), sf::Color::Black);
    // Gone is final.
    Step(player, 0.1f);
    EXPECT_EQ(player.GetLife(), Player::Life::Gone);
    EXPECT_EQ(player.GetPosition(), last);
}

// Ten steps bring alpha to 245; a second Die keeps that alpha and the explosion's state, though it
// logs the death and plays the sound again.
TEST_F(EntityTest, DyingAgainKeepsTheExplosionWhereItIs) {
    game_test::LogCapture log;
    Player player;
    player.Die();
    for (int i = 0; i < 10; ++i) {
        Step(player, 0.1f);
    }
    player.Die();
    EXPECT_EQ(player.GetLife(), Player::Life::Exploding);
    EXPECT_EQ(player.GetExplosion().getColor().a, 245);
    EXPECT_EQ(log.Count("player died"), 2);
    EXPECT_EQ(game_test::LastSounds(2), (std::vector<std::string>{"explosion", "explosion"}));
}

// Assignment from a new Player brings back life, the sprite at the middle and the explosion's
// white colour.
TEST_F(EntityTest, AssignedPlayerIsAFreshCopy) {
    HeldKeys keys{sf::Keyboard::Up};
    Player player;
    Step(player, 1.0f);
    player.Die();
    player = Player();
    EXPECT_EQ(player.GetLife(), Player::Life::Alive);
    EXPECT_EQ(player.GetAnimation().getPosition(), sf::Vector2f(380, 260));
    EXPECT_EQ(player.GetExplosion().getColor(), sf::Color::White);
}

// SetSteeringKeySource returns the source it replaces. Here only Down counts as held, so one step
// of 18 px moves y from 260 to 278, and passing the old source back returns the test's own.
TEST_F(EntityTest, SteeringKeySourceCanBeReplacedAndRestored) {
    SteeringKeySource held = [](sf::Keyboard::Key key) { return key == sf::Keyboard::Down; };
    SteeringKeySource before = SetSteeringKeySource(held);
    EXPECT_TRUE(static_cast<bool>(before));
    Player player;
    Step(player, 0.1f);
    EXPECT_FLOAT_EQ(player.GetPosition().y, 278);
    // The replaced source comes back as the previous one.
    SteeringKeySource mine = SetSteeringKeySource(std::move(before));
    ASSERT_TRUE(static_cast<bool>(mine));
    EXPECT_TRUE(mine(sf::Keyboard::Down));
}

}  // namespace
