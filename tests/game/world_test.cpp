/*
 * Drives World, the game's round, frame by frame through the game_test helpers and checks its
 * three states seen here: 0 on the title, 1 during a round and 2 after a hit. The checks cover the
 * wave schedule of bullets, the timed packets, how bullets are aimed, the square area bullets may
 * occupy, hits, packet pickups, restarts and drawing. The configuration globals kWidth, kHeight,
 * kBaseBulletNumber, kBulletSpeed and kResDir shape what is built and updated, so each test sets
 * the ones it needs first and the fixture resets them around every test. Seeding the random source
 * in SetUp makes schedules and aims repeat.
 */
#include "game/world.h"

#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <SFML/Graphics/RenderTexture.hpp>

#include "game/config.h"
#include "game_test_env.h"
#include "support/assert_capture.h"
#include "support/fake_pads.h"
#include "support/temp_dir.h"
#include "util/random.h"

namespace {

using game_test::Frame;
using game_test::HeldKeys;
using game_test::Tap;

// With every wave's count at or below zero the bullet schedule is empty, so only bullets added by
// AddBulletForTest are in play.
constexpr int kNoBullets = -100;  // every wave has n <= 0

class WorldTest : public testing::Test {
protected:
    // Resources and configuration are reset before any World is built, kResDir points at the test
    // resources, and the random source is seeded so packet times and aims repeat.
    void SetUp() override {
        game_test::LoadTestResources();
        ResetGameConfig();
        kResDir = game_test::ResourceDir().Path().string() + "/";
        InputManager::GetInstance().ResetAll();
        util::SeedRandom(20240607u);
    }
    void TearDown() override {
        ResetGameConfig();
        InputManager::GetInstance().ResetAll();
    }

    // Leaves the title screen with a released Space.
    static void Start(World& world) {
        // Tap gives a press and a release in one frame; the title is left on the release.
        Frame(world, 0.01f, Tap(sf::Keyboard::Space));
        ASSERT_EQ(world.GetState(), 1);
    }

    // Captures the log from the fixture's start, so each test's log begins with the "creating
    // world" of its first World.
    game_test::LogCapture log_;
    HeldKeys noKeys_;
};

TEST_F(WorldTest, ConstructionShowsTheTitleWithBothSchedulesAndStartsTheMusic) {
    AssertCapture capture;
    World world;
    EXPECT_EQ(log_.Lines(), std::vector<std::string>{"creating world"});
    EXPECT_EQ(world.GetState(), 0);
    EXPECT_EQ(world.GetRoundTime(), 0.0f);
    EXPECT_EQ(world.GetDeathTime(), 0.0f);
    EXPECT_EQ(world.GetMaxBullets(), 0);
    EXPECT_EQ(world.GetPacketsCollected(), 0);
    EXPECT_TRUE(world.Bullets().empty());
    EXPECT_TRUE(world.Packets().empty());
    // Both schedules are filled at construction, before any round starts.
    EXPECT_EQ(world.BulletSchedule().size(), 1190u);
    EXPECT_EQ(world.PacketSchedule().size(), 9u);
    EXPECT_EQ(world.GetPlayer().GetState(), 0);
    EXPECT_EQ(world.GetMusic().getStatus(), sf::Music::Playing);
    EXPECT_TRUE(world.GetMusic().getLoop());
    EXPECT_FLOAT_EQ(world.GetMusic().getVolume(), 50.0f);
    EXPECT_TRUE(capture.Empty());
}

// A missing folder, a file that is no music, and a folder or a pipe in the
// music's place (the audio library would never return from opening those).
TEST_F(WorldTest, WithoutMusicTheWorldRunsSilently) {
    TempDir dir;
    std::filesystem::create_directories(dir.Path() / "folder/musics/bg.ogg");
    std::filesystem::create_directories(dir.Path() / "pipe/musics");
    ASSERT_EQ(mkfifo(dir.File("pipe/musics/bg.ogg").c_str(), 0600), 0);
    std::filesystem::create_directories(dir.Path() / "junk/musics");
    dir.Write("junk/musics/bg.ogg", "OggS but no music");
    // The test music cut after its header pages (granule position 0): it
    // opens but holds no sound.
    std::filesystem::create_directories(dir.Path() / "cut/musics");
    const std::string music =
        ReadFile((game_test::ResourceDir().Path() / "musics/bg.ogg").string());
    // Walks the Ogg pages. Each header is 27 bytes with the segment count in byte 26, followed by
    // that many lacing bytes whose sum is the page body. The walk stops at the first page whose
    // granule position, bytes 6 to 13, is not all zero.
    std::size_t cut = 0;
    while (cut + 27 <= music.size() && music.compare(cut, 4, "OggS") == 0 &&
           music.find_first_not_of('\0', cut + 6) >= cut + 14) {
        const std::size_t segments = static_cast<unsigned char>(music[cut + 26]);
        std::size_t body = 0;
        for (std::size_t i = 0; i < segments && cut + 27 + i < music.size(); ++i) {
            body += static_cast<unsigned char>(music[cut + 27 + i]);
        }
        // Example: a page of 2 segments with lacing values 255 and 10 moves cut on by 27 + 2 + 265
        // = 294.
        cut += 27 + segments + body;
    }
    // At least one header page must be found and some of the file must remain past it, or the cut
    // file would be empty or whole.
    ASSERT_GT(cut, 0u);
    ASSERT_LT(cut, music.size());
    dir.Write("cut/musics/bg.ogg", music.substr(0, cut));
    for (const std::string& resDir : {std::string("no/such/folder/"), dir.File("folder/"),
                                      dir.File("pipe/"), dir.File("junk/"), dir.File("cut/")}) {
        SCOPED_TRACE(resDir);
        game_test::LogCapture log;
        kResDir = resDir;
        // Only what the construction prints is captured; the missing music is reported on stderr
        // with the file's path.
        testing::internal::CaptureStderr();
        World world;
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("zarvok: music file " + resDir + "musics/bg.ogg"), std::string::npos)
            << err;
        EXPECT_NE(err.find("playing without music"), std::string::npos) << err;
        EXPECT_EQ(world.GetMusic().getStatus(), sf::Music::Stopped);
        Start(world);
        Frame(world, 0.1f);
        // No log line tells of the music, and starting and playing a frame still work without it.
        EXPECT_EQ(log.Lines(), (std::vector<std::string>{"creating world", "begin playing"}));
    }
}

