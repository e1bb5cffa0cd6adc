/*
 * Narrows doubles to floats for the two cases the header names, clamping first so the cast is
 * always defined.
 */
#include "util/number_cast.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace util {

float ToFloat(double value) {
    if (!std::isfinite(value)) {
        return static_cast<float>(value);
    }
    const double high = std::numeric_limits<float>::max();
    return static_cast<float>(std::clamp(value, -high, high));
}

float ToCoordinate(double value) {
    if (std::isnan(value)) {
        // Without this check, std::clamp would pass NaN straight through, because every comparison
        // with NaN is false.
        return 0.0f;
    }
    return static_cast<float>(std::clamp(value, -kMaxCoordinate, kMaxCoordinate));
}

}  // namespace util
