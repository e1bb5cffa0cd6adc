// Shared set-up for the game tests: small generated images and sounds under
// the names the game uses, a held-key source for the player, frame driving as
// in the main loop, and reading back the log.
#ifndef ZARVOK_TESTS_GAME_GAME_TEST_ENV_H
#define ZARVOK_TESTS_GAME_GAME_TEST_ENV_H

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <list>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <SFML/Audio/OutputSoundFile.hpp>
#include <SFML/Audio/SoundBuffer.hpp>
#include <SFML/Graphics/Image.hpp>
#include <SFML/Window/Event.hpp>

#include "engine/audio/sound_mgr.h"
#include "engine/input/input_mgr.h"
#include "engine/resources/image_mgr.h"
#include "engine/resources/soundbuf_mgr.h"
#include "game/app/screen.h"
#include "game/round/player.h"
#include "game/round/steering.h"
#include "game/settings/config.h"
#include "game/settings/control_hints.h"
#include "game/settings/player_choices.h"
#include "support/temp_dir.h"
#include "util/logger.h"
#include "util/random.h"

// Names for failure messages of the test framework.
inline void PrintTo(Screen screen, std::ostream* out) {
    *out << ScreenName(screen);
}
inline void PrintTo(Player::Life life, std::ostream* out) {
    static const char* const kNames[] = {"alive", "exploding", "gone"};
    *out << kNames[static_cast<int>(life)];
}

namespace game_test {

struct TestImage {
    const char* name;
    unsigned int width;
    unsigned int height;
    sf::Color color;
};

// One solid colour per image, so a drawn pixel tells which image it shows.
inline const std::vector<TestImage>& TestImages() {
    static const std::vector<TestImage> images = {
        {"bullet", 8, 8, sf::Color::Red},
        {"packet", 12, 12, sf::Color::Green},
        {"players", 20, 20, sf::Color::Blue},
        {"explosion", 16, 16, sf::Color::Yellow},
        {"fail", 60, 40, sf::Color::Magenta},
        {"start", 50, 20, sf::Color::Cyan},
        {"donate", 58, 23, sf::Color(200, 100, 50)},
    };
    return images;
}

// The folder holding the generated files; also a resource folder with
// musics/bg.ogg for the world's music.
inline const TempDir& ResourceDir() {
    static const TempDir dir;
    return dir;
}

// Loads the images and sounds once per process. Names already loaded by an
// earlier test keep their first content, so tests read colours back from the
// manager instead of assuming them.
inline void LoadTestResources() {
    static bool loaded = false;
    if (loaded) {
        return;
    }
    loaded = true;
    const TempDir& dir = ResourceDir();
    for (const TestImage& wanted : TestImages()) {
        sf::Image pixels;
        pixels.create(wanted.width, wanted.height, wanted.color);
        const std::string path = dir.File(std::string(wanted.name) + ".png");
        pixels.saveToFile(path);
        ImageManager::GetInstance().LoadImage(path, wanted.name);
    }
    // Ten seconds of silence: long enough that every sound a test starts is
    // still playing (and listed) when the test looks.
    const unsigned int rate = 8000;
    const std::vector<sf::Int16> silence(rate * 10, 0);
    sf::SoundBuffer buffer;
    buffer.loadFromSamples(silence.data(), silence.size(), 1, rate);
    const std::string wav = dir.File("silence.wav");
    buffer.saveToFile(wav);
    SoundbufManager::GetInstance().LoadSoundbuf(wav, "test_silence");
    for (const char* sound : {"explosion", "new_packet", "got_packet"}) {
        SoundManager::GetInstance().RegisterSound(sound, "test_silence");
    }
    // Half a second of music.
    std::filesystem::create_directories(dir.Path() / "musics");
    sf::OutputSoundFile music;
    const unsigned int musicRate = 22050;
    if (music.openFromFile(dir.File("musics/bg.ogg"), musicRate, 1)) {
        const std::vector<sf::Int16> quiet(musicRate / 2, 0);
        music.write(quiet.data(), quiet.size());
    }
}

// The colour at the middle of a managed image.
inline sf::Color ImageColor(const std::string& name) {
    const sf::Image pixels = ImageManager::GetInstance().GetImage(name).GetTexture()->copyToImage();
    return pixels.getPixel(pixels.getSize().x / 2, pixels.getSize().y / 2);
}

// Holds the given keys for the player while alive.
class HeldKeys {
public:
    explicit HeldKeys(std::initializer_list<sf::Keyboard::Key> keys = {}) : keys_(keys) {
        previous_ =
            SetSteeringKeySource([this](sf::Keyboard::Key key) { return keys_.count(key) != 0; });
    }
    ~HeldKeys() { SetSteeringKeySource(std::move(previous_)); }
    HeldKeys(const HeldKeys&) = delete;
    HeldKeys& operator=(const HeldKeys&) = delete;

