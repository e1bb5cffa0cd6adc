// The process-wide random number generator.
#ifndef ZARVOK_UTIL_RANDOM_H
#define ZARVOK_UTIL_RANDOM_H

#include <cstdint>

namespace util {

// Seeds the generator; the game seeds it once at start-up, tests to repeat a run.
void SeedRandom(std::uint32_t seed);

// Seeds the generator from the system's entropy source.
void SeedRandomFromSystem();

// A uniformly distributed float between `low` and `high` (either order).
float Random(float low, float high);

}  // namespace util

#endif  // ZARVOK_UTIL_RANDOM_H
