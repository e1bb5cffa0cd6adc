// The frame loop shared by the plain SFML peers: the same options, window,
// player sprite, counters, waves, timing and result line; only how the
// bullets are kept and drawn differs between the peers (the `Bullets`
// parameter).
#ifndef ZARVOK_BENCH_PEERS_PEER_LOOP_H
#define ZARVOK_BENCH_PEERS_PEER_LOOP_H

#include <cstdio>
#include <string>

#include <SFML/Graphics.hpp>

#include "common/frame_stats.h"
#include "common/options.h"
#include "common/waves.h"
#include "peers/resources.h"
#include "peers/scene.h"

namespace peer {

// Options: --n bullets, --waves measured (after one unmeasured wave), --seed,
// --bullet and --player image files, --font, and --load-dir, a resource
// folder loaded whole before the first frame (for the start-up comparison;
// --waves 0 then runs until the process is ended).
//
// `Bullets` provides: Bullets(const sf::Texture&, unsigned seed);
// void StartWave(std::size_t n), which launches n bullets at once from the
// circle; void Update(float dt); void Draw(sf::RenderTarget&);
// std::size_t Count() const.
template <typename Bullets>
int RunPeer(int argc, char** argv, const char* name) {
    const bench::Options options(argc, argv,
                                 {{"n", "1000"},
                                  {"waves", "2"},
                                  {"seed", "1"},
                                  {"bullet", "res_zarvok/images/bullet.png"},
                                  {"player", "res_zarvok/images/players.png"},
                                  {"font", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"},
                                  {"load-dir", ""}});
    const int n = static_cast<int>(options.Int("n", 0, 10000000));
    const int waves = static_cast<int>(options.Int("waves", 0, 100000));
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
    bullets.StartWave(static_cast<std::size_t>(n));

    bench::FrameStats stats;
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
        window.clear(sf::Color(0, 0, 0, 255));
        bullets.Draw(window);
        window.draw(player);
        counters.Draw(window, static_cast<float>(waveTime), bullets.Count(), 0);
        window.display();
        const float dt = frameClock.restart().asSeconds();
        if (wave >= bench::kUnmeasuredWaves) {
            stats.Add(dt);
        }
        waveTime += dt;
        if (waveTime >= bench::kWaveSeconds) {
            if (waves > 0 && ++wave >= bench::kUnmeasuredWaves + waves) {
                break;
            }
            bullets.StartWave(static_cast<std::size_t>(n));
            waveTime = 0.0;
        }
        bullets.Update(dt);
    }
    stats.Print(name, n);
    return 0;
}

}  // namespace peer

#endif  // ZARVOK_BENCH_PEERS_PEER_LOOP_H
