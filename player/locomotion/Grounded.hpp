// Ground-probe settings of the locomotion controller, and the probe's latest result.
#pragma once

namespace game {

struct Grounded {
    bool showGroundDetectionRays = false;  // draw the probe lines
    float maxGroundedHeight = 0.2f;        // units above the feet point where the probes start
    float maxGroundedRadius = 0.2f;        // horizontal reach of the outer probes
    float maxGroundedDistance = 0.2f;      // units below the feet point the probes reach
    bool currentlyGrounded = false;        // written by every physics step
};

}  // namespace game