TEST_F(WorldTest, BulletScheduleHoldsThirtyFiveWaves) {
    // The rows fit this rule: wave i, for even i from 0 to 68, starts at 1.5 i s and releases n =
    // max(0, base + i) bullets 1.5 / n s apart. Base 0 gives 2 + 4 + ... + 68 = 1190, base 5 adds
    // 35 x 5 to make 1365, and base -2 gives 1190 - 70 + 2 = 1122.
    const struct {
        int base;
        std::size_t size;
        std::vector<float> first;
    } cases[] = {
        // Wave 0 is empty; wave 2 (at 3 s) has two, wave 4 (at 6 s) four.
        {0, 1190, {3.0f, 3.75f, 6.0f, 6.375f, 6.75f, 7.125f, 9.0f}},
        {5, 1365, {0.0f, 0.3f, 0.6f, 0.9f, 1.2f, 3.0f, 3.0f + 1.5f / 7}},
        {-2, 1122, {6.0f, 6.75f, 9.0f, 9.375f}},  // waves of n <= 0 add nothing
        {kNoBullets, 0, {}},
    };
    for (const auto& c : cases) {
        kBaseBulletNumber = c.base;
        World world;
        const std::multiset<float>& schedule = world.BulletSchedule();
        EXPECT_EQ(schedule.size(), c.size) << "base " << c.base;
        std::vector<float> first(schedule.begin(), schedule.end());
        // Only the first few times are compared; the ASSERT catches a schedule shorter than the
        // expected list.
        first.resize(std::min(first.size(), c.first.size()));
        ASSERT_EQ(first.size(), c.first.size());
        for (std::size_t i = 0; i < first.size(); ++i) {
            EXPECT_FLOAT_EQ(first[i], c.first[i]) << "base " << c.base << " entry " << i;
        }
        if (!schedule.empty()) {
            // The last wave (i = 68) starts at 102 s and ends before 103.5 s.
            EXPECT_LT(*schedule.rbegin(), 103.5f);
            EXPECT_GE(*schedule.rbegin(), 102.0f);
        }
    }
}

