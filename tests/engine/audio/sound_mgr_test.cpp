#include "engine/audio/sound_mgr.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <SFML/Audio/Music.hpp>
#include <SFML/System/Clock.hpp>
#include <SFML/System/Err.hpp>
#include <SFML/System/Sleep.hpp>

#include "engine/resource_test_support.h"
#include "engine/resources/soundbuf_mgr.h"
#include "support/assert_capture.h"
#include "support/temp_dir.h"

// These tests need a running audio device; under test, OpenAL Soft's null
// device (ALSOFT_DRIVERS=null) mixes into nothing in real time.

namespace {

using restest::RunLua;
using restest::Unique;

constexpr std::size_t kShort = 1100;       // 0.05 s at 22050 Hz
constexpr std::size_t kLong = 22050 * 30;  // 30 s: plays through any test

void Play(const std::string& name) {
    SoundManager::GetInstance().Play(name, false, 1.0f, 100.0f, sf::Vector3f(0, 0, 0));
}

// The sound instances listed under `name`, oldest first.
std::vector<const sf::Sound*> Instances(const std::string& name) {
    std::vector<const sf::Sound*> found;
    for (const auto& entry : SoundManager::GetInstance().Playing()) {
        if (entry.first == name) {
            found.push_back(&entry.second);
        }
    }
    return found;
}

// The names in the playing list, oldest first.
std::vector<std::string> PlayingNames() {
    std::vector<std::string> names;
    for (const auto& entry : SoundManager::GetInstance().Playing()) {
        names.push_back(entry.first);
    }
    return names;
}

// Polls until `done` holds; false after a minute (a stuck audio device).
bool WaitFor(const std::function<bool()>& done) {
    sf::Clock clock;
    while (!done()) {
        if (clock.getElapsedTime() > sf::seconds(60)) {
            return false;
        }
        sf::sleep(sf::milliseconds(5));
    }
    return true;
}

// A loaded buffer and a sound registered on it, both under fresh names.
struct LoadedSound {
    std::string sound;
    std::string buffer;
};
LoadedSound MakeSound(const TempDir& dir, std::size_t samples) {
    LoadedSound made{Unique("sound"), Unique("buffer")};
    const std::string path = restest::WriteSound(dir.File(made.buffer + ".wav"), samples);
    EXPECT_TRUE(SoundbufManager::GetInstance().LoadSoundbuf(path, made.buffer));
    EXPECT_TRUE(SoundManager::GetInstance().RegisterSound(made.sound, made.buffer));
    return made;
}

TEST(SoundbufManager, LoadsWavAndOggAndKeepsTheFirstBufferUnderAName) {
    TempDir dir;
    const std::string wav = restest::WriteSound(dir.File("a.wav"), 2000);
    const std::string ogg = restest::WriteSound(dir.File("b.ogg"), 22050);
    const std::string wavName = Unique("wav");
    const std::string oggName = Unique("ogg");
    SoundbufManager& buffers = SoundbufManager::GetInstance();
    AssertCapture capture;
    EXPECT_TRUE(buffers.LoadSoundbuf(wav, wavName));
    EXPECT_TRUE(buffers.LoadSoundbuf(ogg, oggName));
    EXPECT_FALSE(buffers.LoadSoundbuf(ogg, wavName));
    EXPECT_TRUE(capture.Empty());
    EXPECT_EQ(buffers.GetSoundbuf(wavName).getSampleCount(), 2000u);
    EXPECT_EQ(buffers.GetSoundbuf(oggName).getSampleRate(), 22050u);
    EXPECT_NEAR(buffers.GetSoundbuf(oggName).getDuration().asSeconds(), 1.0f, 0.05f);
}

// A folder and a pipe are refused before the audio library sees them: it
// never returns from reading either.
TEST(SoundbufManager, AFileThatCannotBeReadStoresAnEmptyBuffer) {
    TempDir dir;
    std::filesystem::create_directory(dir.File("folder.wav"));
    ASSERT_EQ(mkfifo(dir.File("pipe.ogg").c_str(), 0600), 0);
    for (const std::string& path :
         {dir.File("missing.wav"), dir.Write("junk.ogg", "no sound"), dir.File("folder.wav"),
          dir.File("pipe.ogg"), std::string("/dev/null"),
          // Data before any format chunk: the audio library would divide
          // by a sample width of 0 (the process ends on SIGFPE).
          dir.Write("no_format.wav",
                    std::string("RIFF\x14\0\0\0WAVEdata\x04\0\0\0\0\0\0\0", 24))}) {
        SCOPED_TRACE(path);
        const std::string name = Unique("broken buffer");
        AssertCapture capture;
        EXPECT_TRUE(SoundbufManager::GetInstance().LoadSoundbuf(path, name));
        EXPECT_TRUE(capture.Empty());  // told, never asserted
        EXPECT_EQ(SoundbufManager::GetInstance().GetSoundbuf(name).getSampleCount(), 0u);
        EXPECT_TRUE(capture.Empty());  // it is stored
    }
}

TEST(SoundbufManager, UnknownNamesShareOneEmptyBuffer) {
    AssertCapture capture;
    const sf::SoundBuffer& first = SoundbufManager::GetInstance().GetSoundbuf(Unique("none"));
    const sf::SoundBuffer& second = SoundbufManager::GetInstance().GetSoundbuf(Unique("none"));
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(first.getSampleCount(), 0u);
    EXPECT_TRUE(capture.Empty());  // told, never asserted
}

TEST(SoundManager, TheFirstRegistrationOfASoundStays) {
    TempDir dir;
    const LoadedSound first = MakeSound(dir, kLong);
    const std::string other = Unique("other buffer");
    EXPECT_FALSE(SoundManager::GetInstance().RegisterSound(first.sound, other));
    AssertCapture capture;
    Play(first.sound);
    EXPECT_TRUE(capture.Empty());
    ASSERT_EQ(Instances(first.sound).size(), 1u);
    EXPECT_EQ(Instances(first.sound)[0]->getBuffer(),
              &SoundbufManager::GetInstance().GetSoundbuf(first.buffer));
}

TEST(SoundManager, ASoundMayBeRegisteredBeforeItsBuffer) {
    TempDir dir;
    const std::string sound = Unique("early sound");
    const std::string buffer = Unique("late buffer");
    EXPECT_TRUE(SoundManager::GetInstance().RegisterSound(sound, buffer));
    EXPECT_TRUE(SoundbufManager::GetInstance().LoadSoundbuf(
        restest::WriteSound(dir.File("late.wav"), kLong), buffer));
    Play(sound);
    ASSERT_EQ(Instances(sound).size(), 1u);
    const sf::Sound& instance = *Instances(sound)[0];
    EXPECT_EQ(instance.getStatus(), sf::Sound::Playing);
    EXPECT_EQ(instance.getBuffer()->getSampleCount(), kLong);
}

TEST(SoundManager, PlayPassesTheSettingsToTheNewInstance) {
    TempDir dir;
    const LoadedSound made = MakeSound(dir, kLong);
    SoundManager::GetInstance().Play(made.sound, true, 1.5f, 50.0f, sf::Vector3f(1, 2, 3));
    ASSERT_EQ(Instances(made.sound).size(), 1u);
    const sf::Sound& instance = *Instances(made.sound)[0];
    EXPECT_TRUE(instance.getLoop());
    EXPECT_FLOAT_EQ(instance.getPitch(), 1.5f);
    EXPECT_FLOAT_EQ(instance.getVolume(), 50.0f);
    EXPECT_EQ(instance.getPosition(), sf::Vector3f(1, 2, 3));
    EXPECT_EQ(PlayingNames().back(), made.sound);
}

TEST(SoundManager, TwoPlaysGiveTwoInstancesBothPlaying) {
    TempDir dir;
    const LoadedSound made = MakeSound(dir, kLong);
    Play(made.sound);
    Play(made.sound);
    const std::vector<const sf::Sound*> instances = Instances(made.sound);
    ASSERT_EQ(instances.size(), 2u);
    EXPECT_NE(instances[0], instances[1]);
    EXPECT_EQ(instances[0]->getStatus(), sf::Sound::Playing);
    EXPECT_EQ(instances[1]->getStatus(), sf::Sound::Playing);
}

TEST(SoundManager, AFinishedSoundGoesAtTheNextPlayAndPlayingOnesPlayOn) {
    TempDir dir;
    const LoadedSound shortSound = MakeSound(dir, kShort);
    const LoadedSound longSound = MakeSound(dir, kLong);
    const LoadedSound next = MakeSound(dir, kLong);
    // The short one first: the long one sits behind it when it is dropped.
    Play(shortSound.sound);
    Play(longSound.sound);
    ASSERT_EQ(Instances(shortSound.sound).size(), 1u);
    const sf::Sound* finished = Instances(shortSound.sound)[0];
    const sf::Sound* playing = Instances(longSound.sound)[0];
    ASSERT_TRUE(WaitFor([&] { return finished->getStatus() == sf::Sound::Stopped; }));
    EXPECT_EQ(Instances(shortSound.sound).size(), 1u);  // still listed

    const sf::Time before = playing->getPlayingOffset();
    Play(next.sound);
    EXPECT_TRUE(Instances(shortSound.sound).empty());
    ASSERT_EQ(Instances(longSound.sound).size(), 1u);
    EXPECT_EQ(Instances(longSound.sound)[0], playing);  // the same instance, not a copy
    EXPECT_EQ(playing->getStatus(), sf::Sound::Playing);
    EXPECT_GE(playing->getPlayingOffset(), before);
    EXPECT_EQ(Instances(next.sound)[0]->getStatus(), sf::Sound::Playing);
    // The order of the others is kept.
    const std::vector<std::string> names = PlayingNames();
    const auto longAt = std::find(names.begin(), names.end(), longSound.sound);
    const auto nextAt = std::find(names.begin(), names.end(), next.sound);
    EXPECT_LT(longAt - names.begin(), nextAt - names.begin());
}

// Waits until every sound in `sounds` has ended, so later tests have room.
bool AllEnd(const std::vector<const sf::Sound*>& sounds) {
    return WaitFor([&] {
        return std::all_of(sounds.begin(), sounds.end(), [](const sf::Sound* sound) {
            return sound->getStatus() == sf::Sound::Stopped;
        });
    });
}

// Hundreds of sounds at once (many bullets hitting in one frame): each one
// beyond the limit takes the place of the oldest, and the device never runs
// out of sources, which would make the audio library break the sounds and
// the music playing.
TEST(SoundManager, SoundsBeyondTheLimitTakeTheOldestsPlaceAndTheMusicPlaysOn) {
    TempDir dir;
    const LoadedSound made = MakeSound(dir, 22050);  // 1 s: ends within the test
    sf::Music music;
    ASSERT_TRUE(music.openFromFile(restest::WriteSound(dir.File("music.wav"), kLong)));
    music.play();

    std::ostringstream audioErrors;
    std::streambuf* const errors = sf::err().rdbuf(audioErrors.rdbuf());
    for (std::size_t i = 0; i < SoundManager::kMaxPlaying + 60; ++i) {
        Play(made.sound);
    }
    sf::sleep(sf::milliseconds(50));
    EXPECT_EQ(music.getStatus(), sf::Music::Playing);
    music.stop();
    sf::err().rdbuf(errors);

    EXPECT_EQ(SoundManager::GetInstance().Playing().size(), SoundManager::kMaxPlaying);
    for (const sf::Sound* sound : Instances(made.sound)) {
        EXPECT_EQ(sound->getStatus(), sf::Sound::Playing);
    }
    EXPECT_EQ(audioErrors.str(), "");
    // Room for the next tests' sounds once these have ended.
    EXPECT_TRUE(AllEnd(Instances(made.sound)));
}

// With the limit reached by sounds still playing, the death sound is heard:
// it takes the oldest sound's place, and the others play on.
TEST(SoundManager, TheDeathSoundPlaysWithTwoHundredOthersGoing) {
    TempDir dir;
    const LoadedSound others = MakeSound(dir, 22050 * 2);
    const LoadedSound death = MakeSound(dir, 22050);
    for (std::size_t i = 0; i < SoundManager::kMaxPlaying; ++i) {
        Play(others.sound);
    }
    const std::vector<const sf::Sound*> before = Instances(others.sound);
    ASSERT_EQ(before.size(), SoundManager::kMaxPlaying);
    testing::internal::CaptureStderr();
    Play(death.sound);
    const std::string err = testing::internal::GetCapturedStderr();

    ASSERT_EQ(Instances(death.sound).size(), 1u);
    const sf::Sound* played = Instances(death.sound)[0];
    EXPECT_EQ(played->getStatus(), sf::Sound::Playing);
    EXPECT_EQ(played->getBuffer(), &SoundbufManager::GetInstance().GetSoundbuf(death.buffer));
    EXPECT_EQ(PlayingNames().back(), death.sound);
    EXPECT_EQ(played, before.front());  // the oldest instance, reused
    const std::vector<const sf::Sound*> after = Instances(others.sound);
    ASSERT_EQ(after.size(), SoundManager::kMaxPlaying - 1);
    for (const sf::Sound* sound : after) {
        EXPECT_EQ(sound->getStatus(), sf::Sound::Playing);
    }
    EXPECT_EQ(SoundManager::GetInstance().Playing().size(), SoundManager::kMaxPlaying);
    // Told once, whatever the test order.
    EXPECT_TRUE(err.empty() || err.find("each new sound stops the oldest") != std::string::npos)
        << err;
    EXPECT_TRUE(AllEnd(Instances(others.sound)));
    EXPECT_TRUE(AllEnd(Instances(death.sound)));
}

TEST(SoundManager, UnknownSoundsPlaySilentlyAfterReporting) {
    const std::string unknown = Unique("unknown sound");
    {
        AssertCapture capture;
        Play(unknown);
        EXPECT_TRUE(capture.Empty());  // told, never asserted
    }
    ASSERT_EQ(Instances(unknown).size(), 1u);
    EXPECT_EQ(Instances(unknown)[0]->getBuffer()->getSampleCount(), 0u);

    const std::string bufferless = Unique("sound without buffer");
    SoundManager::GetInstance().RegisterSound(bufferless, Unique("never loaded"));
    AssertCapture capture;
    Play(bufferless);
    EXPECT_TRUE(capture.Empty());
    EXPECT_EQ(Instances(bufferless).size(), 1u);
}

TEST(SoundScript, FunctionsReachTheManagers) {
    TempDir dir;
    const std::string path = restest::WriteSound(dir.File("s.wav"), 500);
    const std::string buffer = Unique("script buffer");
    const std::string sound = Unique("script sound");
    AssertCapture capture;
    ASSERT_TRUE(RunLua("assert(SoundbufManager.LoadSoundbuf('" + path + "', '" + buffer +
                       "') == true)\n"
                       "assert(SoundbufManager.LoadSoundbuf('" +
                       path + "', '" + buffer +
                       "') == false)\n"
                       "assert(SoundManager.RegisterSound('" +
                       sound + "', '" + buffer +
                       "') == true)\n"
                       "assert(SoundManager.RegisterSound('" +
                       sound +
                       "', 'x') == false)\n"
                       "a = SoundbufManager.GetSoundbuf('" +
                       buffer +
                       "')\n"
                       "assert(type(a) == 'userdata' and a == SoundbufManager.GetSoundbuf('" +
                       buffer +
                       "'))\n"
                       "missing = SoundbufManager.GetSoundbuf('" +
                       Unique("none") + "')\n")
                    .ok);
    lua_State* L = restest::Lua();
    lua_getglobal(L, "a");
    EXPECT_EQ(lua_type(L, -1), LUA_TLIGHTUSERDATA);
    EXPECT_EQ(lua_touserdata(L, -1), &SoundbufManager::GetInstance().GetSoundbuf(buffer));
    lua_getglobal(L, "missing");
    EXPECT_TRUE(capture.Empty());
    EXPECT_EQ(lua_touserdata(L, -1), &SoundbufManager::GetInstance().GetSoundbuf(Unique("none")));
    lua_pop(L, 2);
    EXPECT_EQ(SoundbufManager::GetInstance().GetSoundbuf(buffer).getSampleCount(), 500u);
}

}  // namespace
