/*
 * Covers the vector functions of the maths library: angles between vectors, projections, length
 * limits, stepping and spherical interpolation. The cases concentrate on inputs with no direction
 * or an ambiguous one, such as zero, parallel and opposite vectors, where a bare formula would
 * divide by zero or leave the domain of acos. Results are compared per component with VecNear, or
 * exactly where a cutoff must give a true zero. Angles are in degrees.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "MathTestUtil.hpp"
#include "platform/math/Math.hpp"

namespace platform {
namespace {

using test::IsFinite;
using test::VecNear;

// A vector without a usable direction gives an angle of 0 instead of NaN.
TEST(VectorTest, VectorAngleEdgeCases) {
    struct Case {
        const char* name;
        Vector3 a, b;
        float expected;
    };
    const Case cases[] = {
        {"zero first", Vec::zero, Vec::forward, 0.0f},
        {"both zero", Vec::zero, Vec::zero, 0.0f},
        // Perpendicular, but the product of squared lengths is under the cutoff.
        {"tiny", Vector3(1e-8f, 0, 0), Vector3(0, 1e-8f, 0), 0.0f},
        {"parallel", Vec::forward, Vec::forward * 7.0f, 0.0f},
        {"antiparallel", Vec::up, Vec::down * 0.5f, 180.0f},
        {"perpendicular", Vec::right * 2.0f, Vec::up * 3.0f, 90.0f},
        {"45 degrees", Vector3(1, 0, 0), Vector3(1, 1, 0), 45.0f},
        // Rounding puts the cosine at 1.00000012; unclamped, acos would give NaN.
        {"parallel past 1", Vector3(-1.88243878f, -0.672535419f, -0.926635742f),
         Vector3(-1.91721964f, -0.684961498f, -0.9437567f), 0.0f},
        {"antiparallel past -1", Vector3(-0.496170998f, -0.256771088f, 0.352138996f),
         Vector3(0.206312209f, 0.106767647f, -0.146422446f), 180.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const float angle = VectorAngle(c.a, c.b);
        EXPECT_FALSE(std::isnan(angle));
        EXPECT_NEAR(angle, c.expected, 1e-3f);
    }
}

// Turning from forward to right about up is positive, and so is turning from forward to down about
// right, matching the signs of yaw and pitch in Euler.
TEST(VectorTest, SignedAngleFollowsLeftHandedAxes) {
    EXPECT_NEAR(SignedAngle(Vec::forward, Vec::right, Vec::up), 90.0f, 1e-4f);
    EXPECT_NEAR(SignedAngle(Vec::forward, Vec::left, Vec::up), -90.0f, 1e-4f);
    EXPECT_NEAR(SignedAngle(Vec::forward, Vec::down, Vec::right), 90.0f, 1e-4f);
}

TEST(VectorTest, SlopeAngleAndWallSteepness) {
    // Builds a unit normal leaning away from up towards +x by the given angle; 120 degrees gives
    // about (0.87, -0.5, 0), which faces partly down.
    const auto tilted = [](float degrees) {
        const float r = degrees * kDeg2Rad;
        return Vector3(std::sin(r), std::cos(r), 0.0f);
    };
    struct Case {
        const char* name;
        Vector3 normal;
        float slope, steepness;
    };
    const Case cases[] = {
        {"floor", Vec::up, 0.0f, 0.0f},
        {"wall", Vec::left, 90.0f, 90.0f},
        {"ceiling", Vec::down, 180.0f, 0.0f},
        {"20 degree slope", tilted(20.0f), 20.0f, 20.0f},
        {"40 degree slope", tilted(40.0f), 40.0f, 40.0f},
        {"overhang", tilted(120.0f), 120.0f, 60.0f},
        // Slightly long normals from a physics query must not leave acos's domain.
        {"long floor normal", Vector3(0, 1.0000001f, 0), 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(SlopeAngle(c.normal), c.slope, 1e-3f);
        // Steepness equals the slope up to 90 degrees and then falls again, so an overhang of 120
        // gives 180 - 120 = 60 and a ceiling gives 0.
        EXPECT_NEAR(WallSteepness(c.normal), c.steepness, 1e-3f);
    }
}

TEST(VectorTest, NormalizedAndNearZeroCutoffs) {
    EXPECT_TRUE(VecNear(Normalized(Vector3(3, 4, 0)), Vector3(0.6f, 0.8f, 0)));
    // Below the length cutoff the result is exactly zero, not a unit vector made from noise, so
    // callers can get a zero direction back.
    EXPECT_EQ(Normalized(Vector3(1e-6f, 0, 0)), Vec::zero);
    EXPECT_EQ(Normalized(Vector2(0, 5e-6f)), Vector2(0.0f));
    EXPECT_TRUE(IsNearZero(Vector3(5e-6f, 0, 0)));
    // With the line above, this places the cutoff between 5e-6 and 2e-5.
    EXPECT_FALSE(IsNearZero(Vector3(2e-5f, 0, 0)));
}

TEST(VectorTest, ProjectionsAndLimits) {
    const Vector3 v(3, 4, 5);
    // The normal need not have unit length: 8 / 4 = 2 times (0, 2, 0) removes exactly the y of 4.
    EXPECT_TRUE(VecNear(ProjectOnPlane(v, Vec::up * 2.0f), Vector3(3, 0, 5)));
    // A zero normal removes nothing, whereas projecting onto a zero vector, below, leaves nothing.
    EXPECT_TRUE(VecNear(ProjectOnPlane(v, Vec::zero), v));
    EXPECT_TRUE(VecNear(Project(v, Vec::forward * 3.0f), Vector3(0, 0, 5)));
    EXPECT_TRUE(VecNear(Project(v, Vec::zero), Vec::zero));
    // A length of 10 is cut to 5 by halving the vector, keeping its direction. The shorter vector
    // on the next line is left alone.
    EXPECT_TRUE(VecNear(ClampMagnitude(Vector3(0, 6, 8), 5.0f), Vector3(0, 3, 4)));
    EXPECT_TRUE(VecNear(ClampMagnitude(Vector3(0, 0.6f, 0.8f), 5.0f), Vector3(0, 0.6f, 0.8f)));
    EXPECT_TRUE(VecNear(MoveTowards(Vec::zero, Vector3(0, 0, 10), 3.0f), Vector3(0, 0, 3)));
    EXPECT_TRUE(VecNear(MoveTowards(Vec::zero, Vector3(0, 0, 1), 3.0f), Vector3(0, 0, 1)));
    EXPECT_FLOAT_EQ(MoveTowards(5.0f, -5.0f, 2.0f), 3.0f);
    // Only 1 remains, less than the step of 2, so the value lands on the target instead of passing
    // it.
    EXPECT_FLOAT_EQ(MoveTowards(5.0f, 4.0f, 2.0f), 4.0f);
}

TEST(VectorTest, SlerpInterpolatesAngleAndLength) {
    // (h, 0, h) is the unit vector half-way between forward and right.
    const float h = std::sqrt(0.5f);
    struct Case {
        const char* name;
        Vector3 a, b;
        float t;
        Vector3 expected;
    };
    // Direction and length are interpolated separately: lengths 2 and 4 give 3 at the half-way
    // point. A zero end has no direction, so the other end is merely scaled, as in 1 * (1 - 0.25)
    // = 0.75. The factor is clamped to 0 to 1.
    const Case cases[] = {
        {"quarter turn", Vec::forward, Vec::right, 0.5f, Vector3(h, 0, h)},
        {"lengths lerp", Vec::forward * 2.0f, Vec::right * 4.0f, 0.5f, Vector3(h, 0, h) * 3.0f},
        {"parallel", Vec::forward, Vec::forward * 3.0f, 0.5f, Vec::forward * 2.0f},
        {"zero start", Vec::zero, Vec::forward * 2.0f, 0.5f, Vec::forward},
        {"zero end", Vec::forward, Vec::zero, 0.25f, Vec::forward * 0.75f},
        {"t above 1", Vec::forward, Vec::right, 2.0f, Vec::right},
        {"t below 0", Vec::forward, Vec::right, -1.0f, Vec::forward},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(VecNear(Slerp(c.a, c.b, c.t), c.expected));
    }

    // Antiparallel ends: any half-way direction will do, but it must be a real one.
    const Vector3 half = Slerp(Vec::forward, Vec::back * 3.0f, 0.5f);
    ASSERT_TRUE(IsFinite(half));
    // The length is midway between 1 and 3, and half of the 180 degree turn leaves the vector
    // perpendicular to both ends.
    EXPECT_NEAR(Magnitude(half), 2.0f, 1e-5f);
    EXPECT_NEAR(Dot(half, Vec::forward), 0.0f, 1e-5f);
    EXPECT_TRUE(VecNear(Slerp(Vec::forward, Vec::back * 3.0f, 1.0f), Vec::back * 3.0f));
}

}  // namespace
}  // namespace platform
