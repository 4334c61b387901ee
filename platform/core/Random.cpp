#include "platform/core/Random.hpp"

#include <random>

namespace platform {
namespace {
std::mt19937_64& Generator() {
    static std::mt19937_64 gen(0x5eed);
    return gen;
}
}  // namespace

void Random::InitState(uint64_t seed) {
    Generator().seed(seed);
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    // Multiply-shift maps 32 random bits onto the span (at most 2^32) without a modulo.
    const uint64_t bits = Generator()() >> 32;
    const uint64_t r = (bits * span) >> 32;
    return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(r));
}

float Random::value() {
    // 24 random bits give every float in [0, 1) on an even grid.
    return static_cast<float>(Generator()() >> 40) * (1.0f / 16777216.0f);
}

float Random::Range(float min, float max) {
    if (!(max > min)) return min;
    float v = min + (max - min) * value();
    return v < max ? v : min;
}

}  // namespace platform
