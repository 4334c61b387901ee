// The locomotion controller's per-frame step: jump press, jumps, double jumps, landing, head hit.
#include "player/locomotion/PlayerController.hpp"

#include <cstdio>
#include <string>

#include "platform/anim/Animator.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Time.hpp"
#include "platform/input/TouchInput.hpp"
#include "platform/math/Math.hpp"
#include "platform/physics/Physics.hpp"
#include "player/locomotion/PlayerControllerInternal.hpp"

namespace game {

using platform::CharacterController;
using platform::Rigidbody;
using platform::TouchInput;
using platform::Vec::down;
using player_controller_detail::kTimerStep;
using player_controller_detail::kTouching;

void PlayerController::OnUpdate() {
    platform::Transform& tr = transform();

    // A wall-jump flight ends at the first contact after 5 steps free of contacts.
    if (currentlyOnWall)
        jumpedOffWallForWallJump = false;
    else if (inMidAirFromWallJump && noCollisionTimer >= kTouching)
        jumpedOffWallForWallJump = true;
    if (jumpedOffWallForWallJump && noCollisionTimer < kTouching && inMidAirFromWallJump) {
        SetUpright();
        inMidAirFromWallJump = false;
    }

    // Flat copies of the settings.
    const glm::vec3 myUp = tr.up();
    maxGroundedHeight2 = myUp * grounded.maxGroundedHeight;
    maxGroundedRadius2 = grounded.maxGroundedRadius - 0.0075f;
    maxGroundedDistance2 = grounded.maxGroundedDistance;
    maxGroundedDistanceDown = down * grounded.maxGroundedDistance;
    forwardSpeed2 = movement.forwardSpeed;
    sideSpeed2 = movement.sideSpeed;
    backSpeed2 = movement.backSpeed;
    midAirMovementSpeedMultiple2 =
        inMidAirFromWallJump ? 0.0f : movement.midAirMovementSpeedMultiple;
    acceleration2 = movement.acceleration;
    slopeSlideSpeed2 = movement.slopeSlideSpeed;
    jumpsToPerform = &jumping.numberAndHeightOfJumps;
    allowDoubleJump2 = jumping.allowDoubleJump;
    doubleJumpPerformableIfInMidAirInGeneral2 = jumping.doubleJumpPerformableIfInMidAirInGeneral;
    doubleJumpHeight2 = jumping.doubleJumpHeight;
    timeLimitBetweenJumps2 = jumping.timeLimitBetweenJumps;
    maxFallingSpeed2 = jumping.maxFallingSpeed;
    jumpLandingEffect2 = jumping.jumpLandingEffect;
    doubleJumpEffect2 = jumping.doubleJumpEffect;
    spaceOnWallNeededToWallJumpUpAmount2 = myUp * wallJumping.spaceOnWallNeededToWallJumpUpAmount;
    spaceOnWallNeededToWallJumpHeight2 = wallJumping.spaceOnWallNeededToWallJumpHeight;
    spaceOnWallNeededToWallJumpLength2 = wallJumping.spaceOnWallNeededToWallJumpLength - 0.5f;
    spaceOnWallNeededToWallJumpWidth2 = wallJumping.spaceOnWallNeededToWallJumpWidth;
    spaceBelowNeededToWallJump2 = myUp * wallJumping.spaceBelowNeededToWallJump;

    // Feet point: 0.1 above the bottom of the dinosaur's collider.
    pos = tr.position();
    if (auto* col = gameObject().GetComponent<platform::Collider>()) {
        const platform::Bounds b = col->bounds();
        pos.y = b.center.y - b.extents.y + 0.1f;
    } else {
        pos.y += 0.1f;  // no collider: the position is the bottom
        if (!warnedNoCollider_) {
            warnedNoCollider_ = true;
            platform::Log::Warning(
                "PlayerController: the dinosaur has no collider; its position is taken as its "
                "feet.");
        }
    }

    WarnIfSkinOutreachesProbes();

    if (wallJumping.showWallJumpDetectors) DrawWallDetectors();

    if (auto* a = gameObject().GetComponent<platform::Animator>()) animator = a;

    HeadHitTest();

    totalJumpNumber = static_cast<std::int32_t>(jumpsToPerform->size());

    // The press is buffered for 0.2 in the per-frame count.
    const bool jumpDown = TouchInput::GetButtonDown("Jump");
    if (jumpDown) {
        jumpPressedTimer = 0.0f;
        jumpPressed = true;
    } else {
        jumpPressedTimer += kTimerStep;
        if (jumpPressedTimer > 0.2f) jumpPressed = false;
    }

    if (grounded.currentlyGrounded) {
        if (jumpPressed && jumpPossible && !jumpPerformed && totalJumpNumber >= 1 &&
            !onWallLastUpdate && jumpEnabled) {
            const bool steepAllowed = uphill ? jumping.allowJumpWhenSlidingFacingUphill
                                             : jumping.allowJumpWhenSlidingFacingDownhill;
            if (raycastSlopeAngle <= slopeLimit || steepAllowed || inBetweenSlidableSurfaces)
                Jump();
        }
        doubleJumpPossible = true;
    }

    if (jumpDown && doubleJumpPossible && !grounded.currentlyGrounded) {
        if (allowDoubleJump2 && jumpEnabled &&
            (doubleJumpPerformableIfInMidAirInGeneral2 || inMidAirFromJump) &&
            (jumping.doubleJumpPerformableOutOfWallJump || !inMidAirFromWallJump) &&
            !onWallLastUpdate) {
            // Falling with ground just below: too late for a double jump.
            const bool groundBelow = Ray(pos, 0.5f, hit);
            if (!(groundBelow && moveDirection.y < 0.0f)) {
                DoubleJump();
                doubleJumpPossible = false;
                jumpPressed = false;
            }
        }
    }

    onWallLastUpdate = currentlyOnWall;
    jumpEnabled = true;
    const bool performedBefore = jumpPerformed;
    jumpPerformedTime = performedBefore ? jumpPerformedTime + kTimerStep : 0.0f;

    Landing(performedBefore);

    if (jumpTimer > timeLimitBetweenJumps2 && timeLimitBetweenJumps2 > 0.0f)
        currentJumpNumber = totalJumpNumber;

    if (AnimatorReady()) animator->SetFloat("jumpNumber", static_cast<float>(currentJumpNumber));

    // Once off the ground, or blocked above, the launch is over.
    if (jumpPerformed && (!grounded.currentlyGrounded || headHit)) jumpPerformed = false;
}

void PlayerController::WarnIfSkinOutreachesProbes() {
    // The controller stands its skin width above the ground, and the probes reach
    // maxGroundedDistance below the feet point, 0.1 above the collider's bottom: a skin that
    // reaches that far leaves the ground out of reach, and the dinosaur is never grounded.
    CharacterController* cc = ActiveController();
    const float reach = maxGroundedDistance2 - 0.1f;
    const bool outreaches = cc && cc->skinWidth >= reach;
    if (outreaches && !warnedSkin_) {
        char figures[96];
        std::snprintf(figures, sizeof figures, "skin width %g reaches the ground probes' %g",
                      double(cc->skinWidth), double(reach));
        platform::Log::Warning("PlayerController on " + gameObject().name() +
                               ": the character controller's " + figures +
                               " below the collider; the dinosaur can never be grounded.");
    }
    warnedSkin_ = outreaches;  // once per setting that is out of reach
}

void PlayerController::HeadHitTest() {
    if (CharacterController* cc = ActiveController()) {
        const float vy = cc->velocity().y;
        headHit = vy < 0.5f && moveDirection.y > 0.5f && !grounded.currentlyGrounded;
        yVel = vy;
    } else if (Rigidbody* rb = Body()) {
        const float height = transform().position().y;
        const float vy = rb->velocity().y;
        headHit = yPos == height && vy + 0.1f > yVel && !jumpPerformed &&
                  noCollisionTimer == 0.0f && !sliding && moveDirection.y > 0.0f &&
                  !grounded.currentlyGrounded &&
                  (collisionSlopeAngle > 91.0f || collisionSlopeAngle < slopeLimit);
        yPos = height;
        yVel = vy;
    }
}

void PlayerController::Landing(bool performedBefore) {
    if (!inMidAirFromJump) {
        jumpTimer += kTimerStep;
        return;
    }
    if (!grounded.currentlyGrounded) return;  // stays 0 from the jump until landing

    const glm::vec3 effectAt = transform().position() + glm::vec3(0.0f, 0.05f, 0.0f);
    if (!performedBefore) {
        SpawnEffect(jumpLandingEffect2, effectAt);
        if (AnimatorReady()) animator->CrossFade("Movement", 0.2f);
        inMidAirFromJump = false;
    }
    if (jumpTimer == 0.0f && jumpPerformedTime > 0.1f) {
        // Launched but never left the ground.
        SpawnEffect(jumpLandingEffect2, effectAt);
        jumpPerformed = false;
        inMidAirFromJump = false;
        jumpTimer += kTimerStep;
    } else if (!performedBefore) {
        jumpTimer += kTimerStep;
    }
}

void PlayerController::Jump() {
    jumpPerformed = true;
    if (currentJumpNumber >= totalJumpNumber || timeLimitBetweenJumps2 <= 0.0f ||
        (jumping.doNotIncreaseJumpNumberWhenSliding && sliding))
        currentJumpNumber = 0;
    currentJumpNumber += 1;
    if (AnimatorReady()) animator->CrossFade("Jump", 0.0f, -1, 0.0f);
    jumpTimer = 0.0f;
    if (currentJumpNumber >= 1 && currentJumpNumber <= totalJumpNumber)
        moveDirection.y = (*jumpsToPerform)[static_cast<size_t>(currentJumpNumber - 1)];
    inMidAirFromJump = true;
    jumpPressed = false;
}

void PlayerController::DoubleJump() {
    inMidAirFromJump = true;
    if (inMidAirFromWallJump) {
        SetUpright();
        inMidAirFromWallJump = false;
    }
    moveDirection.y =
        moveDirection.y > 0.0f ? moveDirection.y + doubleJumpHeight2 : doubleJumpHeight2;
    if (CharacterController* cc = ActiveController())
        cc->Move(moveDirection * platform::Time::deltaTime());
    if (Rigidbody* rb = Body()) rb->SetVelocity(moveDirection);
    if (AnimatorReady()) animator->CrossFade("DoubleJump", 0.0f, -1, 0.0f);
    SpawnEffect(doubleJumpEffect2, transform().position() + glm::vec3(0.0f, 0.2f, 0.0f));
}

}  // namespace game
