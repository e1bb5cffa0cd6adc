#include "game/round/step_clock.h"

#include <algorithm>
#include <cmath>

namespace {

// How close to a whole number of steps a frame's time counts as it.
constexpr double kSnap = 0.2;

}  // namespace

int StepClock::Take(float seconds, float speed) {
    if (!(seconds > 0.0f)) {
        return 0;
    }
    const double counted = std::min(seconds, kLongestFrame) * std::max(speed, 0.0f);
    carried_ += counted * kStepsPerSecond;
    const double steps = std::floor(carried_ + kSnap);
    carried_ -= steps;
    return static_cast<int>(steps);
}
