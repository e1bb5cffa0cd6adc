// Narrowing script numbers (doubles) without undefined behaviour.
//
// A script may give any double: 1e308, infinity, NaN. Casting one that the
// target type cannot hold is undefined, and a float far beyond the window
// overflows later where it is turned into whole pixels. These clamp first.
#ifndef ZARVOK_UTIL_NUMBER_CAST_H
#define ZARVOK_UTIL_NUMBER_CAST_H

namespace util {

// The largest distance from the origin a script coordinate keeps: far beyond
// any window, and small enough that pixel arithmetic on it stays within int.
constexpr double kMaxCoordinate = 1e7;

// `value` as a float, finite values beyond the float range clamped to the
// largest float of their sign; infinities and NaN stay as they are.
float ToFloat(double value);

// `value` as a coordinate: within -kMaxCoordinate to kMaxCoordinate, NaN as 0.
float ToCoordinate(double value);

}  // namespace util

#endif  // ZARVOK_UTIL_NUMBER_CAST_H
