// Game time of the current world: frame time, time scale, fixed step.
#pragma once

#include "platform/core/World.hpp"

namespace platform {

struct Time {
    static float deltaTime() { return World::Current().deltaTime(); }
    static float unscaledDeltaTime() { return World::Current().unscaledDeltaTime(); }
    static float fixedDeltaTime() { return World::kFixedDeltaTime; }
    static float time() { return World::Current().time(); }
    static float unscaledTime() { return World::Current().unscaledTime(); }
    static float timeScale() { return World::Current().timeScale(); }
    static void SetTimeScale(float s) { World::Current().SetTimeScale(s); }
    static uint64_t frameCount() { return World::Current().frameCount(); }
};

}  // namespace platform
