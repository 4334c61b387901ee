// Speed, acceleration, turning and slide settings of the locomotion controller.
#pragma once

namespace game {

struct Movement {
    float forwardSpeed = 6.0f;                 // units/s with the stick forward or centred
    float sideSpeed = 4.0f;                    // units/s sideways
    float backSpeed = 5.0f;                    // units/s with the stick back
    float midAirMovementSpeedMultiple = 1.1f;  // air speed = ground speed x this
    float acceleration = 50.0f;                // the ramp grows by this x 0.01 per physics step
    float movementFriction = 0.0f;  // 0: none; else speed follows at 24 / this per second
    float rotationSpeed = 8.0f;     // turning rate on the ground
    float midAirRotationSpeedMultiple = 1.0f;  // factor on the turning rate in the air
    float slopeSlideSpeed = 1.0f;              // factor on the sliding push
    float slideFriction = 4.0f;  // how fast a slide dies out afterwards; <= 0: at once
};

}  // namespace game
