/*
 * Holds one Mersenne Twister shared by the whole process, together with the seed it was last
 * given. SeedRandom updates both at once, which lets ScriptSeed derive a value from that seed
 * without drawing from the generator.
 */
#include "util/random.h"

#include <random>

namespace util {

namespace {

std::mt19937& Generator() {
    static std::mt19937 generator(5489u);
    return generator;
}

std::uint32_t& LastSeed() {
    // This starts equal to the generator's own initial seed, so ScriptSeed matches the generator
    // even before SeedRandom is called.
    static std::uint32_t seed = 5489u;
    return seed;
}

}  // namespace

void SeedRandom(std::uint32_t seed) {
    LastSeed() = seed;
    Generator().seed(seed);
}

std::uint32_t ScriptSeed() {
    // One round of SplitMix64's mixing: neighbouring seeds give unrelated
    // script seeds.
    std::uint64_t z = LastSeed() + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // The mask keeps the result to 31 bits, in 0 to 0x7FFFFFFF.
    return static_cast<std::uint32_t>(z >> 1) & 0x7FFFFFFFu;
}

void SeedRandomFromSystem() {
    std::random_device device;
    SeedRandom(device());
}

std::uint32_t DrawSeed() {
    return static_cast<std::uint32_t>(Generator()());
}

float Random(float low, float high) {
    if (high < low) {
        const float swap = low;
        low = high;
        high = swap;
    }
    std::uniform_real_distribution<float> distribution(0.0f, 1.0f);
    const float value = low + (high - low) * distribution(Generator());
    // Rounding in low + (high - low) * d can step just past `high`, so the result is clamped back
    // to it.
    return value > high ? high : value;
}

}  // namespace util
