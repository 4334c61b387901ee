// Aim solver: turns an aim transform (a head) so that its aim axis points at a target position,
// by a weight and within an angle limit.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/Component.hpp"
#include "platform/core/Ref.hpp"
#include "platform/math/Vector.hpp"

namespace platform {

// Solved in the platform's late phase, after the game has posed the aim transform and set the
// target for this frame. The solve starts from the pose it finds: a caller that sets the pose
// every frame (as the head aim does) gets a turn of at most `maxAngle` from that pose; without
// one, repeated solves keep closing on the target.
class AimIK : public Component {
  public:
    Ref<Transform> aimTransform;    // the transform turned; unset: this component's own
    glm::vec3 targetPosition{0.f};  // world point to aim at
    glm::vec3 axis = Vec::forward;  // aim axis in the aim transform's local space
    float weight = 1.f;             // 0 leaves the pose, 1 aims as far as the limit allows
    float maxAngle = 70.f;          // degrees one solve may turn the aim away from its pose

    // Turns the aim transform now. A target at the aim transform's own position (or a zero
    // axis) leaves it as it is. Returns the degrees turned.
    float Solve();

    void OnPlatformLateUpdate() override { Solve(); }
};

}  // namespace platform
