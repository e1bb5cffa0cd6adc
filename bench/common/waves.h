// The scene every frame benchmark measures, so the game and its peers draw
// the same thing: waves. A wave releases all N bullets at once from the
// circle of radius 608 about the window's middle, flying towards the middle
// at 196 pixels per second; it is measured for its first kWaveSeconds, before
// any bullet can come within 19 pixels of the middle, where the game's player
// stands: so in the game the round is still being played (a hit ends it, and
// at a steady flow of N >= 50 bullets the player is hit within about a second,
// after which the fail screen would be measured instead). Then the next wave.
#ifndef ZARVOK_BENCH_WAVES_H
#define ZARVOK_BENCH_WAVES_H

namespace bench {

// (608 - 19) / 196 = 3.005 seconds until a bullet can first touch the player.
constexpr double kWaveSeconds = 3.0;

// Waves run before measuring starts: the first one warms caches, glyphs and
// the graphics driver.
constexpr int kUnmeasuredWaves = 1;

}  // namespace bench

#endif  // ZARVOK_BENCH_WAVES_H
