#include "platform/math/Scalar.hpp"

#include <algorithm>
#include <cmath>

namespace platform {

float Acos(float x) {
    return static_cast<float>(std::acos(static_cast<double>(x)));
}

float Clamp(float value, float min, float max) {
    // std::clamp requires min <= max; an inverted range answers min below it, max above.
    if (min > max) return value < min ? min : std::min(value, max);
    return std::clamp(value, min, max);
}

float Clamp01(float value) {
    return Clamp(value, 0.0f, 1.0f);
}

float Lerp(float a, float b, float t) {
    return std::lerp(a, b, Clamp01(t));
}

float LerpUnclamped(float a, float b, float t) {
    return std::lerp(a, b, t);
}

float InverseLerp(float a, float b, float value) {
    if (a == b) return 0.0f;
    return Clamp01((value - a) / (b - a));
}

float Repeat(float t, float length) {
    if (!(length > 0.0f)) return 0.0f;
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

float Sign(float f) {
    return f >= 0.0f ? 1.0f : -1.0f;
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                 float maxSpeed, float deltaTime) {
    smoothTime = smoothTime > 0.0001f ? smoothTime : 0.0001f;
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // Cheap, accurate stand-in for exp(-x) over the range a frame covers.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float originalTo = target;
    const float maxChange = maxSpeed * smoothTime;
    const float change = Clamp(current - target, -maxChange, maxChange);
    target = current - change;
    const float temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    if ((originalTo - current > 0.0f) == (output > originalTo)) {
        output = originalTo;
        // Parked on the target. Set directly: deriving it from the step divides by a zero delta
        // time on a paused frame.
        currentVelocity = 0.0f;
    }
    return output;
}

bool Approximately(float a, float b) {
    const float scale = std::fmax(std::fabs(a), std::fabs(b));
    const float tolerance =
        std::fmax(0.000001f * scale, std::numeric_limits<float>::denorm_min() * 8.0f);
    return std::fabs(b - a) < tolerance;
}

std::int32_t WrapAdd(std::int32_t a, std::int32_t b) {
    // Unsigned arithmetic is modular; the conversion back is defined as two's complement.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

std::int32_t WrapMul(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

std::int32_t FloatToIntTrunc(float f) {
    if (std::isnan(f)) return 0;
    // 2^31 is exact in float; every float below it truncates into range.
    if (f >= 2147483648.0f) return std::numeric_limits<std::int32_t>::max();
    if (f <= -2147483648.0f) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(f);
}

std::int32_t FloorToInt(float f) {
    return FloatToIntTrunc(std::floor(f));
}

std::int32_t CeilToInt(float f) {
    return FloatToIntTrunc(std::ceil(f));
}

std::int32_t RoundToInt(float f) {
    // The default to-nearest mode sends halves to the even neighbour; nothing here changes it.
    return FloatToIntTrunc(std::nearbyint(f));
}

}  // namespace platform
