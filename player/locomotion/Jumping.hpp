// Jump sequence, double jump and fall settings of the locomotion controller.
#pragma once

#include <vector>

namespace platform {
struct Template;
}  // namespace platform

namespace game {

struct Jumping {
    // Launch speeds (units/s) of the rising sequence; its length is the number of jumps in it.
    std::vector<float> numberAndHeightOfJumps{6.0f, 8.0f, 12.0f};
    float timeLimitBetweenJumps = 1.0f;  // in the 0.02-per-frame count; <= 0: always the first
    bool allowJumpWhenSlidingFacingUphill = false;
    bool allowJumpWhenSlidingFacingDownhill = true;
    bool doNotIncreaseJumpNumberWhenSliding = true;         // sliding restarts the sequence
    const platform::Template* jumpLandingEffect = nullptr;  // spawned 0.05 above on landing
    bool allowDoubleJump = true;
    bool doubleJumpPerformableOutOfWallJump = true;
    bool doubleJumpPerformableIfInMidAirInGeneral = true;  // not only after a jump
    float doubleJumpHeight = 6.0f;                         // units/s added
    const platform::Template* doubleJumpEffect = nullptr;  // spawned 0.2 above
    float maxFallingSpeed = 90.0f;                         // units/s
};

}  // namespace game
