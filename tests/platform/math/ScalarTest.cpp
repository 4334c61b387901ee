/*
 * Checks the scalar helpers at the places where plain arithmetic would go wrong: factors outside 0
 * to 1, zero periods and spans, angles across the 0/360 seam, integer overflow, and floats that do
 * not fit an int32. Most tests are tables of inputs and expected results. The SmoothDamp tests
 * instead run a loop, feeding value and velocity from each step into the next, and check every
 * step as well as the end state.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "MathTestUtil.hpp"
#include "platform/math/Math.hpp"

namespace platform {
namespace {

using test::VecNear;

TEST(ScalarTest, LerpClampsFactorForEveryType) {
    struct Case {
        float t;
        float expected;
    };
    // At 0.25 the result is 2 + 4 * 0.25 = 3, while -1 and 3 stay at the ends, 2 and 6.
    const Case cases[] = {{-1.0f, 2.0f}, {0.0f, 2.0f}, {0.25f, 3.0f}, {1.0f, 6.0f}, {3.0f, 6.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        EXPECT_FLOAT_EQ(Lerp(2.0f, 6.0f, c.t), c.expected);
        EXPECT_TRUE(VecNear(Lerp(Vector3(2.0f), Vector3(6.0f), c.t), Vector3(c.expected)));
        // Only the factor is clamped, not the channels: colour values above 1 come through
        // unchanged.
        const Color lerped = Lerp(Color{2, 2, 2, 2}, Color{6, 6, 6, 6}, c.t);
        EXPECT_EQ(lerped, (Color{c.expected, c.expected, c.expected, c.expected}));
    }
    EXPECT_FLOAT_EQ(LerpUnclamped(2.0f, 6.0f, 2.0f), 10.0f);
    // Unclamped this would be (10 - 2) / 4 = 2. The next case has equal ends, where the division
    // would be 0 / 0, and must read 0.
    EXPECT_FLOAT_EQ(InverseLerp(2.0f, 6.0f, 10.0f), 1.0f);
    EXPECT_FLOAT_EQ(InverseLerp(3.0f, 3.0f, 3.0f), 0.0f);
}

TEST(ScalarTest, RepeatAndDeltaAngle) {
    EXPECT_FLOAT_EQ(Repeat(-1.0f, 360.0f), 359.0f);
    EXPECT_FLOAT_EQ(Repeat(725.0f, 360.0f), 5.0f);
    EXPECT_EQ(Repeat(5.0f, 0.0f), 0.0f);  // no NaN from a zero period

    struct Case {
        float current, target, expected;
    };
    // The result is the shorter way round, in (-180, 180]: 10 to 350 is -20 rather than 340, and
    // an exact half turn counts as +180.
    const Case cases[] = {
        {10, 350, -20}, {350, 10, 20}, {0, 180, 180}, {0, 190, -170}, {-720, 45, 45}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(DeltaAngle(c.current, c.target), c.expected)
            << c.current << " -> " << c.target;
    }
}

TEST(ScalarTest, SmoothDampSettlesWithoutOvershoot) {
    for (const float target : {10.0f, -10.0f}) {
        SCOPED_TRACE(target);
        float value = 0.0f;
        float velocity = 0.0f;
        float previous = value;
        // 300 steps of 0.02 make 6 s, twenty times the smoothing time of 0.3, so the value has
        // time to settle.
        for (int i = 0; i < 300; ++i) {
            // The call updates velocity in place, so the same variable must be passed at every
            // step.
            value = SmoothDamp(value, target, velocity, 0.3f, kInfinity, 0.02f);
            ASSERT_LE(std::fabs(value), std::fabs(target)) << "step " << i;
            ASSERT_GE(std::fabs(value), std::fabs(previous)) << "step " << i;
            previous = value;
        }
        EXPECT_NEAR(value, target, 1e-3f);
        EXPECT_NEAR(velocity, 0.0f, 1e-2f);
    }

    // The speed limit holds the approach back.
    float velocity = 0.0f;
    // At a top speed of 1, a step of 0.02 s covers about 0.02, and the bound of 0.03 leaves some
    // slack.
    const float limited = SmoothDamp(0.0f, 100.0f, velocity, 0.3f, 1.0f, 0.02f);
    EXPECT_LT(limited, 0.03f);

    // A paused frame at rest must not turn the velocity into NaN.
    velocity = 0.0f;
    // Deriving the velocity as change over time would be 0 / 0 for a step of zero length.
    EXPECT_EQ(SmoothDamp(4.0f, 4.0f, velocity, 0.3f, kInfinity, 0.0f), 4.0f);
    EXPECT_EQ(velocity, 0.0f);
}

TEST(ScalarTest, VectorSmoothDampSettlesWithoutOvershoot) {
    const Vector3 target(3.0f, -4.0f, 12.0f);
    Vector3 value = Vec::zero;
    Vector3 velocity = Vec::zero;
    float previous = 0.0f;
    for (int i = 0; i < 300; ++i) {
        value = SmoothDamp(value, target, velocity, 0.25f, kInfinity, 0.02f);
        // Share of the way covered along the line to the target.
        const float progress = Dot(value, target) / Dot(target, target);
        // Progress is Dot(value, target) / 169, so 1 means level with the target whatever the
        // signs of its components.
        ASSERT_LE(progress, 1.0f) << "overshot at step " << i;
        ASSERT_GE(progress, previous) << "step " << i;
        previous = progress;
    }
    EXPECT_TRUE(VecNear(value, target, 1e-3f));
    EXPECT_TRUE(VecNear(velocity, Vec::zero, 1e-2f));
}

TEST(ScalarTest, WrapArithmetic) {
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    EXPECT_EQ(WrapAdd(kMax, 1), kMin);
    EXPECT_EQ(WrapAdd(kMin, -1), kMax);
    EXPECT_EQ(WrapAdd(-5, 3), -2);
    // Twice the maximum is 2^32 - 2, which wraps modulo 2^32 to -2.
    EXPECT_EQ(WrapMul(kMax, 2), -2);
    EXPECT_EQ(WrapMul(5381, 33), 177573);
}

TEST(ScalarTest, FloatToIntConversionsSaturate) {
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float f;
        std::int32_t trunc, floor, ceil, round;
    };
    // NaN becomes 0 and values out of range stop at the nearest limit. 2147483520 is the largest
    // float below 2^31 and must pass unchanged. Rounding sends ties to the even neighbour: 2.5 to
    // 2, 3.5 to 4, -2.5 to -2.
    const Case cases[] = {
        {nan, 0, 0, 0, 0},
        {kInfinity, kMax, kMax, kMax, kMax},
        {-kInfinity, kMin, kMin, kMin, kMin},
        {3e9f, kMax, kMax, kMax, kMax},
        {-3e9f, kMin, kMin, kMin, kMin},
        {-2147483648.0f, kMin, kMin, kMin, kMin},
        {2147483520.0f, 2147483520, 2147483520, 2147483520, 2147483520},
        {-2.7f, -2, -3, -2, -3},
        {2.7f, 2, 2, 3, 3},
        {2.5f, 2, 2, 3, 2},
        {3.5f, 3, 3, 4, 4},
        {-2.5f, -2, -3, -2, -2},
        {-0.0f, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.f);
        EXPECT_EQ(FloatToIntTrunc(c.f), c.trunc);
        EXPECT_EQ(FloorToInt(c.f), c.floor);
        EXPECT_EQ(CeilToInt(c.f), c.ceil);
        EXPECT_EQ(RoundToInt(c.f), c.round);
    }
}

TEST(ScalarTest, Approximately) {
    EXPECT_TRUE(Approximately(1.0f, 1.0000001f));
    EXPECT_TRUE(Approximately(0.0f, 0.0f));
    EXPECT_FALSE(Approximately(1.0f, 1.0001f));
    // The tolerance shrinks with the operands, so even 1e-30 is told apart from zero.
    EXPECT_FALSE(Approximately(0.0f, 1e-30f));
}

}  // namespace
}  // namespace platform
