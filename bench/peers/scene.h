// The benchmark scene shared by the plain SFML peers: a 760 x 520 window,
// bullets that turn 1.2 degrees a frame and fly at 196 pixels per second from
// the circle of radius 608 about the window's middle towards its middle (give
// or take a sixth of the width across and along, as the game aims them), and
// are sent again from the circle when they leave the square from -380 to 1140;
// three text counters and one player sprite (the waves of common/waves.h).
// Only plain SFML is used here.
#ifndef ZARVOK_BENCH_PEERS_SCENE_H
#define ZARVOK_BENCH_PEERS_SCENE_H

#include <cmath>
#include <cstdio>
#include <random>
#include <string>

#include <SFML/Graphics.hpp>

namespace peer {

constexpr unsigned kWindowWidth = 760;
constexpr unsigned kWindowHeight = 520;
constexpr float kMiddleX = kWindowWidth * 0.5f;
constexpr float kMiddleY = kWindowHeight * 0.5f;
constexpr float kBulletScale = 0.7f;
constexpr float kTurnPerFrame = 1.2f;   // degrees
constexpr float kBulletSpeed = 196.0f;  // pixels per second
constexpr float kStartRadius = 608.0f;  // 0.8 x the width
constexpr float kAreaMin = -380.0f;
constexpr float kAreaMax = 1140.0f;
constexpr float kPi = 3.14159265358979f;
constexpr float kAimSpread = kWindowWidth / 6.0f;  // pixels

// A start point on the circle at a uniformly drawn angle, and the velocity
// that carries a bullet from there towards the window's middle, missing it by
// up to kAimSpread across and along, drawn uniformly, as the game aims its
// bullets at the player standing there.
struct Launch {
    sf::Vector2f position;
    sf::Vector2f velocity;
};

inline Launch NextLaunch(std::mt19937& random) {
    std::uniform_real_distribution<float> angle(0.0f, 2.0f * kPi);
    const float a = angle(random);
    Launch launch;
    launch.position =
        sf::Vector2f(kMiddleX + std::sin(a) * kStartRadius, kMiddleY + std::cos(a) * kStartRadius);
    std::uniform_real_distribution<float> miss(-kAimSpread, kAimSpread);
    const float missX = miss(random);
    const float missY = miss(random);
    const sf::Vector2f towards(kMiddleX - launch.position.x + missX,
                               kMiddleY - launch.position.y + missY);
    const float length = std::sqrt(towards.x * towards.x + towards.y * towards.y);
    launch.velocity = towards * (kBulletSpeed / length);
    return launch;
}

inline bool OutsideArea(sf::Vector2f p) {
    return p.x < kAreaMin || p.x > kAreaMax || p.y < kAreaMin || p.y > kAreaMax;
}

inline sf::Texture LoadTexture(const std::string& path) {
    sf::Texture texture;
    if (!texture.loadFromFile(path)) {
        std::fprintf(stderr, "peer: cannot load image %s\n", path.c_str());
    }
    texture.setSmooth(true);  // as the game's images
    return texture;
}

// The window exactly as the game opens it: no frame limit, no vertical sync.
inline void OpenWindow(sf::RenderWindow& window, const char* title) {
    window.create(sf::VideoMode(kWindowWidth, kWindowHeight, 32), title,
                  sf::Style::Resize | sf::Style::Close, sf::ContextSettings(24, 8, 0));
}

// The three counters at the top of the window.
class Counters {
public:
    explicit Counters(const sf::Font& font) {
        const float xs[3] = {20.0f, kWindowWidth / 2.0f - 35.0f, kWindowWidth - 100.0f};
        for (int i = 0; i < 3; ++i) {
            texts_[i].setFont(font);
            texts_[i].setCharacterSize(15);
            texts_[i].setFillColor(sf::Color::White);
            texts_[i].setPosition(xs[i], 10.0f);
        }
    }

    void Draw(sf::RenderTarget& target, float time, std::size_t bullets, int packets) {
        char line[64];
        std::snprintf(line, sizeof line, "Time : %f", time);
        texts_[0].setString(line);
        std::snprintf(line, sizeof line, "Bullets : %zu", bullets);
        texts_[1].setString(line);
        std::snprintf(line, sizeof line, "Packets : %d", packets);
        texts_[2].setString(line);
        for (const sf::Text& text : texts_) {
            target.draw(text);
        }
    }

private:
    sf::Text texts_[3];
};

}  // namespace peer

#endif  // ZARVOK_BENCH_PEERS_SCENE_H
