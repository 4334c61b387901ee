/*
 * Pins down the rotation conventions and the edge cases of the quaternion functions. Most tests
 * walk a table of cases and apply the resulting rotation to known axes, or compare it with one
 * built from AngleAxis, so that either sign of a quaternion passes. Exact equality is kept for
 * results that must be a given value, such as identity for a zero vector. Angles are in degrees,
 * and products apply the right-hand factor first.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "MathTestUtil.hpp"
#include "platform/math/Math.hpp"

namespace platform {
namespace {

using test::IsFinite;
using test::SameRotation;
using test::VecNear;

// Single turns fix the sign of each axis, and paired turns fix the order, since a swapped order
// would send the vector to another axis.
TEST(QuaternionTest, EulerAppliesZThenXThenY) {
    struct Case {
        const char* name;
        Vector3 euler, v, expected;
    };
    const Case cases[] = {
        {"yaw", {0, 90, 0}, Vec::forward, Vec::right},
        {"pitch", {90, 0, 0}, Vec::forward, Vec::down},
        {"roll", {0, 0, 90}, Vec::right, Vec::up},
        // Pitch before yaw: up tips forward, then the yaw turns it right.
        {"pitch then yaw", {90, 90, 0}, Vec::up, Vec::right},
        // Roll before yaw: right rolls up and the yaw leaves it there.
        {"roll then yaw", {0, 90, 90}, Vec::right, Vec::up},
        // Roll before pitch: right rolls up, then pitches to forward.
        {"roll then pitch", {90, 0, 90}, Vec::right, Vec::forward},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(VecNear(Euler(c.euler) * c.v, c.expected));
    }
    // Read from the right: roll 60 about forward, then pitch 30 about right, then yaw 45 about up.
    EXPECT_TRUE(SameRotation(Euler(30, 45, 60), AngleAxis(45, Vec::up) * AngleAxis(30, Vec::right) *
                                                    AngleAxis(60, Vec::forward)));
}

// Angles read back lie in [0, 360), so -10 comes back as 350 and a yaw of 370 as 10.
TEST(QuaternionTest, EulerAnglesReadBackInRange) {
    struct Case {
        Vector3 in, expected;
    };
    const Case cases[] = {
        {{-10, 0, 0}, {350, 0, 0}},     {{30, 45, 60}, {30, 45, 60}}, {{0, -90, 0}, {0, 270, 0}},
        {{10, 370, -5}, {10, 10, 355}}, {{0, 0, 0}, {0, 0, 0}},       {{90, 30, 0}, {90, 30, 0}},
        {{-90, 200, 0}, {270, 200, 0}}, {{0, 180, 0}, {0, 180, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.in.x << ", " << c.in.y << ", " << c.in.z);
        EXPECT_TRUE(VecNear(EulerAngles(Euler(c.in)), c.expected, 1e-3f));
    }

    // Over a grid, including straight up and down: the reading is in range and names the same
    // rotation, even where y and z cannot be told apart.
    for (float x = -180; x <= 180; x += 22.5f) {
        // x passes through -90 and 90 exactly, where yaw and roll turn about the same line. The
        // grid has 17 * 9 * 7 = 1071 rotations.
        for (float y = -180; y <= 180; y += 45) {
            for (float z = -90; z <= 90; z += 30) {
                const Quaternion q = Euler(x, y, z);
                const Vector3 e = EulerAngles(q);
                SCOPED_TRACE(::testing::Message() << x << ", " << y << ", " << z);
                for (const float a : {e.x, e.y, e.z}) {
                    ASSERT_GE(a, 0.0f);
                    ASSERT_LT(a, 360.0f);
                }
                // The rotations are compared, not the angles, because two triples can name one
                // rotation: (180, 0, 0) is the same as (0, 180, 180).
                ASSERT_TRUE(SameRotation(Euler(e), q, 0.01f));
            }
        }
    }
    // Just short of straight up the reading is less exact, so 0.05 degrees is allowed here instead
    // of 0.01.
    EXPECT_TRUE(
        SameRotation(Euler(EulerAngles(Euler(89.99f, 20, 30))), Euler(89.99f, 20, 30), 0.05f));
}

// A tiny angle reads as exactly no turn: 0.1 degrees gives 0 while 0.3 is kept. The 0.01 tolerance
// is small enough to tell these apart, and the cutoff may lie anywhere between them.
TEST(QuaternionTest, RotationAngleNearIdentityCutoff) {
    struct Case {
        const char* name;
        Quaternion p, q;
        float expected;
    };
    const Quaternion ninety = AngleAxis(90, Vec::up);
    const Case cases[] = {
        {"same", ninety, ninety, 0.0f},
        {"negated", ninety, -ninety, 0.0f},
        {"below cutoff", Quat::identity, AngleAxis(0.1f, Vec::up), 0.0f},
        {"above cutoff", Quat::identity, AngleAxis(0.3f, Vec::up), 0.3f},
        {"ten", AngleAxis(10, Vec::right), AngleAxis(20, Vec::right), 10.0f},
        {"half turn", Quat::identity, AngleAxis(180, Vec::forward), 180.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(RotationAngle(c.p, c.q), c.expected, 0.01f);
    }
}

TEST(QuaternionTest, InterpolationTakesShortestPathAndClamps) {
    const Quaternion from = Quat::identity;
    const Quaternion to = AngleAxis(90, Vec::up);
    using Interp = Quaternion (*)(const Quaternion&, const Quaternion&, float);
    // The casts pick the quaternion overloads, as both names also exist for vectors.
    for (const Interp interp : {static_cast<Interp>(&Slerp), static_cast<Interp>(&Lerp)}) {
        // Without a sign flip, the way to -to would be the long one, and its half-way point a yaw
        // of -135 instead of 45.
        for (const Quaternion& target : {to, -to}) {
            const Quaternion half = interp(from, target, 0.5f);
            // A plain average of the two quaternions would have a squared length of about 0.85, so
            // this catches a missing normalisation in Lerp.
            EXPECT_NEAR(Dot(half, half), 1.0f, 1e-5f);
            EXPECT_TRUE(SameRotation(half, AngleAxis(45, Vec::up)));
            EXPECT_TRUE(SameRotation(interp(from, target, 2.0f), to));
            EXPECT_TRUE(SameRotation(interp(from, target, -1.0f), from));
        }
    }
    EXPECT_TRUE(SameRotation(RotateTowards(from, to, 30), AngleAxis(30, Vec::up)));
    // Only 90 degrees remain, so a step of 200 must land on the target itself, without rounding.
    EXPECT_EQ(RotateTowards(from, to, 200), to);
}

TEST(QuaternionTest, LookRotationRoundTrip) {
    const Vector3 forwards[] = {Vec::forward, Vec::back, Vec::right * 5.0f, Vector3(0.3f, -1, 0.2f),
                                Vector3(-2, 0.5f, -1)};
    for (const Vector3& f : forwards) {
        SCOPED_TRACE(::testing::Message() << f.x << ", " << f.y << ", " << f.z);
        const Quaternion q = LookRotation(f);
        EXPECT_TRUE(VecNear(q * Vec::forward, Normalized(f)));
        const Vector3 up = q * Vec::up;
        EXPECT_NEAR(Dot(up, Normalized(f)), 0.0f, 1e-5f);
        EXPECT_GT(Dot(up, Vec::up), 0.0f);
        // The dot product reaches the full length of the cross product only if the right axis
        // points along it, which rules out any roll.
        EXPECT_NEAR(Dot(q * Vec::right, Cross(Vec::up, f)), Magnitude(Cross(Vec::up, f)), 1e-4f);
    }
    const Quaternion q = Euler(30, 45, 10);
    // The rotated up carries the roll of 10 degrees, which the forward direction alone could not
    // give back.
    EXPECT_TRUE(SameRotation(LookRotation(q * Vec::forward, q * Vec::up), q));
}

TEST(QuaternionTest, LookRotationDegenerateInputs) {
    EXPECT_EQ(LookRotation(Vec::zero), Quat::identity);
    struct Case {
        const char* name;
        Vector3 forward, up;
    };
    const Case cases[] = {
        {"along up", Vec::up * 2.0f, Vec::up},
        {"along down", Vec::down, Vec::up},
        {"zero up", Vec::right, Vec::zero},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With up parallel to forward or zero, the roll is undetermined. Only unit length and the
        // forward direction are therefore checked.
        const Quaternion q = LookRotation(c.forward, c.up);
        EXPECT_NEAR(Dot(q, q), 1.0f, 1e-5f);
        EXPECT_TRUE(VecNear(q * Vec::forward, Normalized(c.forward)));
    }
}

TEST(QuaternionTest, FromToRotationAndInverse) {
    struct Case {
        const char* name;
        Vector3 from, to;
    };
    const Case cases[] = {
        {"quarter", Vec::forward, Vec::right * 3.0f},        {"opposite", Vec::forward, Vec::back},
        {"opposite vertical", Vec::up, Vec::down},           {"same", Vec::up, Vec::up * 2.0f},
        {"oblique", Vector3(1, 2, 3), Vector3(-3, 1, 0.5f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // For opposite directions the cross product is zero and gives no axis, so any half turn
        // that maps one onto the other is accepted.
        const Quaternion q = FromToRotation(c.from, c.to);
        ASSERT_TRUE(IsFinite(q * Vec::one));
        // Both sides are normalised because a rotation keeps length, while the cases mix lengths
        // such as 1 and 3.
        EXPECT_TRUE(VecNear(q * Normalized(c.from), Normalized(c.to)));
        EXPECT_TRUE(VecNear(Inverse(q) * (q * c.from), c.from));
    }
    EXPECT_EQ(FromToRotation(Vec::zero, Vec::up), Quat::identity);
    EXPECT_EQ(AngleAxis(45, Vec::zero), Quat::identity);
}

}  // namespace
}  // namespace platform
