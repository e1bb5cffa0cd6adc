// Pausing a round through the world: keys, the focus, what stands still, the
// music and the overlay; and the longest step a round takes in one frame.
#include "game/round/pause.h"

#include <vector>

#include <gtest/gtest.h>
#include <SFML/Graphics/RenderTexture.hpp>

#include "engine/audio/music_player.h"
#include "game/game_test_env.h"
#include "game/screens/world.h"
#include "game/settings/config.h"
#include "util/random.h"

namespace {

using game_test::Frame;
using game_test::HeldKeys;
using game_test::Tap;

class PauseTest : public game_test::GameTest {
protected:
    PauseTest() : GameTest(7u) {}

    // Starts a round; its first step places the player.
    static void Start(World& world) {
        Frame(world, 0.01f, Tap(sf::Keyboard::Space));
        ASSERT_EQ(world.GetScreen(), Screen::Play);
        Frame(world, kStep);
    }

    // What a frame may change of the round.
    struct Snapshot {
        float time;
        std::vector<sf::Vector2f> bullets;
        std::size_t bulletsDue;
        std::size_t packetsDue;
        sf::Vector2f player;
        bool operator==(const Snapshot& other) const {
            return time == other.time && bullets == other.bullets &&
                   bulletsDue == other.bulletsDue && packetsDue == other.packetsDue &&
                   player == other.player;
        }
    };
    static Snapshot Take(const World& world) {
        Snapshot shot{world.GetRound().GetTime(),
                      {},
                      world.GetRound().BulletSchedule().size(),
                      world.GetRound().PacketSchedule().size(),
                      world.GetRound().GetPlayer().GetPosition()};
        for (const Bullet& bullet : world.GetRound().Bullets()) {
            shot.bullets.push_back(bullet.GetPosition());
        }
        return shot;
    }