TEST_F(WorldTest, PacketScheduleHasOnePacketNearEachTenSeconds) {
    for (unsigned int seed : {1u, 2u, 3u}) {
        util::SeedRandom(seed);
        World world;
        const std::vector<float> times(world.PacketSchedule().begin(),
                                       world.PacketSchedule().end());
        ASSERT_EQ(times.size(), 9u);
        // Reading times[k - 1] as the k-th packet relies on the schedule coming out in time order.
        for (int k = 1; k <= 9; ++k) {
            EXPECT_GE(times[k - 1], 10.0f * k - 3) << seed;
            EXPECT_LE(times[k - 1], 10.0f * k + 3) << seed;
        }
    }
}

TEST_F(WorldTest, TitleScreenMovesThePlayerButNeitherTimeNorBulletsRun) {
    kBaseBulletNumber = 5;  // the first bullet is due at 0 s
    World world;
    {
        // Right is held for this block only; on the title each 0.1 s frame moves the player once,
        // by 18 px.
        HeldKeys right{sf::Keyboard::Right};
        for (int i = 0; i < 10; ++i) {
            Frame(world, 0.1f);
        }
    }
    EXPECT_EQ(world.GetState(), 0);
    EXPECT_EQ(world.GetRoundTime(), 0.0f);
    EXPECT_TRUE(world.Bullets().empty());
    // The schedule is untouched, so nothing was served on the title screen.
    EXPECT_EQ(world.BulletSchedule().size(), 1365u);
    // One player update per frame on the title screen: 10 x 18 px.
    EXPECT_NEAR(world.GetPlayer().GetPosition().x, 560.0f, 1e-3f);

    // Pressing is not enough, and other keys do nothing.
    Frame(world, 0.1f, {game_test::KeyEvent(sf::Event::KeyPressed, sf::Keyboard::Space)});
    // Escape, tapped between the Space press and its release, changes nothing, and the release two
    // frames after the press still starts the round.
    Frame(world, 0.1f, Tap(sf::Keyboard::Escape));
    EXPECT_EQ(world.GetState(), 0);
    Frame(world, 0.1f, {game_test::KeyEvent(sf::Event::KeyReleased, sf::Keyboard::Space)});
    EXPECT_EQ(world.GetState(), 1);
    EXPECT_EQ(world.GetRoundTime(), 0.0f);  // the starting frame does not count
    EXPECT_EQ(log_.Count("begin playing"), 1);
}

TEST_F(WorldTest, ReturnStartsTheRoundToo) {
    World world;
    Frame(world, 0.1f, Tap(sf::Keyboard::Enter));
    EXPECT_EQ(world.GetState(), 1);
    EXPECT_EQ(log_.Count("begin playing"), 1);
}

TEST_F(WorldTest, APadsFirstOrStartButtonStartsTheRoundAndItsStickMovesThePlayer) {
    FakePads pads;
    PadsInUse inUse(pads);
    InputManager::GetInstance().OnEvent([] {
        sf::Event focus{};
        focus.type = sf::Event::GainedFocus;
        return focus;
    }());
    pads.Connect(0);
    // SFML axes run from -100 to 100, so this is the stick pushed fully left.
    pads.Set(0, sf::Joystick::X, -100);
    World world;
    Frame(world, 0.1f,
          {PadButtonEvent(sf::Event::JoystickButtonPressed, 0, 1),
           PadButtonEvent(sf::Event::JoystickButtonReleased, 0, 1)});
    EXPECT_EQ(world.GetState(), 0);
    // Button 1 left the title as it was, and the stick moved the player one title step left: 380 -
    // 18 = 362.
    EXPECT_NEAR(world.GetPlayer().GetPosition().x, 362.0f, 1e-3f);
    Frame(world, 0.1f, {PadButtonEvent(sf::Event::JoystickButtonPressed, 0, 7)});
    EXPECT_EQ(world.GetState(), 0);
    // Button 7 starts the round on its release, as Space does.
    Frame(world, 0.1f, {PadButtonEvent(sf::Event::JoystickButtonReleased, 0, 7)});
    EXPECT_EQ(world.GetState(), 1);
    EXPECT_EQ(log_.Count("begin playing"), 1);
}

TEST_F(WorldTest, DuringARoundThePlayerMovesTwicePerFrame) {
    World world;
    Start(world);
    HeldKeys up{sf::Keyboard::Up};
    Frame(world, 0.1f);
    // From the middle, 260, two steps of 18 px up in one 0.1 s frame.
    EXPECT_NEAR(world.GetPlayer().GetPosition().y, 260.0f - 36.0f, 1e-3f);
}

