/*
 * Drives a World through frames of synthetic key and pad events, then checks which screen it
 * shows, what its Round holds, what it logged, whether music plays and what it draws. Each test
 * builds its own World on the WorldTest fixture, whose GameTest base sets up the game's
 * environment. Start leaves the title screen. Placing a motionless bullet on the player with
 * AddBulletForTest makes the next frame a hit, which is how the tests reach the fail screen. Keys
 * count only when released, so most input goes through Tap, which presses and releases in one
 * frame.
 */
#include "game/screens/world.h"

#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <SFML/Graphics/RenderTexture.hpp>

#include "game/game_test_env.h"
#include "game/settings/config.h"
#include "support/assert_capture.h"
#include "support/fake_pads.h"
#include "support/temp_dir.h"
#include "util/random.h"

namespace {

using game_test::Frame;
using game_test::HeldKeys;
using game_test::Tap;

// Tests that set this see only the bullets they add themselves, so after a restart Bullets() is
// known to be empty.
constexpr int kNoBullets = -100;  // every wave has n <= 0

// log_ lives as long as the test, so Lines and Count see every log line of every World a test
// creates, loops included.
class WorldTest : public game_test::GameTest {
protected:
    // Leaves the title screen with a released Space.
    static void Start(World& world) {
        // A plain press does not start the round; the release in the same Tap does. Being an
        // ASSERT in a static helper, a failure ends only this helper, not the calling test.
        Frame(world, 0.01f, Tap(sf::Keyboard::Space));
        ASSERT_EQ(world.GetScreen(), Screen::Play);
    }

    game_test::LogCapture log_;
    HeldKeys noKeys_;
};

// 1190 equals the sum of 2w over waves 0 to 34, so the base count adds nothing here; with
// kBaseBulletNumber 5, each of the 35 waves gains 5, giving the 1365 expected elsewhere in this
// file.
TEST_F(WorldTest, ConstructionShowsTheTitleWithBothSchedulesAndStartsTheMusic) {
    // Holds any assertion raised while the world is built, so the last check can require that none
    // fired.
    AssertCapture capture;
    World world;
    EXPECT_EQ(log_.Lines(), std::vector<std::string>{"creating world"});
    EXPECT_EQ(world.GetScreen(), Screen::Title);
    EXPECT_EQ(world.GetRound().GetTime(), 0.0f);
    EXPECT_EQ(world.GetRound().GetDeathTime(), 0.0f);
    EXPECT_EQ(world.GetRound().GetMaxBullets(), 0);
    EXPECT_EQ(world.GetRound().GetPacketsCollected(), 0);
    EXPECT_TRUE(world.GetRound().Bullets().empty());
    EXPECT_TRUE(world.GetRound().Packets().empty());
    EXPECT_EQ(world.GetRound().BulletSchedule().size(), 1190u);
    EXPECT_EQ(world.GetRound().PacketSchedule().size(), 9u);
    EXPECT_EQ(world.GetRound().GetPlayer().GetLife(), Player::Life::Alive);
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
    std::size_t cut = 0;
    // Walks whole Ogg pages while the page starts with "OggS" and bytes 6 to 13 (the granule
    // position) are all zero, so cut stops at the first page that carries sound. The 27 + i bound
    // keeps the header read inside the file.
    while (cut + 27 <= music.size() && music.compare(cut, 4, "OggS") == 0 &&
           music.find_first_not_of('\0', cut + 6) >= cut + 14) {
        // Byte 26 of a page header counts the segment table's entries, and their sum is the page
        // body; a page of 1 segment of 30 bytes moves cut on by 27 + 1 + 30 = 58.
        const std::size_t segments = static_cast<unsigned char>(music[cut + 26]);
        std::size_t body = 0;
        for (std::size_t i = 0; i < segments && cut + 27 + i < music.size(); ++i) {
            body += static_cast<unsigned char>(music[cut + 27 + i]);
        }
        cut += 27 + segments + body;
    }
    // Together the two checks make sure the cut file keeps at least one header page and drops some
    // sound, so it is neither empty nor the whole music.
    ASSERT_GT(cut, 0u);
    ASSERT_LT(cut, music.size());
    dir.Write("cut/musics/bg.ogg", music.substr(0, cut));
    for (const std::string& resDir : {std::string("no/such/folder/"), dir.File("folder/"),
                                      dir.File("pipe/"), dir.File("junk/"), dir.File("cut/")}) {
        SCOPED_TRACE(resDir);
        game_test::LogCapture log;
        // The music path is kResDir followed by "musics/bg.ogg", so every case points the same
        // lookup at a different kind of broken file. Only the world's construction is captured
        // from stderr.
        kResDir = resDir;
        testing::internal::CaptureStderr();
        World world;
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("zarvok: music file " + resDir + "musics/bg.ogg"), std::string::npos)
            << err;
        EXPECT_NE(err.find("playing without music"), std::string::npos) << err;
        EXPECT_EQ(world.GetMusic().getStatus(), sf::Music::Stopped);
        Start(world);
        Frame(world, 0.1f);
        // The round still starts and runs its first frame without music, and the log holds nothing
        // beyond the usual two lines.
        EXPECT_EQ(log.Lines(), (std::vector<std::string>{"creating world", "begin playing"}));
    }
}

