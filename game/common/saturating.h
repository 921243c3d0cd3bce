// Arithmetic on authored values kept defined: the loader's ranges keep them far from the int limits,
// but sums and products over many of them are done wide and brought back to int at the limit, never
// past it.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace game {

inline int SaturatedInt(int64_t v) {
    constexpr int64_t lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    return int(v < lo ? lo : v > hi ? hi : v);
}

// A whole number of a real one: NaN counts as 0 (no amount), anything past the limits as the limit.
inline int SaturatedInt(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return std::numeric_limits<int>::max();
    if (v <= -2147483648.0) return std::numeric_limits<int>::min();
    return int(v);
}

inline int SaturatedInt(float v) {
    return SaturatedInt(double(v));
}

}  // namespace game
