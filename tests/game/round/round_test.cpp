/*
 * Tests Round, the play of one round: building its bullet and packet schedules, waiting before
 * Start, then frames in which scheduled bullets and packets are released, moved, dropped or
 * collected and hits end the round. Each test sets globals such as kBaseBulletNumber,
 * kBulletSpeed, kWidth and kHeight before constructing a Round. Frame advances a round by one
 * frame of the given length. HeldKeys holds keys for the lifetime of the object, and the log and
 * sound helpers show what happened.
 */
#include "game/round/round.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/game_test_env.h"
#include "game/settings/config.h"
#include "util/random.h"

namespace {

using game_test::Frame;
using game_test::HeldKeys;
using game_test::RayMeetsSquare;

// With this base every wave's count is at or below zero, so the schedule is empty and only bullets
// from AddBulletForTest fly.
constexpr int kNoBullets = -100;  // every wave has n <= 0

// A round driven frame by frame as the world drives it once started.
class RoundTest : public game_test::GameTest {
protected:
    game_test::LogCapture log_;
    HeldKeys noKeys_;
};

TEST_F(RoundTest, BulletScheduleHoldsThirtyFiveWaves) {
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
        // Set before construction, because BulletSchedule is read straight after the constructor
        // with nothing in between.
        kBaseBulletNumber = c.base;
        Round round;
        const std::multiset<float>& schedule = round.BulletSchedule();
        // Waves i = 0, 2, ..., 68 start at 1.5 * i s with base + i bullets spread 1.5 / n s apart,
        // so base 0 gives 2 * (0 + ... + 34) = 1190. Base 5 adds 35 * 5 for 1365, and base -2
        // gives 1188 - 2 * 33 = 1122 from waves 4 to 68.
        EXPECT_EQ(schedule.size(), c.size) << "base " << c.base;
        std::vector<float> first(schedule.begin(), schedule.end());
        // Only the prefix is compared; the ASSERT then catches a schedule shorter than the
        // expected prefix.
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

// A round started at a later wave leaves the waves before it out; the
// chosen wave comes where the first would have, the later ones after it.
TEST_F(RoundTest, SkippingWavesStartsTheScheduleAtTheChosenWave) {
    const struct {
        int base;
        int firstWave;
        std::size_t size;
        std::vector<float> first;
    } cases[] = {
        {0, 1, 1190, {3.0f, 3.75f, 6.0f}},          {0, 2, 1190, {0.0f, 0.75f, 3.0f, 3.375f}},
        {0, 20, 848, {0.0f, 1.5f / 38, 3.0f / 38}}, {0, 35, 68, {0.0f, 1.5f / 68}},
        {5, 2, 1360, {0.0f, 1.5f / 7, 3.0f / 7}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("base " + std::to_string(c.base) + ", wave " + std::to_string(c.firstWave));
        kBaseBulletNumber = c.base;
        Round round;
        // SkipWaves(k) keeps the k-th wave on, counting from 1, moved to start at 0. For k = 20
        // that is waves 38 to 68: 1190 - 2 * (0 + ... + 18) = 848 bullets, the first 1.5 / 38 s
        // apart.
        round.SkipWaves(c.firstWave);
        const std::multiset<float>& schedule = round.BulletSchedule();
        EXPECT_EQ(schedule.size(), c.size);
        std::vector<float> first(schedule.begin(), schedule.end());
        first.resize(std::min(first.size(), c.first.size()));
        ASSERT_EQ(first.size(), c.first.size());
        for (std::size_t i = 0; i < first.size(); ++i) {
            EXPECT_FLOAT_EQ(first[i], c.first[i]) << "entry " << i;
        }
    }
    // The same choice gives the same round: nothing but the seed decides it.
    kBaseBulletNumber = 0;
    // The bullet schedule is fixed by the base; the packet times depend on the random seed, so
    // both rounds are seeded alike.
    util::SeedRandom(5u);
    Round one;
    one.SkipWaves(12);
    util::SeedRandom(5u);
    Round two;
    two.SkipWaves(12);
    EXPECT_EQ(one.BulletSchedule(), two.BulletSchedule());
    EXPECT_EQ(one.PacketSchedule(), two.PacketSchedule());
}

TEST_F(RoundTest, PacketScheduleHasOnePacketNearEachTenSeconds) {
    for (unsigned int seed : {1u, 2u, 3u}) {
        util::SeedRandom(seed);
        Round round;
        const std::vector<float> times(round.PacketSchedule().begin(),
                                       round.PacketSchedule().end());
        // Nine packets, the k-th within 3 s of 10k s, for each of three seeds.
        ASSERT_EQ(times.size(), 9u);
        for (int k = 1; k <= 9; ++k) {
            EXPECT_GE(times[k - 1], 10.0f * k - 3) << seed;
            EXPECT_LE(times[k - 1], 10.0f * k + 3) << seed;
        }
    }
}

// Before it starts, a round only lets the player move, one step a frame; the
// clock and the schedules wait. Starting it logs the start and nothing else.
TEST_F(RoundTest, WaitingMovesOnlyThePlayerAndStartingLogsIt) {
    kBaseBulletNumber = 5;  // the first bullet is due at 0 s
    kBulletSpeed = 0.0f;    // released bullets stay on their circle, outside
    Round round;
    {
        // The key is held only within this scope, so the frames after it see no steering.
        HeldKeys right{sf::Keyboard::Right};
        for (int i = 0; i < 10; ++i) {
            round.Wait(0.1f, ReadSteering(false));
        }
    }
    // Each Wait moves one 18 px step: 380 + 10 * 18 = 560.
    EXPECT_NEAR(round.GetPlayer().GetPosition().x, 380.0f + 10 * 18.0f, 1e-3f);
    EXPECT_EQ(round.GetTime(), 0.0f);
    EXPECT_FALSE(round.IsOver());
    EXPECT_EQ(round.BulletsInFlight(), 0);
    // Waiting consumes nothing: base 5 still schedules all 1365 bullets.
    EXPECT_EQ(round.BulletSchedule().size(), 1365u);
    EXPECT_EQ(round.PacketSchedule().size(), 9u);
    EXPECT_TRUE(log_.Lines().empty());
    round.Start();
    EXPECT_EQ(log_.Lines(), std::vector<std::string>{"begin playing"});
    // The counters follow what is in the field.
    for (int i = 0; i < 20; ++i) {
        // Twenty frames of 0.9 s reach 18 s. Bullets at speed zero never reach the player, and by
        // then at least the first packet, due by 13 s, has appeared.
        Frame(round, 0.9f);
    }
    ASSERT_FALSE(round.IsOver());
    EXPECT_EQ(round.BulletsInFlight(), static_cast<int>(round.Bullets().size()));
    EXPECT_GT(round.BulletsInFlight(), 0);
    EXPECT_EQ(round.PacketsOnField(), static_cast<int>(round.Packets().size()));
    EXPECT_GT(round.PacketsOnField(), 0);
}

TEST_F(RoundTest, DuringARoundThePlayerMovesTwicePerFrame) {
    Round round;
    round.Start();
    HeldKeys up{sf::Keyboard::Up};
    Frame(round, 0.1f);
    // One key press gives two 18 px steps in a started round, against one while waiting.
    EXPECT_NEAR(round.GetPlayer().GetPosition().y, 260.0f - 36.0f, 1e-3f);
}

TEST_F(RoundTest, BulletsLeaveOnScheduleFromTheRoundsSecondFrame) {
    kBaseBulletNumber = 5;
    Round round;
    round.Start();
    // Releases compare against the time before the frame advances it, so the bullet due at 0 s
    // leaves only in the second frame.
    Frame(round, 0.1f);  // round time 0: the bullet due at 0 waits
    EXPECT_TRUE(round.Bullets().empty());
    EXPECT_FLOAT_EQ(round.GetTime(), 0.1f);
    Frame(round, 0.1f);
    EXPECT_EQ(round.Bullets().size(), 1u);
    EXPECT_EQ(round.BulletSchedule().size(), 1364u);
    // A long frame: everything due is served in the next frame at once.
    Frame(round, 0.95f);
    EXPECT_EQ(round.Bullets().size(), 1u);
    // The 0.95 s frame moves time from 0.2 to 1.15 but releases nothing. This frame then releases
    // the three due bullets at once.
    Frame(round, 0.01f);  // round time 1.15: 0.3, 0.6 and 0.9 are due
    EXPECT_EQ(round.Bullets().size(), 4u);
    EXPECT_EQ(round.GetMaxBullets(), 4);
}

TEST_F(RoundTest, ReleasedBulletsAreAimedWhereThePlayerWasAndDoNotFollow) {
    kBaseBulletNumber = 5;
    Round round;
    round.Start();
    Frame(round, 0.1f);
    Frame(round, 0.1f);
    ASSERT_EQ(round.Bullets().size(), 1u);
    const sf::Vector2f target = round.GetPlayer().GetPosition();
    const Bullet& bullet = round.Bullets()[0];
    const sf::Vector2f direction = bullet.GetDirection();
    // The ray from the bullet along its direction must cross a square around where the player
    // stood at release.
    EXPECT_TRUE(RayMeetsSquare(bullet.GetPosition(), direction, target, kWidth / 6));
    HeldKeys left{sf::Keyboard::Left};
    Frame(round, 0.01f);
    // After the player moves, the bullet keeps its direction.
    EXPECT_EQ(round.Bullets()[0].GetDirection(), direction);
}

TEST_F(RoundTest, BulletsPastTheAreaGoInTheUpdateThatMovesThem) {
    kBaseBulletNumber = kNoBullets;
    // With speed 1 a bullet moves by its direction each second, so each case ends at start +
    // direction.
    kBulletSpeed = 1;  // a direction of (40, 0) moves 40 px in a second
    Round round;
    round.Start();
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
        round.AddBulletForTest(c.start, c.direction);
    }
    Frame(round, 1.0f);
    std::vector<sf::Vector2f> left;
    for (const Bullet& bullet : round.Bullets()) {
        left.push_back(bullet.GetPosition());
    }
    for (const auto& c : cases) {
        const sf::Vector2f end = c.start + c.direction;
        const bool found = std::find(left.begin(), left.end(), end) != left.end();
        EXPECT_EQ(found, c.stays) << end.x << "," << end.y;
    }
    EXPECT_EQ(round.Bullets().size(), 5u);
    // The maximum is taken after removal, so the four dropped bullets never count.
    EXPECT_EQ(round.GetMaxBullets(), 5);
}

TEST_F(RoundTest, HitsAtLessThanNineteenPixels) {
    kBaseBulletNumber = kNoBullets;
    const struct {
        sf::Vector2f offset;
        bool hit;
    } cases[] = {
        {{18.9f, 0}, true}, {{19, 0}, false}, {{0, -18.9f}, true},
        {{0, 19}, false},   {{13, 13}, true}, {{13.5f, 13.5f}, false},
    };
    for (const auto& c : cases) {
        Round round;
        round.Start();
        Frame(round, 0.5f);
        const sf::Vector2f p = round.GetPlayer().GetPosition();
        round.AddBulletForTest(p + c.offset, sf::Vector2f(0, 0));
        const int diedBefore = log_.Count("player died");
        Frame(round, 0.25f);
        EXPECT_EQ(round.IsOver(), c.hit) << c.offset.x << "," << c.offset.y;
        EXPECT_EQ(log_.Count("player died") - diedBefore, c.hit ? 1 : 0);
        // The death time is the round time when the hitting frame began, 0.5. The clock still
        // advances through that frame to 0.75.
        EXPECT_FLOAT_EQ(round.GetDeathTime(), c.hit ? 0.5f : 0.0f);
        EXPECT_FLOAT_EQ(round.GetTime(), 0.75f);
        EXPECT_EQ(round.GetPlayer().GetLife(),
                  c.hit ? Player::Life::Exploding : Player::Life::Alive);
    }
}

TEST_F(RoundTest, EveryBulletOnThePlayerCountsAndStaysInPlay) {
    kBaseBulletNumber = kNoBullets;
    Round round;
    round.Start();
    Frame(round, 0.1f);
    const sf::Vector2f p = round.GetPlayer().GetPosition();
    // Two bullets lie 5 px from the player and one 100 px away; both near ones hit in the same
    // frame.
    round.AddBulletForTest(p + sf::Vector2f(5, 0), sf::Vector2f(0, 0));
    round.AddBulletForTest(p + sf::Vector2f(0, -5), sf::Vector2f(0, 0));
    round.AddBulletForTest(p + sf::Vector2f(100, 0), sf::Vector2f(0, 0));
    Frame(round, 0.1f);
    EXPECT_TRUE(round.IsOver());
    // Each hit logs and sounds on its own, and hit bullets stay in the field.
    EXPECT_EQ(log_.Count("player died"), 2);
    EXPECT_EQ(game_test::LastSounds(2), (std::vector<std::string>{"explosion", "explosion"}));
    EXPECT_EQ(round.Bullets().size(), 3u);
    EXPECT_EQ(round.GetMaxBullets(), 3);  // counted in the frame of the hit
}

TEST_F(RoundTest, PacketReleasedUnderThePlayerIsCollectedInItsFirstFrame) {
    // In a 20 x 20 field every packet appears at (10, 10), where the player is.
    kWidth = 20;
    kHeight = 20;
    kBaseBulletNumber = kNoBullets;
    Round round;
    // Read before Start; the first packet is due after 7 s.
    const float firstPacket = *round.PacketSchedule().begin();
    round.Start();
    int collected = 0;
    while (!round.PacketSchedule().empty()) {
        const std::size_t due = round.PacketSchedule().size();
        Frame(round, 0.25f);
        EXPECT_TRUE(round.Packets().empty()) << round.GetTime();
        // A shrinking packet schedule marks a release. The new packet must then be collected in
        // the same frame, so Packets stays empty and the two sounds come in that order.
        if (round.PacketSchedule().size() < due) {
            ++collected;
            EXPECT_EQ(game_test::LastSounds(2),
                      (std::vector<std::string>{"new_packet", "got_packet"}));
        }
    }
    EXPECT_GT(firstPacket, 7.0f);
    EXPECT_EQ(collected, 9);
    EXPECT_EQ(round.GetPacketsCollected(), 9);
    EXPECT_EQ(log_.Count("player got a packet"), 9);
}

TEST_F(RoundTest, PacketsAppearInsideTheFieldAndWaitToBeCollected) {
    kBaseBulletNumber = kNoBullets;
    Round round;
    round.Start();
    while (!round.PacketSchedule().empty()) {
        Frame(round, 0.5f);
    }
    EXPECT_EQ(round.Packets().size() + round.GetPacketsCollected(), 9u);
    for (const Packet& packet : round.Packets()) {
        const sf::Vector2f p = packet.GetPosition();
        // With the default field the packets keep a 10 px margin from every edge.
        EXPECT_TRUE(p.x >= 10 && p.x <= 750 && p.y >= 10 && p.y <= 510) << p.x << "," << p.y;
        // The sprite is drawn at the packet's own position.
        EXPECT_EQ(packet.GetSprite().getPosition(), p);
    }
}

TEST_F(RoundTest, PacketsCountTowardsTheRoundOnlyWhenTouched) {
    kBaseBulletNumber = kNoBullets;
    Round round;
    round.Start();
    while (round.Packets().empty() && !round.PacketSchedule().empty()) {
        Frame(round, 0.5f);
    }
    ASSERT_FALSE(round.Packets().empty());
    // Walk to the packet.
    const sf::Vector2f target = round.Packets()[0].GetPosition();
    HeldKeys keys;
    // The loop stops at the first collection, or after 500 frames of 0.01 s.
    for (int i = 0; i < 500 && round.GetPacketsCollected() == 0; ++i) {
        const sf::Vector2f p = round.GetPlayer().GetPosition();
        using K = sf::Keyboard;
        const float dx = target.x - p.x;
        const float dy = target.y - p.y;
        // Each axis steers with WASD toward the packet and releases its key within 2 px, so the
        // player stops without overshooting.
        keys.Set({std::abs(dx) < 2 ? K::Unknown : (dx > 0 ? K::D : K::A),
                  std::abs(dy) < 2 ? K::Unknown : (dy > 0 ? K::S : K::W)});
        Frame(round, 0.01f);
    }
    EXPECT_EQ(round.GetPacketsCollected(), 1);
    EXPECT_EQ(log_.Count("player got a packet"), 1);
    // Only the collection sound is last; no bullet sound follows it, since this round schedules no
    // bullets.
    EXPECT_EQ(game_test::LastSounds(1), std::vector<std::string>{"got_packet"});
}

}  // namespace
