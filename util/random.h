// The process-wide random number generator.
#ifndef ZARVOK_UTIL_RANDOM_H
#define ZARVOK_UTIL_RANDOM_H

#include <cstdint>

namespace util {

// Seeds the generator; the game seeds it once at start-up, tests to repeat a run.
void SeedRandom(std::uint32_t seed);

// Seeds the generator from the system's entropy source.
void SeedRandomFromSystem();

// A seed drawn from the generator, for it to be seeded with later (a round's,
// kept in its replay): as random as the generator's own seed.
std::uint32_t DrawSeed();

// A seed for the scripts' own generator (Lua's math.random), derived from the
// seed the game's generator was given last without drawing from it, so the
// game's own sequence stays what that seed makes it.
std::uint32_t ScriptSeed();

// A uniformly distributed float between `low` and `high` (either order).
float Random(float low, float high);

}  // namespace util

#endif  // ZARVOK_UTIL_RANDOM_H
