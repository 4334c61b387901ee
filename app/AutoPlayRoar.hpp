// The autoplay's roar: a tap on the super-power button as soon as the power is ready.
#pragma once

#include "platform/core/World.hpp"

namespace app {

// Queues a tap on the first shown ability button of the super power while the touch rig is up, a
// dinosaur is at the controls and no roar runs; true when it tapped.
bool RoarWhenReady(platform::World& world);

// The same as an autoplay step: it taps, and never takes the stick (always false).
inline bool RoarStep(platform::World& world) {
    RoarWhenReady(world);
    return false;
}

}  // namespace app
