// The dense scene, the same in every frame benchmark: N bullets standing
// still inside the 760 x 520 window (velocity 0), each only turning as in the
// usual scene, so every bullet is drawn in every frame (in the usual scene
// most of them are still outside the window). Their places follow one
// deterministic rule that the LÖVE peer repeats in Lua (peers/love/main.lua):
// the points of the additive sequence k * (a1, a2) modulo 1, k = 1, 2, ...,
// with a1 = 1/g and a2 = 1/g^2, g the root of g^3 = g + 1 (an even spread
// without a generator), scaled into the window less a margin; points within
// kDenseClearRadius of the window's middle are passed over, so the game's
// player standing there is never hit. All arithmetic is in double, as Lua
// counts. A run plays kDenseWarmupSeconds unmeasured, then measures the
// given seconds.
#ifndef ZARVOK_BENCH_DENSE_H
#define ZARVOK_BENCH_DENSE_H

#include <cmath>
#include <string>
#include <vector>

namespace bench {

constexpr double kDenseWidth = 760.0;
constexpr double kDenseHeight = 520.0;
// Pixels between the window's edges and the bullets' centres.
constexpr double kDenseMargin = 10.0;
// Pixels about the window's middle kept free of bullets' centres: the
// player's reach (19 pixels) and the bullet's (under 14) with room to spare.
constexpr double kDenseClearRadius = 80.0;
constexpr double kDenseA1 = 0.7548776662466927;
constexpr double kDenseA2 = 0.5698402909980532;
constexpr double kDenseWarmupSeconds = 1.0;

struct DensePlace {
    double x;
    double y;
};

// The places of the first `n` bullets of the dense scene.
inline std::vector<DensePlace> DensePlaces(int n) {
    std::vector<DensePlace> places;
    places.reserve(n > 0 ? static_cast<std::size_t>(n) : 0);
    const double middleX = kDenseWidth * 0.5;
    const double middleY = kDenseHeight * 0.5;
    for (long k = 1; static_cast<int>(places.size()) < n; ++k) {
        const double u = static_cast<double>(k) * kDenseA1;
        const double v = static_cast<double>(k) * kDenseA2;
        const double x = kDenseMargin + (u - std::floor(u)) * (kDenseWidth - 2.0 * kDenseMargin);
        const double y = kDenseMargin + (v - std::floor(v)) * (kDenseHeight - 2.0 * kDenseMargin);
        const double dx = x - middleX;
        const double dy = y - middleY;
        if (dx * dx + dy * dy >= kDenseClearRadius * kDenseClearRadius) {
            places.push_back(DensePlace{x, y});
        }
    }
    return places;
}

// The scene an option names: false for the usual waves, true for "dense".
// Any other name is refused (the caller stops).
inline bool ParseScene(const std::string& name, bool& dense) {
    if (name == "waves" || name == "dense") {
        dense = name == "dense";
        return true;
    }
    return false;
}

}  // namespace bench

#endif  // ZARVOK_BENCH_DENSE_H