    void Set(std::initializer_list<sf::Keyboard::Key> keys) { keys_ = keys; }

private:
    std::set<sf::Keyboard::Key> keys_;
    SteeringKeySource previous_;
};

inline sf::Event KeyEvent(sf::Event::EventType type, sf::Keyboard::Key code) {
    sf::Event event{};
    event.type = type;
    event.key.code = code;
    return event;
}

// A key pressed and released within one frame.
inline std::vector<sf::Event> Tap(sf::Keyboard::Key key) {
    return {KeyEvent(sf::Event::KeyPressed, key), KeyEvent(sf::Event::KeyReleased, key)};
}

// One frame as the main loop runs it: the events, the update, the end of frame.
template <typename World>
void Frame(World& world, float dt, const std::vector<sf::Event>& events = {}) {
    for (const sf::Event& event : events) {
        InputManager::GetInstance().OnEvent(event);
    }
    world.Update(dt);
    InputManager::GetInstance().ResetFrame();
}

// Points the logger at a fresh file and reads back what was logged after.
class LogCapture {
public:
    LogCapture() : path_(dir_.File("test.log")) { util::Logger::GetInstance().SetLogFile(path_); }

    // The lines logged, without the logger's own line for the new file.
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines = ReadLines(path_);
        if (!lines.empty() && lines.front() == "set logfile: " + path_) {
            lines.erase(lines.begin());
        }
        return lines;
    }
    int Count(const std::string& line) const {
        const std::vector<std::string> lines = Lines();
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }

private:
    TempDir dir_;
    std::string path_;
};

// True when the ray from `start` along `direction` meets the square of half
// side `half` about `centre`.
inline bool RayMeetsSquare(sf::Vector2f start, sf::Vector2f direction, sf::Vector2f centre,
                           float half) {
    float enter = 0.0f;
    float leave = std::numeric_limits<float>::infinity();
    const float starts[] = {start.x, start.y};
    const float steps[] = {direction.x, direction.y};
    const float middles[] = {centre.x, centre.y};
    for (int axis = 0; axis < 2; ++axis) {
        const float low = middles[axis] - half - 1e-2f;
        const float high = middles[axis] + half + 1e-2f;
        if (steps[axis] == 0.0f) {
            if (starts[axis] < low || starts[axis] > high) {
                return false;
            }
            continue;
        }
        float t1 = (low - starts[axis]) / steps[axis];
        float t2 = (high - starts[axis]) / steps[axis];
        if (t1 > t2) {
            std::swap(t1, t2);
        }
        enter = std::max(enter, t1);
        leave = std::min(leave, t2);
    }
    return enter <= leave;
}

// The names of the last `n` sounds started, oldest first.
inline std::vector<std::string> LastSounds(std::size_t n) {
    const auto& playing = SoundManager::GetInstance().Playing();
    std::vector<std::string> names;
    for (const auto& entry : playing) {
        names.push_back(entry.first);
    }
    if (names.size() > n) {
        names.erase(names.begin(), names.end() - static_cast<std::ptrdiff_t>(n));
    }
    return names;
}

// The common fixture of the tests that drive a round or the world: the test
// images and sounds loaded, the configuration at its defaults with the test
// folder as the resource folder, no key held or pending, and the random
// source seeded with `seed`, so each test starts from the same place; the
// configuration and input are reset again afterwards.
class GameTest : public testing::Test {
protected:
    explicit GameTest(unsigned int seed = 20240607u) : seed_(seed) {}
    void SetUp() override {
        LoadTestResources();
        ResetGameConfig();
        kResDir = ResourceDir().Path().string() + "/";
        InputManager::GetInstance().ResetAll();
        Choices() = PlayerChoices();
        Controls().UseKeyboard();
        util::SeedRandom(seed_);
    }
    void TearDown() override {
        ResetGameConfig();
        Choices() = PlayerChoices();
        InputManager::GetInstance().ResetAll();
    }

private:
    unsigned int seed_;
};

}  // namespace game_test

#endif  // ZARVOK_TESTS_GAME_GAME_TEST_ENV_H
