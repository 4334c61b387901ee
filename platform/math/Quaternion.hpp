// Rotation type (on GLM) and the rotation helpers; angles are in degrees.
#pragma once

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "platform/math/Vector.hpp"

namespace platform {

// q * v rotates v; p * q applies q first, then p.
using Quaternion = glm::quat;

// GLM's constructor takes w first; this spells the components out by name.
constexpr Quaternion MakeQuaternion(float x, float y, float z, float w) {
    Quaternion q;
    q.x = x;
    q.y = y;
    q.z = z;
    q.w = w;
    return q;
}

inline bool Finite(const Quaternion& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

namespace Quat {
inline constexpr Quaternion identity = MakeQuaternion(0.0f, 0.0f, 0.0f, 1.0f);
}  // namespace Quat

float Dot(const Quaternion& p, const Quaternion& q);
// Unit length; identity for a zero quaternion.
Quaternion Normalized(const Quaternion& q);
// For unit rotations, which is all this game makes.
Quaternion Inverse(const Quaternion& q);

// Applied z first, then x, then y: Euler(x, y, z) == AngleAxis(y, up) * AngleAxis(x, right) *
// AngleAxis(z, forward).
Quaternion Euler(float x, float y, float z);
Quaternion Euler(const Vector3& degrees);
// Reads back (x, y, z) for Euler, each in [0, 360). At x = +-90 the split between y and z is
// arbitrary; z is reported as 0.
Vector3 EulerAngles(const Quaternion& q);
// Identity for a zero axis.
Quaternion AngleAxis(float degrees, const Vector3& axis);
// The rotation whose +z is forward and whose +y leans towards up. Identity for a zero forward;
// when forward is parallel to up, the shortest turn from +z to forward.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vec::up);
// Shortest rotation turning from's direction onto to's; identity if either is zero.
Quaternion FromToRotation(const Vector3& from, const Vector3& to);

// Interpolations take the short way round and return unit rotations.
Quaternion Slerp(const Quaternion& p, const Quaternion& q, float t);
Quaternion SlerpUnclamped(const Quaternion& p, const Quaternion& q, float t);
Quaternion Lerp(const Quaternion& p, const Quaternion& q, float t);
// Turns from towards to by at most maxDegrees, landing exactly on to.
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);

// Angle in degrees between two rotations, [0, 180]; 0 when they are (almost) the same.
float RotationAngle(const Quaternion& p, const Quaternion& q);

}  // namespace platform