    game_test::LogCapture log_;
    HeldKeys keys_;
};

// P, and the focus lost, pause; each way of going on resumes, and the round
// then carries on from where it stood.
TEST_F(PauseTest, PausedRoundStandsStillUntilResumed) {
    const struct {
        const char* name;
        bool byFocus;
        sf::Keyboard::Key resume;
    } cases[] = {
        {"P then P", false, sf::Keyboard::P},
        {"P then Space", false, sf::Keyboard::Space},
        {"P then Return", false, sf::Keyboard::Enter},
        {"focus then P", true, sf::Keyboard::P},
        {"focus then Space", true, sf::Keyboard::Space},
        {"focus then Return", true, sf::Keyboard::Enter},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        Start(world);
        for (int i = 0; i < 10; ++i) {
            Frame(world, 0.05f);
        }
        // A bullet flying across the window, well clear of the player.
        world.GetRound().AddBulletForTest({100.0f, 100.0f}, {1.0f, 0.0f});
        if (c.byFocus) {
            world.OnFocusLost();
            Frame(world, 0.05f);
        } else {
            Frame(world, 0.05f, Tap(sf::Keyboard::P));
        }
        ASSERT_TRUE(world.IsPaused());
        EXPECT_TRUE(MusicPlayer::GetInstance().IsDucked());
        const Snapshot before = Take(world);
        keys_.Set({sf::Keyboard::Left});  // a held key moves nothing either
        for (int i = 0; i < 40; ++i) {
            Frame(world, 0.05f);
        }
        keys_.Set({});
        // A second focus loss, and keys that mean nothing here, change nothing.
        world.OnFocusLost();
        Frame(world, 0.05f, Tap(sf::Keyboard::A));
        EXPECT_TRUE(world.IsPaused());
        EXPECT_TRUE(Take(world) == before);
        EXPECT_EQ(world.GetScreen(), Screen::Play);

        Frame(world, 0.05f, Tap(c.resume));
        EXPECT_FALSE(world.IsPaused());
        EXPECT_FALSE(MusicPlayer::GetInstance().IsDucked());
        Frame(world, 0.05f);
        EXPECT_NEAR(world.GetRound().GetTime(), before.time + 0.1f, 1e-5f);  // both frames
        EXPECT_EQ(world.GetScreen(), Screen::Play);
    }
}

TEST_F(PauseTest, TitleAndFailScreensDoNotPause) {
    World world;
    Frame(world, 0.05f, Tap(sf::Keyboard::P));
    world.OnFocusLost();
    Frame(world, 0.05f);
    EXPECT_FALSE(world.IsPaused());
    EXPECT_EQ(world.GetScreen(), Screen::Title);

    Start(world);
    world.GetRound().AddBulletForTest(world.GetRound().GetPlayer().GetPosition(), {0, 0});
    Frame(world, 0.05f);
    ASSERT_EQ(world.GetScreen(), Screen::Fail);
    const float time = world.GetRound().GetTime();
    Frame(world, 0.05f, Tap(sf::Keyboard::P));
    world.OnFocusLost();
    Frame(world, 0.05f);
    EXPECT_FALSE(world.IsPaused());
    EXPECT_GT(world.GetRound().GetTime(), time);  // the round runs on behind
    EXPECT_FALSE(MusicPlayer::GetInstance().IsDucked());
}

// The overlay shows only while paused, and the music is quieter meanwhile
// without changing the volume scripts see.
TEST_F(PauseTest, OverlayAndQuieterMusicOnlyWhilePaused) {
    sf::RenderTexture target;
    ASSERT_TRUE(target.create(760, 520));
    const auto render = [&target](World& world) {
        target.clear(sf::Color::Black);
        world.Draw(target);
        target.display();
        return target.getTexture().copyToImage();
    };
    World world;
    Start(world);
    const sf::Image playing = render(world);
    Frame(world, 0.05f, Tap(sf::Keyboard::P));
    const sf::Image paused = render(world);
    // "Paused" lies in the middle above the player, where nothing else draws.
    int lit = 0;
    for (unsigned y = 160; y < 250; ++y) {
        for (unsigned x = 280; x < 480; ++x) {
            lit += paused.getPixel(x, y) != playing.getPixel(x, y);
        }
    }
    EXPECT_GT(lit, 100);
    EXPECT_FLOAT_EQ(world.GetMusic().getVolume(),
                    MusicPlayer::kDefaultVolume * MusicPlayer::kDuckedShare);
    EXPECT_FLOAT_EQ(MusicPlayer::GetInstance().GetVolume(), MusicPlayer::kDefaultVolume);
    Frame(world, 0.05f, Tap(sf::Keyboard::P));
    const sf::Image again = render(world);
    EXPECT_FLOAT_EQ(world.GetMusic().getVolume(), MusicPlayer::kDefaultVolume);
    int back = 0;
    for (unsigned y = 160; y < 250; ++y) {
        for (unsigned x = 280; x < 480; ++x) {
            back += again.getPixel(x, y) != paused.getPixel(x, y);
        }
    }
    EXPECT_GT(back, 100);
}

// A 5 s frame counts as kMaxRoundStep for the round: a bullet about to reach
// the player moves one short step, and one wave's bullets come out, not the
// waves of 5 s. The script interface and buttons still see the whole frame.
TEST_F(PauseTest, LongFrameCountsAsTheLongestRoundStep) {
    kBulletSpeed = 100.0f;
    World world;
    Start(world);
    const sf::Vector2f player = world.GetRound().GetPlayer().GetPosition();
    // 60 px to the left, flying at the player: a 5 s step would carry it
    // far past, through the player, without a hit.
    world.GetRound().AddBulletForTest(player - sf::Vector2f(60.0f, 0.0f), {1.0f, 0.0f});
    const float time = world.GetRound().GetTime();
    Frame(world, 5.0f);
    EXPECT_FLOAT_EQ(world.GetRound().GetTime(), time + World::kMaxRoundStep);
    // Only what was due in the first 0.1 s of the round came out.
    EXPECT_LT(world.GetRound().Bullets().size(), 5u);
    EXPECT_GE(world.GetRound().BulletSchedule().size(), 1190u - 5u);
    EXPECT_EQ(world.GetScreen(), Screen::Play);
    const Bullet& aimed = world.GetRound().Bullets().front();
    EXPECT_NEAR(aimed.GetPosition().x, player.x - 60.0f + World::kMaxRoundStep * aimed.GetSpeed(),
                0.5f);
    // Then, frame by frame, it reaches the player and hits.
    for (int i = 0; i < 200 && world.GetScreen() == Screen::Play; ++i) {
        Frame(world, 0.02f);
    }
    EXPECT_EQ(world.GetScreen(), Screen::Fail);
}

// A pad's start button pauses a round and resumes it; its first button (A,
// the cross) only resumes, as it only starts a round elsewhere.
TEST_F(PauseTest, APadsStartButtonPausesAndResumes) {
    World world;
    Start(world);
    const auto button = [](sf::Event::EventType type, unsigned int number) {
        sf::Event event{};
        event.type = type;
        event.joystickButton.joystickId = 0;
        event.joystickButton.button = number;
        return event;
    };
    const auto tapButton = [&](unsigned int number) {
        return std::vector<sf::Event>{button(sf::Event::JoystickButtonPressed, number),
                                      button(sf::Event::JoystickButtonReleased, number)};
    };
    Frame(world, 0.01f, tapButton(0));
    EXPECT_FALSE(world.IsPaused());
    for (const unsigned int start : {7u, 9u}) {
        SCOPED_TRACE(start);
        Frame(world, 0.01f, tapButton(start));
        EXPECT_TRUE(world.IsPaused());
        Frame(world, 0.01f, tapButton(start));
        EXPECT_FALSE(world.IsPaused());
    }
    Frame(world, 0.01f, tapButton(7));
    Frame(world, 0.01f, tapButton(0));
    EXPECT_FALSE(world.IsPaused());
}

// The pause key is the player's: a rebound one pauses, P then does not.
TEST_F(PauseTest, TheReboundPauseKeyPauses) {
    World world;
    Start(world);
    ASSERT_TRUE(BindKeys(Action::Pause, {sf::Keyboard::K}));
    Frame(world, 0.01f, Tap(sf::Keyboard::P));
    EXPECT_FALSE(world.IsPaused());
    Frame(world, 0.01f, Tap(sf::Keyboard::K));
    EXPECT_TRUE(world.IsPaused());
    ResetKeyBindings();
}

}  // namespace
