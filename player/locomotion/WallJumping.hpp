// Wall clinging and wall-jump settings of the locomotion controller.
#pragma once

namespace game {

struct WallJumping {
    bool allowWallJumping = true;
    float minimumWallAngle = 80.0f;         // degrees of steepness that count as a wall
    float wallJumpDistance = 6.0f;          // horizontal launch, along the facing
    float wallJumpHeight = 10.0f;           // vertical launch
    float wallJumpDecelerationRate = 2.0f;  // how fast the flight's horizontal push dies out
    float overallMovementSpeed = 2.0f;      // steering strength in the flight
    float forwardMovementSpeedMultiple = 0.85f;
    float sideMovementSpeedMultiple = 0.85f;
    float backMovementSpeedMultiple = 0.75f;
    float rotationSpeedMultiple = 0.0f;             // turning in the flight; 0: none
    float distanceToKeepFromWallWhenOnWall = 1.0f;  // the hold point lies this / 3.75 out
    bool useWallJumpTimeLimit = true;
    float wallJumpTimeLimit = 2.0f;  // in the 0.02-per-physics-step count
    bool slideDownWalls = true;
    float slideDownSpeed = 8.0f;                    // growth rate of the slide-down speed
    float rotationToWallSpeed = 6.0f;               // turning to face away from the wall
    float inputPercentageNeededToWallJump = 50.0f;  // least stick deflection, percent
    bool showWallJumpDetectors = false;
    float spaceOnWallNeededToWallJumpUpAmount = 0.0f;  // detectors start this high
    float spaceOnWallNeededToWallJumpHeight = 0.0f;    // detectors span 1.125 x (this + 1)
    float spaceOnWallNeededToWallJumpLength = 0.0f;    // detectors reach this + 0.5
    float spaceOnWallNeededToWallJumpWidth = 0.0f;     // side detectors (this + 1) / 3 apart
    float spaceBelowNeededToWallJump = 0.0f;           // free space below, added to 0.3
};

}  // namespace game
