// What a ray or line cast found: point, normal, distance and collider.
#pragma once

#include <glm/glm.hpp>

namespace platform {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
    glm::vec3 point{0.f};
    glm::vec3 normal{0.f};
    float distance = 0.f;
    Collider* collider = nullptr;

    // Of the hit collider's object; null when nothing was hit.
    Transform* transform() const;
    Rigidbody* rigidbody() const;
};

}  // namespace platform
