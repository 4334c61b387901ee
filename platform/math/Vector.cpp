/*
 * Vector arithmetic on top of GLM, with lengths, projections and angles built from Dot and Cross.
 * Squared lengths are compared where possible so that a root is taken only when needed.
 * Zero-length inputs are caught before a division and get a defined result instead of NaN. The
 * functions keep no state; SmoothDamp's velocity belongs to the caller, who passes it back on each
 * step.
 */
#include "platform/math/Vector.hpp"

#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

#include "platform/math/Scalar.hpp"

namespace platform {

Vector3 AnyPerpendicular(const Vector3& d) {
    Vector3 p = Cross(Vec::up, d);
    // For unit d this holds within about 0.001 radians of vertical, where the first cross product
    // is too short to give a direction. For d = up the fallback gives +z.
    if (SqrMagnitude(p) < 1e-6f) p = Cross(Vec::right, d);
    return Normalized(p);
}

float Dot(const Vector3& a, const Vector3& b) {
    return glm::dot(a, b);
}
float Dot(const Vector2& a, const Vector2& b) {
    return glm::dot(a, b);
}

Vector3 Cross(const Vector3& a, const Vector3& b) {
    return glm::cross(a, b);
}

float SqrMagnitude(const Vector3& v) {
    return Dot(v, v);
}
float SqrMagnitude(const Vector2& v) {
    return Dot(v, v);
}
float Magnitude(const Vector3& v) {
    return glm::length(v);
}
float Magnitude(const Vector2& v) {
    return glm::length(v);
}

Vector3 Normalized(const Vector3& v) {
    const float mag = Magnitude(v);
    if (mag < kNormalizeEpsilon) return Vec::zero;
    return v / mag;
}

Vector2 Normalized(const Vector2& v) {
    const float mag = Magnitude(v);
    if (mag < kNormalizeEpsilon) return Vector2(0.0f);
    return v / mag;
}

float Distance(const Vector3& a, const Vector3& b) {
    return glm::distance(a, b);
}
float Distance(const Vector2& a, const Vector2& b) {
    return glm::distance(a, b);
}
// The same cutoff as Normalized: a squared length of 1e-10 is a length of 1e-5.
bool IsNearZero(const Vector3& v) {
    return SqrMagnitude(v) < kNearZeroSqr;
}
bool IsNearZero(const Vector2& v) {
    return SqrMagnitude(v) < kNearZeroSqr;
}

// Dividing by the squared length lets n have any length: v = (3, 4, 0) and n = (0, 2, 0) give dot
// 8 over 4, so (0, 4, 0) is removed and (3, 0, 0) remains.
Vector3 ProjectOnPlane(const Vector3& v, const Vector3& n) {
    const float sqrMag = SqrMagnitude(n);
    if (sqrMag < std::numeric_limits<float>::denorm_min()) return v;
    const float dot = Dot(v, n);
    return v - n * dot / sqrMag;
}

// The counterpart of ProjectOnPlane: the two results add up to v, apart from rounding, even for a
// zero normal.
Vector3 Project(const Vector3& v, const Vector3& onNormal) {
    const float sqrMag = SqrMagnitude(onNormal);
    if (sqrMag < std::numeric_limits<float>::denorm_min()) return Vec::zero;
    const float dot = Dot(v, onNormal);
    return onNormal * dot / sqrMag;
}

Vector3 ClampMagnitude(const Vector3& v, float maxLength) {
    const float sqrMag = SqrMagnitude(v);
    // A zero vector returns here, so the division below never sees a zero length.
    if (sqrMag <= maxLength * maxLength) return v;
    return v / std::sqrt(sqrMag) * maxLength;
}

Vector2 ClampMagnitude(const Vector2& v, float maxLength) {
    const float sqrMag = SqrMagnitude(v);
    if (sqrMag <= maxLength * maxLength) return v;
    return v / std::sqrt(sqrMag) * maxLength;
}

Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDelta) {
    const Vector3 toTarget = target - current;
    const float sqrDist = SqrMagnitude(toTarget);
    // A negative maxDelta moves away from the target, so it must not count as arrival; the
    // zero-distance test still applies then, as there is no direction to divide out.
    if (sqrDist == 0.0f || (maxDelta >= 0.0f && sqrDist <= maxDelta * maxDelta)) return target;
    return current + toTarget / std::sqrt(sqrDist) * maxDelta;
}

Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDelta) {
    const Vector2 toTarget = target - current;
    const float sqrDist = SqrMagnitude(toTarget);
    if (sqrDist == 0.0f || (maxDelta >= 0.0f && sqrDist <= maxDelta * maxDelta)) return target;
    return current + toTarget / std::sqrt(sqrDist) * maxDelta;
}

Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
    return LerpUnclamped(a, b, Clamp01(t));
}
Vector2 Lerp(const Vector2& a, const Vector2& b, float t) {
    return LerpUnclamped(a, b, Clamp01(t));
}
Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) {
    return glm::mix(a, b, t);
}
Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t) {
    return glm::mix(a, b, t);
}