TEST_F(WorldTest, TitleScreenMovesThePlayerButNeitherTimeNorBulletsRun) {
    kBaseBulletNumber = 5;  // the first bullet is due at 0 s
    World world;
    {
        HeldKeys right{sf::Keyboard::Right};
        for (int i = 0; i < 10; ++i) {
            Frame(world, 0.1f);
        }
    }
    EXPECT_EQ(world.GetScreen(), Screen::Title);
    EXPECT_EQ(world.GetRound().GetTime(), 0.0f);
    EXPECT_TRUE(world.GetRound().Bullets().empty());
    // The schedule is built with the base count of 5 already in it, although no frame has run it
    // yet.
    EXPECT_EQ(world.GetRound().BulletSchedule().size(), 1365u);
    // One player update per frame on the title screen: 10 x 18 px.
    EXPECT_NEAR(world.GetRound().GetPlayer().GetPosition().x, 560.0f, 1e-3f);

    // Pressing is not enough, and other keys do nothing.
    Frame(world, 0.1f, {game_test::KeyEvent(sf::Event::KeyPressed, sf::Keyboard::Space)});
    Frame(world, 0.1f, Tap(sf::Keyboard::Escape));
    EXPECT_EQ(world.GetScreen(), Screen::Title);
    Frame(world, 0.1f, {game_test::KeyEvent(sf::Event::KeyReleased, sf::Keyboard::Space)});
    EXPECT_EQ(world.GetScreen(), Screen::Play);
    EXPECT_EQ(world.GetRound().GetTime(), 0.0f);  // the starting frame does not count
    EXPECT_EQ(log_.Count("begin playing"), 1);
}

TEST_F(WorldTest, ReturnStartsTheRoundToo) {
    World world;
    Frame(world, 0.1f, Tap(sf::Keyboard::Enter));
    EXPECT_EQ(world.GetScreen(), Screen::Play);
    EXPECT_EQ(log_.Count("begin playing"), 1);
}

