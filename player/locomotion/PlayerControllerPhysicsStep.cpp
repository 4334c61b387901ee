// The locomotion controller's physics step: phase order, body gravity, turning, moves, slides.
#include "player/locomotion/PlayerController.hpp"

#include <cmath>

#include "platform/anim/Animator.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Time.hpp"
#include "platform/core/Transform.hpp"
#include "platform/input/TouchInput.hpp"
#include "platform/math/Math.hpp"
#include "platform/physics/Physics.hpp"
#include "player/locomotion/PlayerControllerInternal.hpp"

namespace game {

using platform::CharacterController;
using platform::Clamp01;
using platform::Rigidbody;
using platform::TouchInput;
using platform::Vec::up;
using player_controller_detail::kTouching;

void PlayerController::OnFixedUpdate() {
    const float dt = platform::Time::deltaTime();

    if (!playerCamera && !warnedNoCamera_) {
        warnedNoCamera_ = true;
        platform::Log::Warning(
            "PlayerController: playerCamera is not set; steering by world axes.");
    }

    noCollisionTimer += 1.0f;

    // Input shaping: squared response below full deflection, diagonals cut to length 1.
    const float H = TouchInput::GetAxis("Horizontal");
    const float V = TouchInput::GetAxis("Vertical");
    glm::vec3 shaped(H, 0.0f, V);
    if (!platform::IsNearZero(shaped)) {
        const float len = platform::Magnitude(shaped);
        const float l1 = std::min(len, 1.0f);
        shaped = shaped / len * (l1 * l1);
    }
    const float m = std::sqrt(shaped.x * shaped.x + 0.0f * 0.0f + shaped.z * shaped.z);
    const bool backwardWalk = BackwardWalk(H, V);

    // The wall phases see the ground as the previous step's probe left it.
    GravitySwitch();
    WallDetectors(m);
    ClingTest();
    DirectionRatios();
    WallBehind();
    const glm::quat awayFromWall = platform::LookRotation(wallNormal, up);
    ReleaseWhenTurnedAway(awayFromWall);
    Cling(awayFromWall, dt);
    WallGroundReset();
    WallJumpFlight(dt);
    WallStateReset();
    TurnAndSpeed(m, dt, backwardWalk);
    GroundProbe();
    SlopeProbe();
    UphillTest();
    HorizontalMove(m, backwardWalk);
    Slide(dt);
    if (!sliding) SlideCarryOver(dt);
    if ((grounded.currentlyGrounded || angHit) && jumpPerformed && noCollisionTimer < kTouching &&
        !inMidAirFromJump)
        jumpPerformed = false;
    GroundSnap();
    Gravity(dt);
    if (!currentlyOnWall) Move(dt);
}

void PlayerController::GravitySwitch() {
    Rigidbody* rb = Body();
    if (!rb) return;
    if (currentlyOnWall) {
        canChangeRbGravity = true;
        rb->useGravity = false;
    } else {
        if (rb->useGravity) rbUsesGravity = true;
        if (rbUsesGravity && canChangeRbGravity) {
            rb->useGravity = true;
            canChangeRbGravity = false;
        }
    }
    if (!rb->useGravity && !currentlyOnWall) rbUsesGravity = false;
}

void PlayerController::TurnAndSpeed(float m, float dt, bool backwardWalk) {
    platform::Transform& tr = transform();
    if (m > 0.0f && !currentlyOnWall) {
        const float H = TouchInput::GetAxis("Horizontal");
        const float V = TouchInput::GetAxis("Vertical");
        const float yaw = std::atan2(H, V) * platform::kRad2Deg + CameraYaw();
        const glm::quat target = platform::Euler(0.0f, yaw, 0.0f);
        if (inMidAirFromWallJump)
            tr.SetRotation(platform::Lerp(tr.rotation(), target,
                                          rotationSpeed2 * wallJumping.rotationSpeedMultiple * dt));
        else if (!backwardWalk)
            tr.SetRotation(platform::Lerp(tr.rotation(), target, rotationSpeed2 * dt));
        // Not clamped: the ramp may pass 1 for one step before it is set back.
        if (accelerationRate < 1.0f)
            accelerationRate += acceleration2 * 0.01f;
        else
            accelerationRate = 1.0f;
    } else {
        accelerationRate = 0.0f;
    }

    const float hr = std::fabs(TouchInput::GetAxisRaw("Horizontal"));
    const float vr = std::fabs(TouchInput::GetAxisRaw("Vertical"));
    const float k = Clamp01(dt * 8.0f);
    h = h + ((hr - vr + 1.0f) * 0.5f - h) * k;
    v = v + ((vr - hr + 1.0f) * 0.5f - v) * k;

    if (m != 0.0f) {
        const float V = TouchInput::GetAxis("Vertical");
        const float target = h * sideSpeed2 + v * (V >= 0.0f ? forwardSpeed2 : backSpeed2);
        moveSpeed = m * (moveSpeed + (target - moveSpeed) * Clamp01(dt * 8.0f)) * accelerationRate;
    }
    if (AnimatorReady()) animator->SetFloat("speed", moveSpeed);
    decelerationRate += deceleration / 10.0f;
    airSpeed = moveSpeed * midAirMovementSpeedMultiple2;
    const float f = movement.movementFriction;
    if (f > 0.0f)
        moveSpeedAndFriction += (moveSpeed - moveSpeedAndFriction) * Clamp01(24.0f / f * dt);
    else
        moveSpeedAndFriction = moveSpeed;
}

void PlayerController::HorizontalMove(float m, bool backwardWalk) {
    const float H = TouchInput::GetAxis("Horizontal");
    const float V = TouchInput::GetAxis("Vertical");
    glm::vec3 f = transform().forward();
    if (backwardWalk) {
        f.x = -f.x;
        f.z = -f.z;
    }
    if (grounded.currentlyGrounded &&
        (noCollisionTimer < kTouching || Ray(pos, maxGroundedDistance2, hit))) {
        moveDirection = glm::vec3(H, jumpPerformed ? moveDirection.y : 0.0f, V);
        moveDirection.x = f.x;
        moveDirection.z = f.z;
        if (m != 0.0f) {
            decelerationRate = 0.0f;
        } else {
            // Without input the dinosaur glides along its facing while the speed dies out.
            if (moveSpeed > 0.0f) moveSpeed -= moveSpeed * decelerationRate;
            if (moveSpeed <= 0.0f) moveSpeed = 0.0f;
        }
        moveDirection.x *= moveSpeedAndFriction;
        moveDirection.z *= moveSpeedAndFriction;
        rotationSpeed2 = movement.rotationSpeed;
    } else {
        moveDirection = glm::vec3(H, moveDirection.y, V);
        if (m != 0.0f) {
            moveDirection.x = f.x;
            moveDirection.z = f.z;
        } else {
            moveSpeed = 0.0f;
        }
        moveDirection.x *= airSpeed;
        moveDirection.z *= airSpeed;
        rotationSpeed2 = movement.rotationSpeed * movement.midAirRotationSpeedMultiple;
    }
}

void PlayerController::Slide(float dt) {
    const bool onGround = grounded.currentlyGrounded;
    if ((noCollisionTimer >= kTouching && !onGround) || inMidAirFromJump || jumpPerformed ||
        !sliding)
        slidingVector = glm::vec3(0.0f);
    if (!angHit && noCollisionTimer < kTouching && !platform::IsNearZero(slidingVector) &&
        moveDirection.y <= -gravity)
        moveDirection.y = -gravity;

    const bool slideCondition = raycastSlopeAngle > slopeLimit && collisionSlopeAngle < 89.0f &&
                                !jumpPerformed && !inMidAirFromJump && slidePossible &&
                                !inBetweenSlidableSurfaces;
    if (!slideCondition) {
        jumpPossible = true;
        sliding = false;
        return;
    }

    jumpPossible = uphill ? jumping.allowJumpWhenSlidingFacingUphill
                          : jumping.allowJumpWhenSlidingFacingDownhill;
    if (!(noCollisionTimer < kTouching || onGround)) {
        // Airborne and touching nothing: the slide is over.
        if (ActiveController() && sliding) moveDirection.y = -gravity;
        sliding = false;
        return;
    }

    if (!sliding) slideSpeed = 1.0f;
    sliding = true;
    if (jumping.doNotIncreaseJumpNumberWhenSliding) currentJumpNumber = 0;
    slideMovement = platform::Slerp(
        slideMovement, glm::vec3(slidingVector.x, -slidingVector.y, slidingVector.z), dt * 6.0f);
    moveDirection.x += slideMovement.x * slideSpeed * slopeSlideSpeed2;
    moveDirection.z += slideMovement.z * slideSpeed * slopeSlideSpeed2;
    if (noCollisionTimer < 2.0f || !jumpPossible) {
        const float push = slideMovement.y * slideSpeed * slopeSlideSpeed2 - 8.0f;
        if (ActiveController()) {
            moveDirection.y += push;
        } else if (Body() && yVel < gravity * -0.01f) {
            if (Ray(pos, 1.0f, hit) && platform::SlopeAngle(hit.normal) > slopeLimit) {
                platform::Transform& tr = transform();
                const glm::vec3 x = tr.position();
                if (x.y - hit.point.y < 0.2f)
                    tr.SetPosition({x.x, hit.point.y, x.z});
                else
                    moveDirection.y += push;
            }
        }
    }
    slideSpeed -= dt * slideMovement.y * gravity;
    if (((noCollisionTimer > 2.0f && !onGround) || moveDirection.y <= -gravity) &&
        !inMidAirFromJump && ActiveController())
        moveDirection.y = -gravity;
}

void PlayerController::SlideCarryOver(float dt) {
    const float f = movement.slideFriction;
    if (f <= 0.0f) {
        slideSpeed = 1.0f;
        return;
    }
    const float t = inMidAirFromJump ? dt * 24.0f / (f * 1.5f) : 24.0f / f * dt;
    slideMovement = platform::Slerp(slideMovement, glm::vec3(0.0f), t);
    if (platform::IsNearZero(slideMovement)) return;
    if (Body() && !jumpPerformed && !inMidAirFromJump && grounded.currentlyGrounded &&
        noCollisionTimer < kTouching) {
        if (Ray(pos, 1.0f, hit)) {
            platform::Transform& tr = transform();
            const glm::vec3 x = tr.position();
            tr.SetPosition({x.x, hit.point.y, x.z});
        }
    }
    moveDirection.x += slideMovement.x * slideSpeed * slopeSlideSpeed2;
    moveDirection.z += slideMovement.z * slideSpeed * slopeSlideSpeed2;
    slideSpeed -= dt * slideMovement.y * gravity;
}

void PlayerController::Move(float dt) {
    if (CharacterController* cc = ActiveController()) {
        cc->Move(moveDirection * dt);
        return;
    }
    Rigidbody* rb = Body();
    if (!rb) return;
    const platform::Transform& tr = transform();
    const float height = tr.position().y;
    const bool onGround = grounded.currentlyGrounded;
    // Both corrections use absolute heights, as tuned for the levels the body was made for.
    if (onGround && std::fabs(rb->velocity().y) > 1.0f && moveDirection.y > 0.0f &&
        noCollisionTimer > static_cast<float>(kTouching) && !sliding && !jumpPerformed) {
        if (Ray(pos, 1.0f, hit) && platform::SlopeAngle(hit.normal) <= slopeLimit)
            moveDirection.y -= hit.normal.y - height;
    }
    bool firm = onGround && !sliding && noCollisionTimer < kTouching;
    if (firm) {
        const glm::vec3 F = tr.forward();
        const glm::vec3 R = tr.right();
        const float r = maxGroundedRadius2;
        const glm::vec3 a = pos + maxGroundedHeight2;
        const glm::vec3 b = pos + maxGroundedDistanceDown * (raycastSlopeAngle / 90.0f + 1.0f);
        const glm::vec3 offsets[5] = {glm::vec3(0.0f), -F * r / 2.0f, F * r / 2.0f, -R * r / 2.0f,
                                      R * r / 2.0f};
        for (const glm::vec3& o : offsets) {
            if (!Line(a + o, b + o, hit)) {
                firm = false;
                break;
            }
        }
    }
    if (firm && raycastSlopeAngle <= slopeLimit)
        rb->SetVelocity(moveDirection + glm::vec3(0.0f, height, 0.0f));
    else
        rb->SetVelocity(moveDirection);
}

}  // namespace game