TEST_F(WorldTest, BulletsLeaveOnScheduleFromTheRoundsSecondFrame) {
    kBaseBulletNumber = 5;
    World world;
    Start(world);
    Frame(world, 0.1f);  // round time 0: the bullet due at 0 waits
    EXPECT_TRUE(world.Bullets().empty());
    EXPECT_FLOAT_EQ(world.GetRoundTime(), 0.1f);
    Frame(world, 0.1f);
    // Release uses the round time before this frame adds its own: at 0.1 the bullet due at 0
    // leaves, and the round time reaches 0.2.
    EXPECT_EQ(world.Bullets().size(), 1u);
    EXPECT_EQ(world.BulletSchedule().size(), 1364u);
    // A long frame: everything due is served in the next frame at once.
    Frame(world, 0.95f);
    // The time checked in the long frame was 0.2, before the 0.3 bullet, so nothing left; the
    // round time is now 1.15.
    EXPECT_EQ(world.Bullets().size(), 1u);
    Frame(world, 0.01f);  // round time 1.15: 0.3, 0.6 and 0.9 are due
    EXPECT_EQ(world.Bullets().size(), 4u);
    EXPECT_EQ(world.GetMaxBullets(), 4);
}

// True when the ray from `start` along `direction` meets the square of half
// side `half` about `centre`.
bool RayMeetsSquare(sf::Vector2f start, sf::Vector2f direction, sf::Vector2f centre, float half) {
    // Slab test: on each axis the ray's parameter range inside the square, widened by 0.01 px for
    // rounding, is intersected with the other axis's range. enter starts at 0, so only the forward
    // half of the line counts.
    float enter = 0.0f;
    float leave = std::numeric_limits<float>::infinity();
    const float starts[] = {start.x, start.y};
    const float steps[] = {direction.x, direction.y};
    const float middles[] = {centre.x, centre.y};
    for (int axis = 0; axis < 2; ++axis) {
        const float low = middles[axis] - half - 1e-2f;
        const float high = middles[axis] + half + 1e-2f;
        // A ray parallel to this axis meets the square only if its start lies inside this slab.
        if (steps[axis] == 0.0f) {
            if (starts[axis] < low || starts[axis] > high) {
                return false;
            }
            continue;
        }
        float t1 = (low - starts[axis]) / steps[axis];
        float t2 = (high - starts[axis]) / steps[axis];
        // A negative step meets the far side first; the swap keeps t1 as the entering parameter.
        if (t1 > t2) {
            std::swap(t1, t2);
        }
        enter = std::max(enter, t1);
        leave = std::min(leave, t2);
    }
    // Example: a start of (0, 0), a direction of (1, 0) and a square of half side 2 about (10, 0):
    // x allows t from 7.99 to 12.01, y allows any t, so they meet.
    return enter <= leave;
}

TEST_F(WorldTest, AimedBulletsComeFromTheCircleTowardsThePlayersSurroundings) {
    const struct {
        float width, height, speed;
        sf::Vector2f target;
    } cases[] = {
        {760, 520, 14, {380, 260}},
        {760, 520, 14, {0, 0}},
        {760, 520, 14, {760, 520}},
        {300, 900, 3, {150, 10}},
    };
    // Each row sets the field and the bullet speed; 200 bullets per row cover the random spread.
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
            // Bullets start on a circle of radius 0.8 x width about the field's middle, 608 px for
            // 760 wide, with a direction whose length is the bullet speed.
            EXPECT_NEAR(std::hypot(p.x - middle.x, p.y - middle.y), 0.8f * c.width, 1e-2f);
            EXPECT_EQ(bullet.GetSprite().getPosition(), p);
            EXPECT_NEAR(std::hypot(d.x, d.y), c.speed, 1e-3f);
            // The flight line passes within width / 6 of the target, 126.7 px for 760 wide.
            EXPECT_TRUE(RayMeetsSquare(p, d, c.target, c.width / 6))
                << "from " << p.x << "," << p.y << " along " << d.x << "," << d.y;
            // Not every bullet flies at the target itself.
            const sf::Vector2f toTarget = c.target - p;
            // The cross product is the target's distance from the flight line times the speed, so
            // a value above 1 means the bullet misses the exact point.
            const float cross = toTarget.x * d.y - toTarget.y * d.x;
            offTarget = offTarget || std::abs(cross) > 1.0f;
        }
        EXPECT_TRUE(offTarget);
    }
}

