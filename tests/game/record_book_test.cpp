// The records through the world: kept at the end of each round, shown on the
// title screen, marked on the fail screen when a round beats the best time.
#include "game/record_book.h"

#include <string>

#include <gtest/gtest.h>

#include "game/config.h"
#include "game/world.h"
#include "game_test_env.h"
#include "support/temp_dir.h"
#include "util/random.h"

namespace {

using game_test::Frame;
using game_test::Tap;

class RecordBookTest : public game_test::GameTest {
protected:
    RecordBookTest() : GameTest(5u) {}
    void SetUp() override {
        GameTest::SetUp();
        kBaseBulletNumber = -100;  // no bullets but those the test puts in
        ASSERT_TRUE(GameSaveStore().Open(dir_.File("records.save")));
    }
    void TearDown() override {
        GameSaveStore().Open("", "no store in tests");
        GameTest::TearDown();
    }

    // Plays a round (from the title or the fail screen) that ends after
    // `seconds`.
    static void PlayRound(World& world, float seconds) {
        Frame(world, 0.01f, Tap(sf::Keyboard::Space));
        ASSERT_EQ(world.GetScreen(), Screen::Play);
        while (world.GetRound().GetTime() < seconds) {
            Frame(world, 0.0625f);
        }
        world.GetRound().AddBulletForTest(world.GetRound().GetPlayer().GetPosition(), {0, 0});
        Frame(world, 0.0625f);
        ASSERT_EQ(world.GetScreen(), Screen::Fail);
    }

    TempDir dir_;
    game_test::LogCapture log_;
    game_test::HeldKeys noKeys_;
};

TEST_F(RecordBookTest, RoundsAreRecordedAndABetterOneIsMarked) {
    {
        World world;
        EXPECT_FALSE(world.GetTitleScreen().ShowsBestTime());  // nothing kept yet
        PlayRound(world, 2.0f);
        EXPECT_FALSE(world.GetFailScreen().ShowsNewBest());  // nothing to beat
        PlayRound(world, 1.0f);
        EXPECT_FALSE(world.GetFailScreen().ShowsNewBest());
        PlayRound(world, 3.0f);
        EXPECT_TRUE(world.GetFailScreen().ShowsNewBest());
        EXPECT_EQ(world.GetRecords().Get().rounds, 3);
    }
    // The next run reads them back and shows the best time on the title.
    SaveStore again;
    ASSERT_TRUE(again.Open(dir_.File("records.save")));
    EXPECT_DOUBLE_EQ(ReadRecords(again).bestTime, 3.0);
    EXPECT_EQ(ReadRecords(again).rounds, 3);
    ASSERT_TRUE(GameSaveStore().Open(dir_.File("records.save")));
    World world;
    ASSERT_TRUE(world.GetTitleScreen().ShowsBestTime());
    EXPECT_EQ(world.GetTitleScreen().GetBestTimeText().getString().toAnsiString(),
              "Best time: 3.00 s");
    PlayRound(world, 2.5f);
    EXPECT_FALSE(world.GetFailScreen().ShowsNewBest());
    PlayRound(world, 3.5f);
    EXPECT_TRUE(world.GetFailScreen().ShowsNewBest());
    EXPECT_EQ(world.GetTitleScreen().GetBestTimeText().getString().toAnsiString(),
              "Best time: 3.50 s");
}

// Without a saved-data file nothing is kept or shown.
TEST_F(RecordBookTest, WithoutAFileNothingIsKept) {
    GameSaveStore().Open("", "no store in tests");
    World world;
    PlayRound(world, 1.0f);
    PlayRound(world, 2.0f);
    EXPECT_FALSE(world.GetRecords().IsKept());
    EXPECT_FALSE(world.GetFailScreen().ShowsNewBest());
    EXPECT_FALSE(world.GetTitleScreen().ShowsBestTime());
}

}  // namespace
