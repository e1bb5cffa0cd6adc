// The frame loop shared by the plain SFML peers: the same options, window,
// player sprite, counters, waves, timing and result line; only how the
// bullets are kept and drawn differs between the peers (the `Bullets`
// parameter).
#ifndef ZARVOK_BENCH_PEERS_PEER_LOOP_H
#define ZARVOK_BENCH_PEERS_PEER_LOOP_H

#include <cstdio>
#include <string>

#include <SFML/Graphics.hpp>

#include "common/dense.h"
#include "common/frame_stats.h"
#include "common/options.h"
#include "common/waves.h"
#include "peers/resources.h"
#include "peers/scene.h"

namespace peer {

// Options: --n bullets, --scene waves (the default) or dense
// (common/dense.h), --waves measured (after one unmeasured wave), --seconds
// measured in the dense scene (after its warm-up), --seed, --bullet and
// --player image files, --font, and --load-dir, a resource folder loaded
// whole before the first frame (for the start-up comparison; --waves 0 then
// runs until the process is ended).
//
// `Bullets` provides: Bullets(const sf::Texture&, unsigned seed);
// void StartWave(), which removes every bullet; void PlaceStill(x, y), which
// adds a bullet standing still there; void Update(float dt, std::size_t
// wanted), which moves the bullets and then launches new ones from the circle
// until there are `wanted`; void Draw(sf::RenderTarget&); std::size_t Count()
// const.
template <typename Bullets>
int RunPeer(int argc, char** argv, const char* name) {
    const bench::Options options(argc, argv,
                                 {{"n", "1000"},
                                  {"waves", "2"},
                                  {"seed", "1"},
                                  {"bullet", "res_zarvok/images/bullet.png"},
                                  {"player", "res_zarvok/images/players.png"},
                                  {"font", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"},
                                  {"load-dir", ""},
                                  {"scene", "waves"},
                                  {"seconds", "5"}});
    const int n = static_cast<int>(options.Int("n", 0, 10000000));
    const int waves = static_cast<int>(options.Int("waves", 0, 100000));
    const double denseSeconds = options.Number("seconds", 0.1, 100000.0);
    bool dense = false;
    if (!bench::ParseScene(options.Text("scene"), dense)) {
        std::fprintf(stderr, "%s: --scene is waves or dense, not %s\n", name,
                     options.Text("scene").c_str());
        return 2;
    }
    const auto seed = static_cast<unsigned>(options.Int("seed", 0, 4294967295L));

    sf::RenderWindow window;
    OpenWindow(window, name);

    Resources resources;
    if (!options.Text("load-dir").empty()) {
        resources.LoadFolder(options.Text("load-dir"));
    }
    const sf::Texture bulletTexture = LoadTexture(options.Text("bullet"));
    const sf::Texture playerTexture = LoadTexture(options.Text("player"));
    sf::Font font;
    if (!font.loadFromFile(options.Text("font"))) {
        std::fprintf(stderr, "%s: cannot load font %s\n", name, options.Text("font").c_str());
    }

    sf::Sprite player(playerTexture);
    player.setOrigin(playerTexture.getSize().x * 0.5f, playerTexture.getSize().y * 0.5f);
    player.setPosition(kMiddleX, kMiddleY);
    Counters counters(font);
    Bullets bullets(bulletTexture, seed);
    if (dense) {
        for (const bench::DensePlace& place : bench::DensePlaces(n)) {
            bullets.PlaceStill(static_cast<float>(place.x), static_cast<float>(place.y));
        }
    }

    bench::FrameStats stats;
    double updateSum = 0.0;  // seconds spent in the measured frames' steps
    double drawSum = 0.0;
    double displaySum = 0.0;
    double inFlightSum = 0.0;
    int wave = 0;
    double waveTime = 0.0;
    sf::Clock frameClock;
    while (window.isOpen()) {
        sf::Event event;
        while (window.pollEvent(event)) {
            if (event.type == sf::Event::Closed) {
                window.close();
            }
        }
        const sf::Time drawStart = frameClock.getElapsedTime();
        window.clear(sf::Color(0, 0, 0, 255));
        bullets.Draw(window);
        window.draw(player);
        counters.Draw(window, static_cast<float>(waveTime), bullets.Count(), 0);
        const sf::Time displayStart = frameClock.getElapsedTime();
        window.display();
        const sf::Time displayEnd = frameClock.getElapsedTime();
        const float dt = frameClock.restart().asSeconds();
        // The dense scene is one long "wave": its warm-up, then its seconds.
        const bool measured = dense ? waveTime >= bench::kDenseWarmupSeconds &&
                                          waveTime < bench::kDenseWarmupSeconds + denseSeconds
                                    : wave >= bench::kUnmeasuredWaves && bench::Measured(waveTime);
        if (measured) {
            stats.Add(dt);
            inFlightSum += static_cast<double>(bullets.Count());
            drawSum += (displayStart - drawStart).asSeconds();
            displaySum += (displayEnd - displayStart).asSeconds();
        }
        waveTime += dt;
        if (dense && waveTime >= bench::kDenseWarmupSeconds + denseSeconds) {
            break;
        }
        if (!dense && waveTime >= bench::kWaveSeconds) {
            if (waves > 0 && ++wave >= bench::kUnmeasuredWaves + waves) {
                break;
            }
            bullets.StartWave();
            waveTime = 0.0;
        }
        const sf::Time updateStart = frameClock.getElapsedTime();
        // The dense scene's bullets stand still: they turn, and none leaves.
        bullets.Update(dt, dense ? bullets.Count() : bench::ReleasedBy(n, waveTime));
        if (measured) {
            updateSum += (frameClock.getElapsedTime() - updateStart).asSeconds();
        }
    }
    const double frames = stats.Count() > 0 ? static_cast<double>(stats.Count()) : 1.0;
    char extra[160];
    std::snprintf(extra, sizeof extra, "inflight=%.1f update_ms=%.4f draw_ms=%.4f display_ms=%.4f",
                  inFlightSum / frames, updateSum * 1000.0 / frames, drawSum * 1000.0 / frames,
                  displaySum * 1000.0 / frames);
    stats.Print(name, n, extra);
    return 0;
}

}  // namespace peer

#endif  // ZARVOK_BENCH_PEERS_PEER_LOOP_H
