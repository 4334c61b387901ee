/*
 * Both lookups go through the collider when called, so they are valid only while that collider
 * lives.
 */
#include "platform/physics/RaycastHit.hpp"

#include "platform/core/Transform.hpp"
#include "platform/physics/Collider.hpp"

namespace platform {

Transform* RaycastHit::transform() const {
    return collider ? &collider->transform() : nullptr;
}

Rigidbody* RaycastHit::rigidbody() const {
    return collider ? collider->attachedRigidbody() : nullptr;
}

}  // namespace platform
