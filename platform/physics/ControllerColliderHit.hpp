// One contact of a character controller's move, reported while the move runs.
#pragma once

#include <glm/glm.hpp>

namespace platform {

class CharacterController;
class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ControllerColliderHit {
    CharacterController* controller = nullptr;
    Collider* collider = nullptr;  // what the controller touched
    glm::vec3 point{0.f};
    glm::vec3 normal{0.f};         // surface normal at the point, towards the controller
    glm::vec3 moveDirection{0.f};  // unit direction of the pass that made the contact
    float moveLength = 0.f;        // distance travelled in that pass before the contact

    // Of the touched collider.
    GameObject& gameObject() const;
    Transform& transform() const;
    Rigidbody* rigidbody() const;
};

}  // namespace platform
