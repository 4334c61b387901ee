#include "platform/math/Quaternion.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/mat3x3.hpp>

#include "platform/math/Scalar.hpp"

namespace platform {

namespace {
// Degrees wrapped into [0, 360).
float WrapDegrees(double degrees) {
    float f = static_cast<float>(std::fmod(degrees, 360.0));
    if (f < 0.0f) f += 360.0f;
    // A tiny negative angle rounds up to exactly 360.
    if (f >= 360.0f) f -= 360.0f;
    return f;
}

}  // namespace

float Dot(const Quaternion& p, const Quaternion& q) {
    return glm::dot(p, q);
}

Quaternion Normalized(const Quaternion& q) {
    const float mag = std::sqrt(Dot(q, q));
    if (mag < 1e-6f) return Quat::identity;
    return MakeQuaternion(q.x / mag, q.y / mag, q.z / mag, q.w / mag);
}

Quaternion Inverse(const Quaternion& q) {
    return glm::conjugate(q);
}

Quaternion Euler(float x, float y, float z) {
    const float hx = x * kDeg2Rad * 0.5f;
    const float hy = y * kDeg2Rad * 0.5f;
    const float hz = z * kDeg2Rad * 0.5f;
    const float sx = std::sin(hx), cx = std::cos(hx);
    const float sy = std::sin(hy), cy = std::cos(hy);
    const float sz = std::sin(hz), cz = std::cos(hz);
    // qy * qx * qz multiplied out.
    return MakeQuaternion(cy * sx * cz + sy * cx * sz, sy * cx * cz - cy * sx * sz,
                          cy * cx * sz - sy * sx * cz, cy * cx * cz + sy * sx * sz);
}

Quaternion Euler(const Vector3& degrees) {
    return Euler(degrees.x, degrees.y, degrees.z);
}

Vector3 EulerAngles(const Quaternion& rotation) {
    const Quaternion q = Normalized(rotation);
    const double x = q.x, y = q.y, z = q.z, w = q.w;
    // Entries of the matrix Ry * Rx * Rz, (row, column).
    const double m02 = 2.0 * (x * z + w * y);
    const double m22 = 1.0 - 2.0 * (x * x + y * y);
    const double m12 = 2.0 * (y * z - w * x);
    const double m10 = 2.0 * (x * y + w * z);
    const double m11 = 1.0 - 2.0 * (x * x + z * z);
    const double cosX = std::hypot(m10, m11);
    const double ex = std::atan2(-m12, cosX);
    double ey, ez;
    if (cosX > 1e-4) {
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    } else {
        // Looking straight up or down only y -/+ z is defined; put it all in y.
        const double m00 = 1.0 - 2.0 * (y * y + z * z);
        const double m01 = 2.0 * (x * y - w * z);
        ey = m12 < 0.0 ? std::atan2(m01, m00) : std::atan2(-m01, m00);
        ez = 0.0;
    }
    const double toDeg = 180.0 / std::numbers::pi;
    return {WrapDegrees(ex * toDeg), WrapDegrees(ey * toDeg), WrapDegrees(ez * toDeg)};
}

Quaternion AngleAxis(float degrees, const Vector3& axis) {
    const Vector3 n = Normalized(axis);
    if (n == Vec::zero) return Quat::identity;
    return glm::angleAxis(glm::radians(degrees), n);
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
    const Vector3 f = Normalized(forward);
    if (f == Vec::zero) return Quat::identity;
    const Vector3 r = Cross(Normalized(up), f);
    if (SqrMagnitude(r) < 1e-10f) return FromToRotation(Vec::forward, f);
    const Vector3 right = Normalized(r);
    const Vector3 trueUp = Cross(f, right);
    // Columns are where +x, +y and +z end up.
    return Normalized(glm::quat_cast(glm::mat3(right, trueUp, f)));
}

Quaternion FromToRotation(const Vector3& from, const Vector3& to) {
    const Vector3 a = Normalized(from);
    const Vector3 b = Normalized(to);
    if (a == Vec::zero || b == Vec::zero) return Quat::identity;
    const float d = Dot(a, b);
    if (d > 1.0f - 1e-6f) return Quat::identity;
    if (d < -1.0f + 1e-6f) return AngleAxis(180.0f, AnyPerpendicular(a));
    // Half-way quaternion: (a x b, 1 + a.b) normalised is the rotation by the angle between them.
    const Vector3 c = Cross(a, b);
    return Normalized(MakeQuaternion(c.x, c.y, c.z, 1.0f + d));
}

Quaternion Slerp(const Quaternion& p, const Quaternion& q, float t) {
    return SlerpUnclamped(p, q, Clamp01(t));
}

Quaternion SlerpUnclamped(const Quaternion& p, const Quaternion& q, float t) {
    // glm::slerp flips q when the dot is negative and falls back to a linear mix when close.
    return Normalized(glm::slerp(Normalized(p), Normalized(q), t));
}

Quaternion Lerp(const Quaternion& p, const Quaternion& q, float t) {
    t = Clamp01(t);
    const float s = Dot(p, q) < 0.0f ? -1.0f : 1.0f;
    const float u = 1.0f - t;
    return Normalized(MakeQuaternion(p.x * u + s * q.x * t, p.y * u + s * q.y * t,
                                     p.z * u + s * q.z * t, p.w * u + s * q.w * t));
}

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
    const float angle = RotationAngle(from, to);
    // Arrive on to itself, not on a slerp's rounding of it.
    if (angle == 0.0f || maxDegrees >= angle) return to;
    return SlerpUnclamped(from, to, maxDegrees / angle);
}

float RotationAngle(const Quaternion& p, const Quaternion& q) {
    const float d = std::min(std::fabs(Dot(p, q)), 1.0f);
    if (d > 0.999999f) return 0.0f;
    return Acos(d) * 2.0f * kRad2Deg;
}

}  // namespace platform
