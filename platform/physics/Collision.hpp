// Contact points and the collision record handed to collision callbacks.
#pragma once

#include <glm/glm.hpp>
#include <vector>

namespace platform {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
    glm::vec3 point{0.f};
    glm::vec3 normal{0.f};   // points from the other collider towards this one
    float separation = 0.f;  // negative while penetrating
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// Seen from the receiving object: every "other" field is about the object it touched.
struct Collision {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;
    std::vector<ContactPoint> contacts;
    glm::vec3 relativeVelocity{0.f};

    int contactCount() const { return static_cast<int>(contacts.size()); }
    // Out of range gives an empty contact.
    ContactPoint GetContact(int index) const {
        if (index < 0 || index >= contactCount()) return {};
        return contacts[static_cast<size_t>(index)];
    }
};

}  // namespace platform
