// What the PlayerController*.cpp files share: the timer step, the touching window, normal noise.
#pragma once

#include <glm/glm.hpp>

namespace game {

namespace player_controller_detail {
constexpr float kTimerStep = 0.02f;
constexpr int kTouching = 5;  // physics steps without contact that still count as touching
// Normal components this small are the casts' rounding on an exactly vertical or axis-aligned
// face; they must not decide a sign.
constexpr float kNormalNoise = 1e-4f;

inline glm::vec3 Flat(const glm::vec3& v) {
    return {v.x, 0.0f, v.z};
}
}  // namespace player_controller_detail

}  // namespace game
