/*
 * Resolves a hit's object, transform and rigid body through its touched collider on each call.
 */
#include "platform/physics/ControllerColliderHit.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/physics/Collider.hpp"

namespace platform {

namespace {
Collider& Checked(Collider* c) {
    if (!c) throw MissingReferenceError("the controller hit has no collider");
    return *c;
}
}  // namespace

GameObject& ControllerColliderHit::gameObject() const {
    return Checked(collider).gameObject();
}
Transform& ControllerColliderHit::transform() const {
    return Checked(collider).transform();
}
// A pointer can express "none", so a missing collider gives null here instead of a throw.
Rigidbody* ControllerColliderHit::rigidbody() const {
    return collider ? collider->attachedRigidbody() : nullptr;
}

}  // namespace platform
