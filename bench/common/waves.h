// The scene every frame benchmark measures, so the game and its peers draw
// the same thing: waves. A wave sends N bullets from the circle of radius 608
// about the window's middle towards the middle at 196 pixels per second,
// released evenly over its first kReleaseSeconds; it is measured from then
// until kWaveSeconds, before any bullet can come within 19 pixels of the
// middle, where the game's player stands. So in the game the round is still
// being played: a hit ends it, and with a steady stream of N >= 50 bullets the
// player is hit within about a second, after which the fail screen would be
// measured instead. (Releasing a wave over half a second, not at once, keeps
// its bullets from all reaching the player in the same frame.) Then the next
// wave.
#ifndef ZARVOK_BENCH_WAVES_H
#define ZARVOK_BENCH_WAVES_H

#include <cmath>
#include <cstddef>

namespace bench {

constexpr double kReleaseSeconds = 0.5;
// (608 - 19) / 196 = 3.005 seconds until the first bullet can touch the player.
constexpr double kWaveSeconds = 3.0;

// Waves run before measuring starts: the first one warms caches, glyphs and
// the graphics driver.
constexpr int kUnmeasuredWaves = 1;

// Bullets of a wave of n released by `waveTime` seconds into it.
inline std::size_t ReleasedBy(int n, double waveTime) {
    if (waveTime >= kReleaseSeconds) {
        return static_cast<std::size_t>(n);
    }
    return static_cast<std::size_t>(std::ceil(static_cast<double>(n) * waveTime / kReleaseSeconds));
}

// Whether a frame drawn `waveTime` seconds into a wave is measured.
inline bool Measured(double waveTime) {
    return waveTime >= kReleaseSeconds && waveTime < kWaveSeconds;
}

}  // namespace bench

#endif  // ZARVOK_BENCH_WAVES_H
