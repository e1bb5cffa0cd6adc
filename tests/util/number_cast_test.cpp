/*
 * Checks that converting doubles to float clamps before narrowing: ToFloat caps finite values at
 * the float range and lets infinities through, while ToCoordinate limits every value to plus or
 * minus 1e7.
 */
#include "util/number_cast.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace {

TEST(NumberCast, ClampsBeforeNarrowing) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const float maxFloat = std::numeric_limits<float>::max();
    const struct {
        double value;
        float asFloat;  // NaN checked apart
        float asCoordinate;
    } cases[] = {
        {0.0, 0.0f, 0.0f},
        {12.5, 12.5f, 12.5f},
        {-3.0, -3.0f, -3.0f},
        {1e308, maxFloat, 1e7f},
        {-1e308, -maxFloat, -1e7f},
        {inf, std::numeric_limits<float>::infinity(), 1e7f},
        {-inf, -std::numeric_limits<float>::infinity(), -1e7f},
        {2e7, 2e7f, 1e7f},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(util::ToFloat(c.value), c.asFloat) << c.value;
        EXPECT_EQ(util::ToCoordinate(c.value), c.asCoordinate) << c.value;
    }
    // NaN never compares equal, so ToFloat's NaN is checked with isnan apart from the table;
    // ToCoordinate turns NaN into 0.
    EXPECT_TRUE(std::isnan(util::ToFloat(nan)));
    EXPECT_EQ(util::ToCoordinate(nan), 0.0f);
}

}  // namespace