TEST_F(WorldTest, APadsFirstOrStartButtonStartsTheRoundAndItsStickMovesThePlayer) {
    FakePads pads;
    PadsInUse inUse(pads);
    // The pad events below are delivered only after the input manager has seen this focus-gained
    // event.
    InputManager::GetInstance().OnEvent([] {
        sf::Event focus{};
        focus.type = sf::Event::GainedFocus;
        return focus;
    }());
    pads.Connect(0);
    // A full-left stick: in one 0.1 s title frame it moves the player one update of 18 px, 380 -
    // 18 = 362.
    pads.Set(0, sf::Joystick::X, -100);
    World world;
    Frame(world, 0.1f,
          {PadButtonEvent(sf::Event::JoystickButtonPressed, 0, 1),
           PadButtonEvent(sf::Event::JoystickButtonReleased, 0, 1)});
    EXPECT_EQ(world.GetScreen(), Screen::Title);
    EXPECT_NEAR(world.GetRound().GetPlayer().GetPosition().x, 362.0f, 1e-3f);
    // Button 7 starts the round only on its release, like the keys; the press and release of
    // button 1 above left the title screen in place.
    Frame(world, 0.1f, {PadButtonEvent(sf::Event::JoystickButtonPressed, 0, 7)});
    EXPECT_EQ(world.GetScreen(), Screen::Title);
    Frame(world, 0.1f, {PadButtonEvent(sf::Event::JoystickButtonReleased, 0, 7)});
    EXPECT_EQ(world.GetScreen(), Screen::Play);
    EXPECT_EQ(log_.Count("begin playing"), 1);
}

TEST_F(WorldTest, AfterAHitTheWorldRunsOnWithoutCollisions) {
    kBaseBulletNumber = 5;
    World world;
    Start(world);
    Frame(world, 0.1f);
    const sf::Vector2f p = world.GetRound().GetPlayer().GetPosition();
    world.GetRound().AddBulletForTest(p, sf::Vector2f(0, 0));
    Frame(world, 0.1f);
    ASSERT_EQ(world.GetScreen(), Screen::Fail);
    const int maxBullets = world.GetRound().GetMaxBullets();
    const float deathTime = world.GetRound().GetDeathTime();
    // Bullets keep coming behind the fail screen, the time keeps counting,
    // the explosion plays out (two player updates per step) and nothing
    // further is counted.
    for (int i = 0; i < 300; ++i) {
        Frame(world, 0.01f);
    }
    EXPECT_EQ(world.GetScreen(), Screen::Fail);
    EXPECT_GT(world.GetRound().Bullets().size(), 2u);
    EXPECT_EQ(world.GetRound().GetMaxBullets(), maxBullets);
    EXPECT_EQ(world.GetRound().GetDeathTime(), deathTime);
    // The starting frame adds no time. The 0.1 s frame before the hit and the 0.1 s hit frame give
    // 0.2 s, and 300 frames of 0.01 s add 3.0 s, making 3.2 s.
    EXPECT_NEAR(world.GetRound().GetTime(), 3.2f, 1e-3f);
    EXPECT_EQ(log_.Count("player died"), 1);
    // 180 steps, 360 calls > 256.
    EXPECT_EQ(world.GetRound().GetPlayer().GetLife(), Player::Life::Gone);
}

TEST_F(WorldTest, RestartEmptiesEverythingAndRefillsOneRound) {
    // Both restart keys go through the same round of play, hit and restart, each with a fresh
    // World.
    for (sf::Keyboard::Key key : {sf::Keyboard::Return, sf::Keyboard::Space}) {
        kBaseBulletNumber = 5;
        World world;
        Start(world);
        HeldKeys up{sf::Keyboard::Up};
        // Play a while: bullets and packets in play, a packet collected.
        for (int i = 0; i < 30; ++i) {
            Frame(world, 0.5f);
            // A bullet may already have hit the player; the forced hit below then lands on the
            // fail screen, which still needs a restart.
            if (world.GetScreen() == Screen::Fail) {
                break;
            }
        }
        world.GetRound().AddBulletForTest(world.GetRound().GetPlayer().GetPosition(),
                                          sf::Vector2f(0, 0));
        Frame(world, 0.5f);
        ASSERT_EQ(world.GetScreen(), Screen::Fail);
        ASSERT_GT(world.GetRound().GetTime(), 0.0f);
        ASSERT_GT(world.GetRound().GetMaxBullets(), 0);

        Frame(world, 0.5f, Tap(key));
        EXPECT_EQ(world.GetScreen(), Screen::Play);
        EXPECT_EQ(world.GetRound().GetTime(), 0.0f);
        EXPECT_EQ(world.GetRound().GetDeathTime(), 0.0f);
        EXPECT_EQ(world.GetRound().GetMaxBullets(), 0);
        EXPECT_EQ(world.GetRound().GetPacketsCollected(), 0);
        EXPECT_TRUE(world.GetRound().Bullets().empty());
        EXPECT_TRUE(world.GetRound().Packets().empty());
        EXPECT_EQ(world.GetRound().BulletSchedule().size(), 1365u);
        EXPECT_EQ(world.GetRound().PacketSchedule().size(), 9u);
        EXPECT_EQ(world.GetRound().GetPlayer().GetLife(), Player::Life::Alive);
        EXPECT_EQ(world.GetRound().GetPlayer().GetAnimation().getPosition(),
                  sf::Vector2f(380, 260));
        // log_ keeps its lines across both passes of the loop: Return leaves 2 "begin playing"
        // lines (start and restart), and Space then brings the total to 4.
        EXPECT_EQ(log_.Count("begin playing"), 2 * (key == sf::Keyboard::Return ? 1 : 2));
        // The next step starts the new round as the first did.
        Frame(world, kStep);
        EXPECT_TRUE(world.GetRound().Bullets().empty());
        Frame(world, kStep);
        EXPECT_EQ(world.GetRound().Bullets().size(), 1u);
    }
}

