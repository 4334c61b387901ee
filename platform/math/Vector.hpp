// Vector types (on GLM) and the vector helpers: y up, +z forward, +x right, left-handed.
#pragma once

#include <cmath>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace platform {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;

namespace Vec {
inline constexpr Vector3 up{0.0f, 1.0f, 0.0f};
inline constexpr Vector3 down{0.0f, -1.0f, 0.0f};
inline constexpr Vector3 forward{0.0f, 0.0f, 1.0f};
inline constexpr Vector3 back{0.0f, 0.0f, -1.0f};
inline constexpr Vector3 right{1.0f, 0.0f, 0.0f};
inline constexpr Vector3 left{-1.0f, 0.0f, 0.0f};
inline constexpr Vector3 zero{0.0f, 0.0f, 0.0f};
inline constexpr Vector3 one{1.0f, 1.0f, 1.0f};
}  // namespace Vec

// Below this magnitude Normalized gives zero rather than a noisy direction.
inline constexpr float kNormalizeEpsilon = 1e-5f;
// A vector whose squared length is below this counts as zero.
inline constexpr float kNearZeroSqr = 1e-10f;

// Every component a number (no NaN, no infinity).
inline bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

float Dot(const Vector3& a, const Vector3& b);
float Dot(const Vector2& a, const Vector2& b);
Vector3 Cross(const Vector3& a, const Vector3& b);
float SqrMagnitude(const Vector3& v);
float SqrMagnitude(const Vector2& v);
float Magnitude(const Vector3& v);
float Magnitude(const Vector2& v);
Vector3 Normalized(const Vector3& v);
Vector2 Normalized(const Vector2& v);
float Distance(const Vector3& a, const Vector3& b);
float Distance(const Vector2& a, const Vector2& b);
bool IsNearZero(const Vector3& v);
bool IsNearZero(const Vector2& v);

// v with its component along n removed; v itself when n is zero.
Vector3 ProjectOnPlane(const Vector3& v, const Vector3& n);
// A unit vector at right angles to unit d, preferring a horizontal one.
Vector3 AnyPerpendicular(const Vector3& d);
// The component of v along onNormal; zero when onNormal is zero.
Vector3 Project(const Vector3& v, const Vector3& onNormal);
Vector3 ClampMagnitude(const Vector3& v, float maxLength);
Vector2 ClampMagnitude(const Vector2& v, float maxLength);
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDelta);
Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDelta);

Vector3 Lerp(const Vector3& a, const Vector3& b, float t);
Vector2 Lerp(const Vector2& a, const Vector2& b, float t);
Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t);
Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t);
// Direction by angle, length linearly; plain Lerp when either end is near zero.
Vector3 Slerp(const Vector3& a, const Vector3& b, float t);
Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity,
                   float smoothTime, float maxSpeed, float deltaTime);

// Unsigned angle in degrees, [0, 180]; 0 when either vector is (near) zero.
float VectorAngle(const Vector3& a, const Vector3& b);
// VectorAngle signed by which side of axis the turn from -> to goes (positive about +y turns
// +z towards +x).
float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);
// Tilt of a surface from horizontal in degrees: 0 floor, 90 wall, 180 ceiling.
float SlopeAngle(const Vector3& normal);
// 0 for floors and ceilings, 90 for vertical walls.
float WallSteepness(const Vector3& normal);

}  // namespace platform
