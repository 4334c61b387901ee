// Float and integer helpers with the exact formulas and float32 results the game's tuning relies
// on.
#pragma once

#include <cstdint>
#include <limits>
#include <numbers>

namespace platform {

inline constexpr float kPi = std::numbers::pi_v<float>;
inline constexpr float kRad2Deg = static_cast<float>(180.0 / std::numbers::pi);
inline constexpr float kDeg2Rad = static_cast<float>(std::numbers::pi / 180.0);
// Surface slopes were tuned with this slightly coarser factor; keep it distinct.
inline constexpr float kSlopeRad2Deg = 57.2958f;
inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

// acos evaluated in double and rounded once, so angles do not vary with the libm's float routine.
float Acos(float x);
float Clamp(float value, float min, float max);
float Clamp01(float value);
// Interpolation factors are limited to [0, 1].
float Lerp(float a, float b, float t);
float LerpUnclamped(float a, float b, float t);
// 0 when a == b; otherwise the clamped factor.
float InverseLerp(float a, float b, float value);
// Wraps t into [0, length]; 0 for a non-positive length instead of NaN.
float Repeat(float t, float length);
// Shortest signed difference between two angles in degrees, in (-180, 180].
float DeltaAngle(float current, float target);
// 1 for zero and positive values, -1 for negative ones.
float Sign(float f);
float MoveTowards(float current, float target, float maxDelta);
// Critically damped spring towards target; never overshoots it.
float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                 float maxSpeed, float deltaTime);
// Relative comparison with a tiny absolute floor.
bool Approximately(float a, float b);

// One more, held at the int's maximum: a stored counter stops there rather than overflow.
constexpr std::int32_t SaturatingIncrement(std::int32_t v) {
    return v < std::numeric_limits<std::int32_t>::max() ? v + 1 : v;
}

// Two's complement arithmetic without signed overflow.
std::int32_t WrapAdd(std::int32_t a, std::int32_t b);
std::int32_t WrapMul(std::int32_t a, std::int32_t b);

// Truncation towards zero; NaN gives 0 and out-of-range values saturate.
std::int32_t FloatToIntTrunc(float f);
std::int32_t FloorToInt(float f);
std::int32_t CeilToInt(float f);
// Halves go to the even neighbour (2.5 -> 2, 3.5 -> 4).
std::int32_t RoundToInt(float f);

}  // namespace platform
