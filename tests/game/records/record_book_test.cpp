// The records through the world: kept at the end of each round, shown on the
// title screen, marked on the fail screen when a round beats the best time.
#include "game/records/record_book.h"

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "game/game_test_env.h"
#include "game/round/step_clock.h"
#include "game/screens/world.h"
#include "game/settings/config.h"
#include "support/read_only_mount.h"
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
    // `seconds` (a whole number of steps, within a float's rounding).
    static void PlayRound(World& world, float seconds) {
        Frame(world, 0.01f, Tap(sf::Keyboard::Space));
        ASSERT_EQ(world.GetScreen(), Screen::Play);
        while (world.GetRound().GetTime() < seconds - 0.001f) {
            Frame(world, kStep);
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
    EXPECT_NEAR(ReadRecords(again).bestTime, 3.0, 1e-4);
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

sf::Event MouseEvent(sf::Event::EventType type, sf::Vector2f at) {
    sf::Event event{};
    event.type = type;
    event.mouseButton.button = sf::Mouse::Left;
    event.mouseButton.x = static_cast<int>(at.x);
    event.mouseButton.y = static_cast<int>(at.y);
    return event;
}

// A round that cannot be written says "Not saved" and why instead of a new
// best time, stays in memory, and is written with the next round.
TEST_F(RecordBookTest, ARoundNotSavedSaysSoAndIsWrittenWithTheNext) {
    const std::string file = dir_.File("saves/records.save");
    {
        SaveStore seed;
        ASSERT_TRUE(seed.Open(file));
        std::string problem;
        ASSERT_TRUE(seed.Set(kBestTimeKey, 2.0, problem));
        ASSERT_TRUE(seed.Set(kRoundsKey, 1.0, problem));
    }
    ASSERT_TRUE(GameSaveStore().Open(file));
    World world;
    // The folder is taken away and a file put in its place.
    std::filesystem::rename(dir_.File("saves"), dir_.File("saves-away"));
    dir_.Write("saves", "not a folder");
    PlayRound(world, 3.0f);
    EXPECT_TRUE(world.GetFailScreen().ShowsNotSaved());
    EXPECT_FALSE(world.GetFailScreen().ShowsNewBest());
    const std::string shown = world.GetFailScreen().GetNotSavedText().getString().toAnsiString();
    EXPECT_EQ(shown.rfind("Not saved: ", 0), 0u) << shown;
    EXPECT_LE(shown.size(), 11u + 40u) << shown;
    EXPECT_EQ(world.GetRecords().Unsaved(), 1u);
    EXPECT_EQ(world.GetRecords().Get().rounds, 2);  // as this copy knows it
    // The folder is back: the next round writes both.
    std::filesystem::remove(dir_.File("saves"));
    std::filesystem::rename(dir_.File("saves-away"), dir_.File("saves"));
    PlayRound(world, 1.0f);
    EXPECT_FALSE(world.GetFailScreen().ShowsNotSaved());
    EXPECT_EQ(world.GetRecords().Unsaved(), 0u);
    SaveStore again;
    ASSERT_TRUE(again.Open(file));
    const Records records = ReadRecords(again);
    EXPECT_EQ(records.rounds, 3);
    EXPECT_NEAR(records.bestTime, 3.0, 1e-4);
    EXPECT_EQ(records.top.size(), 2u);
}

// A read-only saved-data folder: the kept records are read and shown; a
// round ended then says "Not saved" with the cause in a few words, and is
// written as soon as the folder can be written again, without another round.
TEST_F(RecordBookTest, ARoundNotSavedInAReadOnlyFolderIsWrittenOnceItCanBe) {
    const std::string file = dir_.File("saves/records.save");
    {
        SaveStore seed;
        ASSERT_TRUE(seed.Open(file));
        std::string problem;
        ASSERT_TRUE(seed.Set(kBestTimeKey, 2.0, problem));
        ASSERT_TRUE(seed.Set(kRoundsKey, 1.0, problem));
    }
    ReadOnlyMount readOnly(dir_.File("saves"));
    if (!readOnly.Made()) {
        GTEST_SKIP() << "no read-only bind mount here";
    }
    GameSaveStore().Open(file);
    World world;
    EXPECT_TRUE(world.GetRecords().HasBestTime());
    EXPECT_NEAR(world.GetRecords().Get().bestTime, 2.0, 1e-4);
    Frame(world, 0.01f);
    EXPECT_TRUE(world.GetTitleScreen().ShowsBestTime());
    PlayRound(world, 3.0f);
    EXPECT_EQ(world.GetFailScreen().GetNotSavedText().getString().toAnsiString(),
              "Not saved: the folder is read-only");
    EXPECT_EQ(world.GetRecords().Unsaved(), 1u);
    readOnly.Lift();
    for (int i = 0; i < 100 && world.GetRecords().Unsaved() > 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        Frame(world, 0.02f);
    }
    EXPECT_EQ(world.GetRecords().Unsaved(), 0u);
    SaveStore again;
    ASSERT_TRUE(again.Open(file));
    const Records records = ReadRecords(again);
    EXPECT_EQ(records.rounds, 2);
    EXPECT_NEAR(records.bestTime, 3.0, 1e-4);
}

// A best time of the wrong kind is left out: the title screen shows no
// "Best time: 0.00 s", and the next round's time becomes the best.
TEST_F(RecordBookTest, ABestTimeOfTheWrongKindIsNotShownAsZero) {
    const std::string file =
        dir_.Write("wrong.save", "zarvok-save 2\ns\tzarvok.bestTime\tlong\nn\tzarvok.rounds\t4\n");
    ASSERT_TRUE(GameSaveStore().Open(file));
    World world;
    EXPECT_FALSE(world.GetTitleScreen().ShowsBestTime());
    PlayRound(world, 1.0f);
    ASSERT_TRUE(world.GetTitleScreen().ShowsBestTime());
    EXPECT_EQ(world.GetTitleScreen().GetBestTimeText().getString().toAnsiString(),
              "Best time: 1.00 s");
    EXPECT_EQ(world.GetRecords().Get().rounds, 5);
}

// The fail screen marks a round that enters the table and a new most
// packets; the first round ever is marked with nothing.
TEST_F(RecordBookTest, TheFailScreenMarksThePlaceInTheTable) {
    World world;
    PlayRound(world, 2.0f);
    EXPECT_EQ(world.GetFailScreen().ShownTopPlace(), 0);
    PlayRound(world, 1.0f);
    EXPECT_EQ(world.GetFailScreen().ShownTopPlace(), 2);
    EXPECT_EQ(world.GetFailScreen().GetTopPlaceText().getString().toAnsiString(), "Top 10: #2");
    EXPECT_FALSE(world.GetFailScreen().ShowsNewMostPackets());
    PlayRound(world, 3.0f);
    EXPECT_EQ(world.GetFailScreen().ShownTopPlace(), 1);
    EXPECT_TRUE(world.GetFailScreen().ShowsNewBest());
}

// H opens the Scores screen from the title screen and H or Backspace
// goes back; once a round is kept, the button on the title screen opens it
// too, and it shows the table, the rounds played and the most packets.
TEST_F(RecordBookTest, TheScoresScreenOpensByKeyAndButtonAndGoesBack) {
    {
        World world;
        Frame(world, 0.01f, Tap(sf::Keyboard::H));
        ASSERT_EQ(world.GetScreen(), Screen::Scores);
        EXPECT_EQ(world.GetScoresScreen().RowsShown(), std::vector<std::string>{"No rounds yet"});
        Frame(world, 0.01f);
        EXPECT_EQ(world.GetScreen(), Screen::Scores);
        Frame(world, 0.01f, Tap(sf::Keyboard::BackSpace));
        EXPECT_EQ(world.GetScreen(), Screen::Title);
        // The button is not there yet: a click where it would be does nothing.
        const sf::Vector2f centre(380.0f, 202.0f);
        Frame(world, 0.01f,
              {MouseEvent(sf::Event::MouseButtonPressed, centre),
               MouseEvent(sf::Event::MouseButtonReleased, centre)});
        EXPECT_EQ(world.GetScreen(), Screen::Title);
        Frame(world, 0.01f, Tap(sf::Keyboard::H));
        ASSERT_EQ(world.GetScreen(), Screen::Scores);
        Frame(world, 0.01f, Tap(sf::Keyboard::H));
        EXPECT_EQ(world.GetScreen(), Screen::Title);
        PlayRound(world, 2.0f);
        PlayRound(world, 1.0f);
    }
    World world;  // as in the next run
    const sf::FloatRect button = world.GetScoresScreen().GetButtonArea();
    const sf::Vector2f centre(button.left + button.width / 2, button.top + button.height / 2);
    Frame(world, 0.01f,
          {MouseEvent(sf::Event::MouseButtonPressed, centre),
           MouseEvent(sf::Event::MouseButtonReleased, centre)});
    ASSERT_EQ(world.GetScreen(), Screen::Scores);
    const std::vector<std::string> rows = world.GetScoresScreen().RowsShown();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].rfind("1 2.0", 0), 0u) << rows[0];
    EXPECT_EQ(rows[1].rfind("2 1.0", 0), 0u) << rows[1];
    EXPECT_EQ(world.GetScoresScreen().SummaryShown(), "Rounds played: 2      Most packets: 0");
    // Space starts a round from here as from the title screen.
    Frame(world, 0.01f, Tap(sf::Keyboard::Space));
    EXPECT_EQ(world.GetScreen(), Screen::Play);
}

}  // namespace
