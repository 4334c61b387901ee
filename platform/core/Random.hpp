// The game's one seedable random generator.
#pragma once

#include <cstdint>

namespace platform {

class Random {
  public:
    static void InitState(uint64_t seed);
    // [min, max); min when the range is empty.
    static int Range(int min, int max);
    // [min, max); min when the range is empty.
    static float Range(float min, float max);
    // [0, 1).
    static float value();
};

}  // namespace platform
