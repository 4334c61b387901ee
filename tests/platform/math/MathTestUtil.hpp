// Tolerant comparisons for the maths tests.
#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "platform/math/Math.hpp"

namespace platform::test {

// One NaN or infinite component is enough to make the whole vector count as not finite.
inline bool IsFinite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

inline ::testing::AssertionResult VecNear(const Vector3& actual, const Vector3& expected,
                                          float tolerance = 1e-5f) {
    // Each axis is judged by itself, so with the default tolerance all three may be off by 1e-5 at
    // once and still pass. A NaN or infinity in actual fails even where expected holds the same
    // value.
    if (IsFinite(actual) && std::fabs(actual.x - expected.x) <= tolerance &&
        std::fabs(actual.y - expected.y) <= tolerance &&
        std::fabs(actual.z - expected.z) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") vs expected ("
           << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

// Same rotation, whichever sign the quaternion carries.
inline ::testing::AssertionResult SameRotation(const Quaternion& actual, const Quaternion& expected,
                                               float toleranceDegrees = 0.01f) {
    // Chord length in double: acos of a float dot is too coarse near 1.
    double same = 0.0, opposite = 0.0;
    const float a[] = {actual.x, actual.y, actual.z, actual.w};
    const float e[] = {expected.x, expected.y, expected.z, expected.w};
    for (int i = 0; i < 4; ++i) {
        same += (double(a[i]) - e[i]) * (double(a[i]) - e[i]);
        opposite += (double(a[i]) + e[i]) * (double(a[i]) + e[i]);
    }
    // q and -q turn a vector the same way, so the nearer of the two distances counts.
    const double chord = std::sqrt(std::fmin(same, opposite));
    // For unit quaternions a turn of A degrees gives a chord of 2 sin(A/4): 90 degrees gives about
    // 0.765, and 4 asin(0.383) is 90 again. If the chord is NaN, fmin yields 1, so the result is
    // 360 degrees and the default tolerance rejects it.
    const double degrees = 4.0 * std::asin(std::fmin(chord / 2.0, 1.0)) * 57.29577951308232;
    if (std::isfinite(degrees) && degrees <= toleranceDegrees) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ", " << actual.z << ", " << actual.w << ") is "
           << degrees << " degrees from (" << expected.x << ", " << expected.y << ", " << expected.z
           << ", " << expected.w << ")";
}

}  // namespace platform::test