Vector3 Slerp(const Vector3& a, const Vector3& b, float t) {
    t = Clamp01(t);
    if (IsNearZero(a) || IsNearZero(b)) return LerpUnclamped(a, b, t);
    const float magA = Magnitude(a);
    const float magB = Magnitude(b);
    const Vector3 dirA = a / magA;
    const Vector3 dirB = b / magB;
    // Rounding can push the dot of two unit vectors just past 1, where acos gives NaN.
    const float cosAngle = Clamp(Dot(dirA, dirB), -1.0f, 1.0f);
    const Vector3 axis = Cross(dirA, dirB);
    Vector3 towardsB;
    if (SqrMagnitude(axis) < 1e-8f) {
        // Parallel: the straight line is already the arc.
        if (cosAngle > 0.0f) return LerpUnclamped(a, b, t);
        // Antiparallel: every plane through both ends works; pick one.
        towardsB = AnyPerpendicular(dirA);
    } else {
        // The unit vector in the plane of both directions, at right angles to dirA on dirB's side.
        // For dirA = +z and dirB = +x the axis is +y and this is +x.
        towardsB = Normalized(Cross(axis, dirA));
    }
    const float angle = Acos(cosAngle) * t;
    const Vector3 dir = dirA * std::cos(angle) + towardsB * std::sin(angle);
    // From length 2 along +z to length 4 along +x, t = 0.5 gives a direction at 45 degrees with
    // length 3.
    return dir * LerpUnclamped(magA, magB, t);
}

Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity,
                   float smoothTime, float maxSpeed, float deltaTime) {
    // Keeps omega finite when smoothTime is zero or negative.
    smoothTime = smoothTime > 0.0001f ? smoothTime : 0.0001f;
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    Vector3 change = current - target;
    const float maxChange = maxSpeed * smoothTime;
    const float sqrMag = SqrMagnitude(change);
    // Limits the gap the spring acts on, by length so its direction is kept: maxSpeed 10 with
    // smoothTime 0.5 allows at most 5 units.
    if (sqrMag > maxChange * maxChange) change = change / std::sqrt(sqrMag) * maxChange;
    const Vector3 clampedTarget = current - change;
    const Vector3 temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * decay;
    Vector3 output = clampedTarget + (change + temp) * decay;
    // Passed the target: park on it.
    if (Dot(target - current, output - target) > 0.0f) {
        // Tested against the real target, not the clamped one. With deltaTime 0 the output is
        // still current, so the test fails and the velocity is kept.
        output = target;
        currentVelocity = Vec::zero;
    }
    return output;
}

float VectorAngle(const Vector3& a, const Vector3& b) {
    const float denominator = std::sqrt(SqrMagnitude(a) * SqrMagnitude(b));
    if (denominator < 1e-15f) return 0.0f;
    // Dividing by both lengths means neither input has to be unit length; the clamp keeps rounding
    // out of acos's invalid range.
    const float cosAngle = Clamp(Dot(a, b) / denominator, -1.0f, 1.0f);
    return Acos(cosAngle) * kRad2Deg;
}

// Sign(0) is 1, so exactly opposite vectors, whose cross product is zero, give +180.
float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    return VectorAngle(from, to) * Sign(Dot(axis, Cross(from, to)));
}

// Reads only y, so normal must be unit length; y = 0.5 gives about 60 degrees.
float SlopeAngle(const Vector3& normal) {
    return Acos(Clamp(normal.y, -1.0f, 1.0f)) * kSlopeRad2Deg;
}

float WallSteepness(const Vector3& normal) {
    // Folds the angle around 90: tilts of 30 and 150 degrees both give 30.
    return 90.0f - std::fabs(90.0f - VectorAngle(Vec::up, normal));
}

}  // namespace platform