TEST_F(WorldTest, ReleasingSpaceInTheFrameOfTheHitRestartsAtOnce) {
    // With no scheduled bullets, the only bullet is the one placed on the player, so Bullets() is
    // empty after the restart.
    kBaseBulletNumber = kNoBullets;
    World world;
    Start(world);
    Frame(world, 0.1f);
    world.GetRound().AddBulletForTest(world.GetRound().GetPlayer().GetPosition(),
                                      sf::Vector2f(0, 0));
    // The hit and the Space release fall in the same frame. The log order shows the death is
    // handled before the release starts a new round.
    Frame(world, 0.1f, Tap(sf::Keyboard::Space));
    EXPECT_EQ(world.GetScreen(), Screen::Play);
    EXPECT_EQ(world.GetRound().GetPlayer().GetLife(), Player::Life::Alive);
    EXPECT_TRUE(world.GetRound().Bullets().empty());
    EXPECT_EQ(log_.Lines(), (std::vector<std::string>{"creating world", "begin playing",
                                                      "player died", "begin playing"}));
}

// Renders the world on a black target of the window's size.
sf::Image Render(World& world) {
    // A new texture for each call. EXPECT rather than ASSERT, so the helper still returns an image
    // to compare if creating the texture fails.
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
    EXPECT_EQ(shot.getPixel(380, 442), title);
    EXPECT_EQ(shot.getPixel(380, 260), player);

    Start(world);
    // A motionless bullet away from the player shows that entities are drawn once play starts.
    world.GetRound().AddBulletForTest(sf::Vector2f(100, 100), sf::Vector2f(0, 0));
    Frame(world, 0.01f);
    shot = Render(world);
    EXPECT_EQ(shot.getPixel(380, 442), sf::Color::Black);
    EXPECT_EQ(shot.getPixel(100, 100), game_test::ImageColor("bullet"));
    EXPECT_EQ(shot.getPixel(380, 260), player);

    // The explosion shows where the player was hit (away from the middle,
    // where the fail screen covers it).
    {
        HeldKeys left{sf::Keyboard::A};
        for (int i = 0; i < 3; ++i) {
            Frame(world, 0.1f);  // two steps of 18 px each
        }
    }
    const sf::Vector2f hit = world.GetRound().GetPlayer().GetPosition();
    // Three frames of two 18 px steps: 380 - 108 = 272.
    ASSERT_NEAR(hit.x, 272.0f, 1e-3f);
    world.GetRound().AddBulletForTest(hit, sf::Vector2f(0, 0));
    Frame(world, 0.01f);
    ASSERT_EQ(world.GetScreen(), Screen::Fail);
    shot = Render(world);
    // The explosion is drawn at the hit position, off the middle where the fail image would cover
    // it.
    EXPECT_EQ(shot.getPixel(272, 260), game_test::ImageColor("explosion"));
}

}  // namespace