TEST_F(WorldTest, ReleasedBulletsAreAimedWhereThePlayerWasAndDoNotFollow) {
    kBaseBulletNumber = 5;
    World world;
    Start(world);
    Frame(world, 0.1f);
    Frame(world, 0.1f);
    ASSERT_EQ(world.Bullets().size(), 1u);
    const sf::Vector2f target = world.GetPlayer().GetPosition();
    const Bullet& bullet = world.Bullets()[0];
    // The direction is fixed at release; moving the player afterwards must leave it unchanged.
    const sf::Vector2f direction = bullet.GetDirection();
    EXPECT_TRUE(RayMeetsSquare(bullet.GetPosition(), direction, target, kWidth / 6));
    HeldKeys left{sf::Keyboard::Left};
    Frame(world, 0.01f);
    EXPECT_EQ(world.Bullets()[0].GetDirection(), direction);
}

TEST_F(WorldTest, BulletAreaFollowsTheWindowAndItsBoundsAreInside) {
    // The area is one square with the same bounds on both axes. The rows fit low = the least of
    // -width / 2 and the start circle's lowest point, and high = the greatest of 1.5 x width, the
    // circle's highest point and height + width / 6. Example: at 1600 x 400 the circle of 1280 px
    // about y = 200 reaches -1080.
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
        // Points on the bounds count as inside; half a pixel past any side is outside.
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
TEST_F(WorldTest, BulletsStartInsideTheAreaAndLeaveOnlyPastTheWindow) {
    const sf::Vector2f sizes[] = {{760, 520}, {640, 480},  {1000, 750},   {1280, 1000},
                                  {300, 900}, {1600, 400}, {100.5f, 2000}};
    for (const sf::Vector2f& size : sizes) {
        kWidth = size.x;
        kHeight = size.y;
        // s is width / 6, the half side of the square that bullets are aimed into.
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
            // The aims are random, so each target gets 100 tries.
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

TEST_F(WorldTest, BulletsPastTheAreaGoInTheUpdateThatMovesThem) {
    kBaseBulletNumber = kNoBullets;
    kBulletSpeed = 1;  // a direction of (40, 0) moves 40 px in a second
    World world;
    Start(world);
    // In the 760 x 520 field the area runs from -380 to 1140 with the bounds included. One 1 s
    // frame moves each bullet by its direction, so 1100 + 40 = 1140 stays and 1100.5 + 40 = 1140.5
    // goes.
    const struct {
        sf::Vector2f start, direction;
        bool stays;
    } cases[] = {
        {{1100, 100}, {40, 0}, true},  {{1100.5f, 100}, {40, 0}, false},
        {{-340, 100}, {-40, 0}, true}, {{-340.5f, 100}, {-40, 0}, false},
        {{100, 1100}, {0, 40}, true},  {{100, 1100.5f}, {0, 40}, false},
        {{100, -340}, {0, -40}, true}, {{100, -340.5f}, {0, -40}, false},
        {{-400, 100}, {40, 0}, true},  // comes back into the area before the test
    };
    for (const auto& c : cases) {
        world.AddBulletForTest(c.start, c.direction);
    }
    Frame(world, 1.0f);
    std::vector<sf::Vector2f> left;
    for (const Bullet& bullet : world.Bullets()) {
        left.push_back(bullet.GetPosition());
    }
    for (const auto& c : cases) {
        const sf::Vector2f end = c.start + c.direction;
        const bool found = std::find(left.begin(), left.end(), end) != left.end();
        EXPECT_EQ(found, c.stays) << end.x << "," << end.y;
    }
    // Nine were added and five remain; the maximum is 5, so it is taken after the removal.
    EXPECT_EQ(world.Bullets().size(), 5u);
    EXPECT_EQ(world.GetMaxBullets(), 5);
}

TEST_F(WorldTest, HitsAtLessThanNineteenPixels) {
    kBaseBulletNumber = kNoBullets;
    // A hit needs a distance below 19 px: (13, 13) is 18.38 away and hits, while (13.5, 13.5) is
    // 19.09 away and misses.
    const struct {
        sf::Vector2f offset;
        bool hit;
    } cases[] = {
        {{18.9f, 0}, true}, {{19, 0}, false}, {{0, -18.9f}, true},
        {{0, 19}, false},   {{13, 13}, true}, {{13.5f, 13.5f}, false},
    };
    for (const auto& c : cases) {
        World world;
        Start(world);
        // Half a second of play with no bullets, so the hit frame starts at round time 0.5, which
        // becomes the death time.
        Frame(world, 0.5f);
        const sf::Vector2f p = world.GetPlayer().GetPosition();
        world.AddBulletForTest(p + c.offset, sf::Vector2f(0, 0));
        const int diedBefore = log_.Count("player died");
        Frame(world, 0.25f);
        EXPECT_EQ(world.GetState(), c.hit ? 2 : 1) << c.offset.x << "," << c.offset.y;
        EXPECT_EQ(log_.Count("player died") - diedBefore, c.hit ? 1 : 0);
        EXPECT_FLOAT_EQ(world.GetDeathTime(), c.hit ? 0.5f : 0.0f);
        // The round time still advances through the hit frame, to 0.75.
        EXPECT_FLOAT_EQ(world.GetRoundTime(), 0.75f);
        EXPECT_EQ(world.GetPlayer().GetState(), c.hit ? 1 : 0);
    }
}

TEST_F(WorldTest, EveryBulletOnThePlayerCountsAndStaysInPlay) {
    kBaseBulletNumber = kNoBullets;
    World world;
    Start(world);
    Frame(world, 0.1f);
    const sf::Vector2f p = world.GetPlayer().GetPosition();
    world.AddBulletForTest(p + sf::Vector2f(5, 0), sf::Vector2f(0, 0));
    world.AddBulletForTest(p + sf::Vector2f(0, -5), sf::Vector2f(0, 0));
    world.AddBulletForTest(p + sf::Vector2f(100, 0), sf::Vector2f(0, 0));
    // Two bullets touch the player in one frame; each one counts with its own log line and
    // explosion, and all three bullets stay.
    Frame(world, 0.1f);
    EXPECT_EQ(world.GetState(), 2);
    EXPECT_EQ(log_.Count("player died"), 2);
    EXPECT_EQ(game_test::LastSounds(2), (std::vector<std::string>{"explosion", "explosion"}));
    EXPECT_EQ(world.Bullets().size(), 3u);
    EXPECT_EQ(world.GetMaxBullets(), 3);  // counted in the frame of the hit
}

TEST_F(WorldTest, AfterAHitTheWorldRunsOnWithoutCollisions) {
    kBaseBulletNumber = 5;
    World world;
    Start(world);
    Frame(world, 0.1f);
    const sf::Vector2f p = world.GetPlayer().GetPosition();
    // A bullet placed on the player hits in the next frame.
    world.AddBulletForTest(p, sf::Vector2f(0, 0));
    Frame(world, 0.1f);
    ASSERT_EQ(world.GetState(), 2);
    const int maxBullets = world.GetMaxBullets();
    const float deathTime = world.GetDeathTime();
    // Bullets keep coming behind the fail screen, the time keeps counting,
    // the explosion plays out (two player updates per frame) and nothing
    // further is counted.
    for (int i = 0; i < 200; ++i) {
        Frame(world, 0.01f);
    }
    EXPECT_EQ(world.GetState(), 2);
    EXPECT_GT(world.Bullets().size(), 2u);
    EXPECT_EQ(world.GetMaxBullets(), maxBullets);
    EXPECT_EQ(world.GetDeathTime(), deathTime);
    // The round time keeps counting: 0.2 before, plus 200 x 0.01, makes 2.2.
    EXPECT_NEAR(world.GetRoundTime(), 2.2f, 1e-3f);
    EXPECT_EQ(log_.Count("player died"), 1);
    EXPECT_EQ(world.GetPlayer().GetState(), 2);  // 400 calls > 256
}

TEST_F(WorldTest, RestartEmptiesEverythingAndRefillsOneRound) {
    for (sf::Keyboard::Key key : {sf::Keyboard::Return, sf::Keyboard::Space}) {
        kBaseBulletNumber = 5;
        World world;
        Start(world);
        HeldKeys up{sf::Keyboard::Up};
        // Play a while: bullets and packets in play, a packet collected.
        for (int i = 0; i < 30; ++i) {
            Frame(world, 0.5f);
            if (world.GetState() == 2) {
                break;
            }
        }
        // A bullet on the player makes sure the round ends in a hit, even if the loop above got
        // through without one.
        world.AddBulletForTest(world.GetPlayer().GetPosition(), sf::Vector2f(0, 0));
        Frame(world, 0.5f);
        ASSERT_EQ(world.GetState(), 2);
        ASSERT_GT(world.GetRoundTime(), 0.0f);
        ASSERT_GT(world.GetMaxBullets(), 0);

        Frame(world, 0.5f, Tap(key));
        EXPECT_EQ(world.GetState(), 1);
        EXPECT_EQ(world.GetRoundTime(), 0.0f);
        EXPECT_EQ(world.GetDeathTime(), 0.0f);
        EXPECT_EQ(world.GetMaxBullets(), 0);
        EXPECT_EQ(world.GetPacketsCollected(), 0);
        EXPECT_TRUE(world.Bullets().empty());
        EXPECT_TRUE(world.Packets().empty());
        EXPECT_EQ(world.BulletSchedule().size(), 1365u);
        EXPECT_EQ(world.PacketSchedule().size(), 9u);
        EXPECT_EQ(world.GetPlayer().GetState(), 0);
        // The player's animation is back in the middle of the 760 x 520 field.
        EXPECT_EQ(world.GetPlayer().GetAnimation().getPosition(), sf::Vector2f(380, 260));
        EXPECT_EQ(log_.Count("begin playing"), 2 * (key == sf::Keyboard::Return ? 1 : 2));
        // The next frame starts the new round as the first did.
        Frame(world, 0.1f);
        EXPECT_TRUE(world.Bullets().empty());
        Frame(world, 0.1f);
        EXPECT_EQ(world.Bullets().size(), 1u);
    }
}

TEST_F(WorldTest, ReleasingSpaceInTheFrameOfTheHitRestartsAtOnce) {
    kBaseBulletNumber = kNoBullets;
    World world;
    Start(world);
    Frame(world, 0.1f);
    world.AddBulletForTest(world.GetPlayer().GetPosition(), sf::Vector2f(0, 0));
    // The hit and the Space release fall in the same frame, and the log shows the death followed
    // at once by a new start.
    Frame(world, 0.1f, Tap(sf::Keyboard::Space));
    EXPECT_EQ(world.GetState(), 1);
    EXPECT_EQ(world.GetPlayer().GetState(), 0);
    EXPECT_TRUE(world.Bullets().empty());
    EXPECT_EQ(log_.Lines(), (std::vector<std::string>{"creating world", "begin playing",
                                                      "player died", "begin playing"}));
}

TEST_F(WorldTest, PacketReleasedUnderThePlayerIsCollectedInItsFirstFrame) {
    // In a 20 x 20 field every packet appears at (10, 10), where the player is.
    kWidth = 20;
    kHeight = 20;
    kBaseBulletNumber = kNoBullets;
    World world;
    // The first packet time is read before the round starts; it must be past 7 s, the earliest
    // that a packet within 3 s of 10 s allows.
    const float firstPacket = *world.PacketSchedule().begin();
    Start(world);
    int collected = 0;
    while (!world.PacketSchedule().empty()) {
        const std::size_t due = world.PacketSchedule().size();
        // Quarter-second frames; when the schedule shrinks a packet was released, and it must be
        // collected in that same frame, which leaves Packets() empty.
        Frame(world, 0.25f);
        EXPECT_TRUE(world.Packets().empty()) << world.GetRoundTime();
        if (world.PacketSchedule().size() < due) {
            ++collected;
            EXPECT_EQ(game_test::LastSounds(2),
                      (std::vector<std::string>{"new_packet", "got_packet"}));
        }
    }
    EXPECT_GT(firstPacket, 7.0f);
    EXPECT_EQ(collected, 9);
    EXPECT_EQ(world.GetPacketsCollected(), 9);
    EXPECT_EQ(log_.Count("player got a packet"), 9);
}

TEST_F(WorldTest, PacketsAppearInsideTheFieldAndWaitToBeCollected) {
    kBaseBulletNumber = kNoBullets;
    World world;
    Start(world);
    // With no bullets the round cannot end in a hit, so this runs until every packet is released.
    while (!world.PacketSchedule().empty()) {
        Frame(world, 0.5f);
    }
    EXPECT_EQ(world.Packets().size() + world.GetPacketsCollected(), 9u);
    for (const Packet& packet : world.Packets()) {
        const sf::Vector2f p = packet.GetPosition();
        // Packets lie at least 10 px inside each edge of the 760 x 520 field.
        EXPECT_TRUE(p.x >= 10 && p.x <= 750 && p.y >= 10 && p.y <= 510) << p.x << "," << p.y;
        EXPECT_EQ(packet.GetSprite().getPosition(), p);
    }
}

TEST_F(WorldTest, PacketsCountTowardsTheRoundOnlyWhenTouched) {
    kBaseBulletNumber = kNoBullets;
    World world;
    Start(world);
    // Half-second frames until the first packet appears.
    while (world.Packets().empty() && !world.PacketSchedule().empty()) {
        Frame(world, 0.5f);
    }
    ASSERT_FALSE(world.Packets().empty());
    // Walk to the packet.
    const sf::Vector2f target = world.Packets()[0].GetPosition();
    HeldKeys keys;
    // Steers with WASD, letting go of an axis once it is within 2 px of the packet, for at most
    // 500 frames of 0.01 s.
    for (int i = 0; i < 500 && world.GetPacketsCollected() == 0; ++i) {
        const sf::Vector2f p = world.GetPlayer().GetPosition();
        using K = sf::Keyboard;
        const float dx = target.x - p.x;
        const float dy = target.y - p.y;
        keys.Set({std::abs(dx) < 2 ? K::Unknown : (dx > 0 ? K::D : K::A),
                  std::abs(dy) < 2 ? K::Unknown : (dy > 0 ? K::S : K::W)});
        Frame(world, 0.01f);
    }
    EXPECT_EQ(world.GetPacketsCollected(), 1);
    EXPECT_EQ(log_.Count("player got a packet"), 1);
    EXPECT_EQ(game_test::LastSounds(1), std::vector<std::string>{"got_packet"});
}

// Renders the world on a black target of the window's size.
sf::Image Render(World& world) {
    sf::RenderTexture target;
    EXPECT_TRUE(target.create(760, 520));
    target.clear(sf::Color::Black);
    world.Draw(target);
    target.display();
    return target.getTexture().copyToImage();
}

TEST_F(WorldTest, DrawsTheTitleOnlyOnTheTitleScreenThenTheEntities) {
    kBaseBulletNumber = kNoBullets;
    World world;
    Frame(world, 0.01f);
    const sf::Color title = game_test::ImageColor("start");
    const sf::Color player = game_test::ImageColor("players");
    sf::Image shot = Render(world);
    // On the title screen (380, 442) lies in the title picture, and (380, 260) is the player in
    // the middle.
    EXPECT_EQ(shot.getPixel(380, 442), title);
    EXPECT_EQ(shot.getPixel(380, 260), player);

    Start(world);
    world.AddBulletForTest(sf::Vector2f(100, 100), sf::Vector2f(0, 0));
    Frame(world, 0.01f);
    shot = Render(world);
    // Once the round runs the title is gone, and the bullet placed at (100, 100) is drawn there.
    EXPECT_EQ(shot.getPixel(380, 442), sf::Color::Black);
    EXPECT_EQ(shot.getPixel(100, 100), game_test::ImageColor("bullet"));
    EXPECT_EQ(shot.getPixel(380, 260), player);

    // The explosion shows where the player was hit (away from the middle,
    // where the fail screen covers it).
    {
        HeldKeys left{sf::Keyboard::A};
        Frame(world, 0.3f);  // two steps of 54 px
    }
    const sf::Vector2f hit = world.GetPlayer().GetPosition();
    // 380 - 2 x 54 = 272; each step is 0.3 s x 180 px/s, the same speed that gives the 18 px title
    // steps in 0.1 s frames.
    ASSERT_NEAR(hit.x, 272.0f, 1e-3f);
    world.AddBulletForTest(hit, sf::Vector2f(0, 0));
    Frame(world, 0.01f);
    ASSERT_EQ(world.GetState(), 2);
    shot = Render(world);
    EXPECT_EQ(shot.getPixel(272, 260), game_test::ImageColor("explosion"));
}

}  // namespace
