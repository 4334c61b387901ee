// The locomotion controller's look-ups and helpers, start-up, reset and the contacts it records.
#include "player/locomotion/PlayerController.hpp"

#include <cmath>

#include "platform/anim/Animator.hpp"
#include "platform/core/World.hpp"
#include "platform/math/Math.hpp"
#include "platform/physics/Physics.hpp"
#include "player/locomotion/PlayerControllerInternal.hpp"

namespace game {

using platform::CharacterController;
using platform::RaycastHit;
using platform::Rigidbody;
using platform::Vec::down;
using platform::Vec::up;
using player_controller_detail::Flat;
using player_controller_detail::kNormalNoise;

PlayerController::PlayerController() = default;

void PlayerController::Messages(platform::MessageTable& t) {
    t.Add("StartUp", &PlayerController::StartUp);
    t.Add("WallJump", &PlayerController::WallJump);
}

// ---------------------------------------------------------------------------------------------
// Look-ups and small helpers

CharacterController* PlayerController::ActiveController() const {
    auto* cc = gameObject().GetComponent<CharacterController>();
    return (cc && cc->enabled()) ? cc : nullptr;
}

Rigidbody* PlayerController::Body() const {
    return gameObject().GetComponent<Rigidbody>();
}

bool PlayerController::AnimatorReady() const {
    platform::Animator* a = animator.Get();
    return a && a->hasController();
}

void PlayerController::SetUpright() {
    transform().SetEulerAngles({0.0f, transform().eulerAngles().y, 0.0f});
}

float PlayerController::CameraYaw() const {
    platform::Transform* cam = playerCamera.Get();
    return cam ? cam->eulerAngles().y : 0.0f;
}

glm::vec3 PlayerController::CameraRight() const {
    platform::Transform* cam = playerCamera.Get();
    return cam ? cam->right() : platform::Vec::right;
}

glm::vec3 PlayerController::CameraForward() const {
    platform::Transform* cam = playerCamera.Get();
    return cam ? cam->forward() : platform::Vec::forward;
}

bool PlayerController::BackwardWalk(float H, float V) const {
    platform::Transform* cam = playerCamera.Get();
    return cam && cam->parent() == &transform() && V < 0.0f && H == 0.0f;
}

void PlayerController::SpawnEffect(const platform::Template* effect, const glm::vec3& at) {
    if (!effect) return;
    // Built in place so the effect starts at its spot with its template's own rotation.
    platform::Template placed{effect->name, [effect, at](platform::GameObject& root) {
                                  if (effect->build) effect->build(root);
                                  root.transform().SetPosition(at);
                              }};
    gameObject().world().Instantiate(placed);
}

bool PlayerController::Ray(const glm::vec3& origin, float length, RaycastHit& into) const {
    ++castsMade_;
    return platform::Physics::Raycast(origin, down, into, length, collisionLayers);
}

bool PlayerController::Line(const glm::vec3& from, const glm::vec3& to, RaycastHit& into) const {
    ++castsMade_;
    return platform::Physics::Linecast(from, to, into, collisionLayers);
}

// ---------------------------------------------------------------------------------------------
// Start-up, reset, contacts

void PlayerController::OnStart() {
    // The disable reset puts the jump and wall state into a known form before the first frame.
    StartUp();
}

void PlayerController::StartUp() {
    SetEnabled(false);
    SetEnabled(true);
}

void PlayerController::OnDisable() {
    Rigidbody* rb = Body();
    if (rb && !ActiveController()) rb->SetVelocity(glm::vec3(0.0f));
    inMidAirFromWallJump = false;
    moveDirection.y = 0.0f;
    moveSpeed = 0.0f;
    jumpPressed = false;
    middleWallJumpable = false;
    leftWallJumpable = false;
    rightWallJumpable = false;
    inMidAirFromJump = false;
    jumpEnabled = false;
    jumpPossible = false;
    doubleJumpPossible = true;
    currentJumpNumber = totalJumpNumber;
    currentlyOnWall = false;
}

void PlayerController::OnControllerColliderHit(const platform::ControllerColliderHit& contact) {
    RecordContact(contact.point, contact.normal);
}

void PlayerController::OnCollisionStay(const platform::Collision& collision) {
    for (const platform::ContactPoint& c : collision.contacts) RecordContact(c.point, c.normal);
}

void PlayerController::RecordContact(const glm::vec3& point, const glm::vec3& normal) {
    contactPoint = point;
    collisionSlopeAngle = platform::VectorAngle(up, normal);
    noCollisionTimer = 0.0f;
    if (collisionSlopeAngle >= slopeLimit)
        slidingVector = std::fabs(normal.y) < kNormalNoise ? glm::vec3(0.0f) : normal;  // a wall
    else
        slidingVector = glm::vec3(0.0f);
    slidingAngle = platform::VectorAngle(normal, Flat(moveDirection));
    if (slidingAngle > 90.0f) {
        slidingAngle -= 90.0f;
        if (slopeLimit < slidingAngle)
            slidingAngle = slopeLimit;
        else if (slopeLimit > slidingAngle)
            slidingAngle = 0.0f;
    }
}

}  // namespace game
