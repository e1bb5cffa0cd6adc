#include "util/random.h"

#include <random>

namespace util {

namespace {

std::mt19937& Generator() {
    static std::mt19937 generator(5489u);
    return generator;
}

}  // namespace

void SeedRandom(std::uint32_t seed) {
    Generator().seed(seed);
}

void SeedRandomFromSystem() {
    std::random_device device;
    SeedRandom(device());
}

float Random(float low, float high) {
    if (high < low) {
        const float swap = low;
        low = high;
        high = swap;
    }
    std::uniform_real_distribution<float> distribution(0.0f, 1.0f);
    const float value = low + (high - low) * distribution(Generator());
    return value > high ? high : value;
}

}  // namespace util
