// The locomotion controller's walls: detectors, clinging, wall jumps, their flight and steering.
#include "player/locomotion/PlayerController.hpp"

#include <cmath>

#include "platform/anim/Animator.hpp"
#include "platform/core/Transform.hpp"
#include "platform/input/TouchInput.hpp"
#include "platform/math/Math.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/render/DebugLines.hpp"
#include "player/locomotion/PlayerControllerInternal.hpp"

namespace game {

using platform::CharacterController;
using platform::Clamp01;
using platform::Color;
using platform::Rigidbody;
using platform::TouchInput;
using player_controller_detail::Flat;
using player_controller_detail::kTimerStep;
using player_controller_detail::kTouching;

namespace {

// Heights of the wall detector lines, in multiples of 3/16 of the detector height.
constexpr float kWallLevels[7] = {0.0f, 0.1875f, 0.375f, 0.5625f, 0.75f, 0.9375f, 1.125f};

}  // namespace

void PlayerController::DrawWallDetectors() const {
    const platform::Transform& tr = transform();
    const glm::vec3 p = tr.position() + spaceOnWallNeededToWallJumpUpAmount2;
    const glm::vec3 f = tr.forward() * (spaceOnWallNeededToWallJumpLength2 + 1.0f);
    const glm::vec3 u = tr.up() * (spaceOnWallNeededToWallJumpHeight2 + 1.0f);
    const glm::vec3 s = tr.right() * (spaceOnWallNeededToWallJumpWidth2 + 1.0f) / 3.0f;
    for (float k : kWallLevels) platform::Debug::DrawLine(p + u * k, p + f + u * k, Color::yellow);
    for (float k : kWallLevels)
        platform::Debug::DrawLine(p + u * k, p + f - s + u * k, Color::yellow);
    for (float k : kWallLevels)
        platform::Debug::DrawLine(p + u * k, p + f + s + u * k, Color::yellow);
    platform::Debug::DrawLine(
        tr.position(), tr.position() - tr.up() * 0.3f - spaceBelowNeededToWallJump2, Color::cyan);
}

void PlayerController::WallJump() {
    inMidAirFromJump = true;
    moveDirection = wallJumpDirection;
}

bool PlayerController::WallDetector(const glm::vec3& side, float m) {
    const WallFrame wf = WallDetectorFrame();
    for (float k : kWallLevels) {
        if (!Line(wf.s + wf.e * k, wf.s + wf.d + side + wf.e * k, hit)) return false;
        if (platform::WallSteepness(hit.normal) < wallJumping.minimumWallAngle) return false;
    }
    return noCollisionTimer < kTouching && !grounded.currentlyGrounded &&
           m >= wallJumping.inputPercentageNeededToWallJump / 100.0f;
}

PlayerController::WallFrame PlayerController::WallDetectorFrame() const {
    const platform::Transform& tr = transform();
    return {tr.position() + spaceOnWallNeededToWallJumpUpAmount2,
            tr.forward() * (spaceOnWallNeededToWallJumpLength2 + 1.0f),
            tr.up() * (spaceOnWallNeededToWallJumpHeight2 + 1.0f)};
}

void PlayerController::WallDetectors(float m) {
    const glm::vec3 w = transform().right() * (spaceOnWallNeededToWallJumpWidth2 + 1.0f) / 3.0f;
    middleWallJumpable = WallDetector(glm::vec3(0.0f), m);
    leftWallJumpable = WallDetector(-w, m);
    rightWallJumpable = WallDetector(w, m);
}

void PlayerController::ClingTest() {
    platform::Transform& tr = transform();
    if (headHit || !wallJumping.allowWallJumping || grounded.currentlyGrounded ||
        !middleWallJumpable || !(rightWallJumpable || leftWallJumpable))
        return;
    const glm::vec3 x = tr.position();
    if (Line(x, x - tr.up() * 0.3f - spaceBelowNeededToWallJump2, hit)) return;  // ground below
    if (inMidAirFromWallJump) {
        SetUpright();
        inMidAirFromWallJump = false;
    }
    wallJumpDirection = glm::vec3(0.0f);
    if (!currentlyOnWall) {
        wallJumpTimer = 0.0f;
        slideDownSpeed2 = 0.0f;
        const WallFrame wf = WallDetectorFrame();
        for (float k : kWallLevels) {
            if (Line(wf.s + wf.e * k, wf.s + wf.d + wf.e * k, hit) &&
                platform::WallSteepness(hit.normal) >= wallJumping.minimumWallAngle) {
                wallNormal = hit.normal;
                wallHitPoint =
                    hit.point + hit.normal * (wallJumping.distanceToKeepFromWallWhenOnWall / 3.75f);
                break;
            }
        }
        angleBetweenPlayerAndWall = platform::VectorAngle(tr.right(), hit.normal);
    }
    if (!sliding) currentlyOnWall = true;
}

void PlayerController::DirectionRatios() {
    auto ratio = [](float d, float& out, bool inclusive) {
        if (inclusive ? d + 1.0f >= 0.0f : d + 1.0f > 0.0f)
            out = d + 1.0f;
        else if (d != 0.0f)
            out = 1.0f / std::fabs(d);
    };
    const glm::vec3 f = transform().forward();
    const glm::vec3 r = transform().right();
    ratio(platform::Dot(f, wallJumpDirection), forwardDir, false);
    ratio(platform::Dot(r, wallJumpDirection), rightDir, false);
    ratio(platform::Dot(f, originalWallJumpDirection), originalForwardDir, true);
    ratio(platform::Dot(r, originalWallJumpDirection), originalRightDir, true);
}

void PlayerController::WallBehind() {
    const WallFrame wf = WallDetectorFrame();
    wallBackHit = false;
    for (float k : kWallLevels) {
        if (Line(wf.s + wf.e * k, wf.s - wf.d + wf.e * k, hit)) {
            wallBackHit = true;
            distFromWall = platform::Magnitude(Flat(hit.point - transform().position()));
            return;
        }
    }
}

void PlayerController::ReleaseWhenTurnedAway(const glm::quat& q) {
    if (platform::IsNearZero(wallNormal) ||
        platform::RotationAngle(transform().rotation(), q) >= 0.1f || wallBackHit)
        return;
    if (animator && currentlyOnWall) onWallAnimation = false;
    currentlyOnWall = false;
}

void PlayerController::Cling(const glm::quat& q, float dt) {
    platform::Transform& tr = transform();
    if (!wallJumping.allowWallJumping || !currentlyOnWall) {
        if (animator) onWallAnimation = false;
        return;
    }
    if (animator && !onWallAnimation && !sliding) {
        animator->SetFloat("wallState", angleBetweenPlayerAndWall >= 90.0f ? 4.0f : 3.0f);
        animator->CrossFade("WallJump", 0.0f, -1, 0.0f);
        onWallAnimation = true;
    }
    wallJumpTimer += kTimerStep;
    moveDirection = glm::vec3(0.0f);
    if (Rigidbody* rb = Body()) rb->SetVelocity(glm::vec3(0.0f));
    if (platform::RotationAngle(tr.rotation(), q) < 0.1f && wallJumping.slideDownWalls &&
        noCollisionTimer < kTouching)
        wallHitPoint += tr.forward() / 125.0f;
    const glm::vec3 x = tr.position();
    tr.SetPosition(
        platform::Lerp(x, glm::vec3(wallHitPoint.x, x.y, wallHitPoint.z), Clamp01(dt * 10.0f)));
    // Once turned, creep back if the wall behind has drifted away from where it was.
    if (platform::RotationAngle(tr.rotation(), q) < 0.01f) {
        if (distFromWall - firstDistFromWall > 0.01f)
            tr.SetPosition(tr.position() - tr.forward() / 125.0f);
    } else {
        firstDistFromWall = distFromWall;
    }
    tr.SetRotation(platform::Slerp(tr.rotation(), q, wallJumping.rotationToWallSpeed * 2.0f * dt));
    wallJumpDirection =
        tr.forward() * wallJumping.wallJumpDistance + tr.up() * wallJumping.wallJumpHeight;
    originalWallJumpDirection = wallJumpDirection;
    if (wallJumping.slideDownWalls && wallJumping.slideDownSpeed != 0.0f) {
        if (slideDownSpeed2 < gravity)
            slideDownSpeed2 += wallJumping.slideDownSpeed / 100.0f * wallJumpTimer;
        else
            slideDownSpeed2 = gravity;
        const glm::vec3 drop(0.0f, -slideDownSpeed2 * dt, 0.0f);
        if (CharacterController* cc = ActiveController())
            cc->Move(drop);
        else if (Rigidbody* rb = Body())
            rb->MovePosition(tr.position() + drop);
        if (platform::RotationAngle(tr.rotation(), q) < 0.1f && noCollisionTimer < kTouching)
            wallHitPoint = tr.position() + tr.forward() / 125.0f;
    }
    // The jump press is read here, inside the step.
    if (TouchInput::GetButtonDown("Jump")) {
        inMidAirFromWallJump = true;
        doubleJumpPossible = true;
        inMidAirFromJump = true;
        moveDirection = wallJumpDirection;
        currentlyOnWall = false;
    }
    if (wallJumping.useWallJumpTimeLimit && wallJumpTimer > wallJumping.wallJumpTimeLimit)
        currentlyOnWall = false;
}

void PlayerController::WallGroundReset() {
    if (!grounded.currentlyGrounded) return;
    currentlyOnWall = false;
    if (inMidAirFromWallJump) {
        SetUpright();
        inMidAirFromWallJump = false;
    }
    if (animator && animator->IsInState(0, "WallJump") && animator->GetFloat("wallState") == 0.0f)
        animator->CrossFade("Movement", 0.0f, -1, 0.0f);
}

void PlayerController::WallJumpFlight(float dt) {
    if (!inMidAirFromWallJump) return;
    platform::Transform& tr = transform();
    if (animator && onWallAnimation) {
        animator->SetFloat("wallState", angleBetweenPlayerAndWall >= 90.0f ? 2.0f : 1.0f);
        animator->CrossFade("WallJump", 0.0f, -1, 0.0f);
        onWallAnimation = false;
    }
    if (jumpedOffWallForWallJump) {
        const float c = Clamp01(wallJumping.wallJumpDecelerationRate * dt);
        originalWallJumpDirection = platform::Lerp(
            originalWallJumpDirection, glm::vec3(0.0f, originalWallJumpDirection.y, 0.0f), c);
        wallJumpDirection =
            platform::Lerp(wallJumpDirection, glm::vec3(0.0f, wallJumpDirection.y, 0.0f), c);
        if (noCollisionTimer >= kTouching && !currentlyOnWall) SteerFlight();
    }
    const glm::vec3 push(wallJumpDirection.x * dt, 0.0f, wallJumpDirection.z * dt);
    if (CharacterController* cc = ActiveController())
        cc->Move(push);
    else if (Rigidbody* rb = Body())
        rb->MovePosition(tr.position() + push);
}

void PlayerController::SteerFlight() {
    const float n = wallJumping.overallMovementSpeed * 0.125f;
    wallJumpDirection += CameraRight() * TouchInput::GetAxis("Horizontal") * n;
    wallJumpDirection += CameraForward() * TouchInput::GetAxis("Vertical") * n;
    const glm::vec3 f = transform().forward();
    const glm::vec3 r = transform().right();
    // A zero original ratio (facing exactly against the launch) would divide by zero.
    if (originalForwardDir != 0.0f) {
        if (forwardDir > originalForwardDir)
            wallJumpDirection -= f * (forwardDir / originalForwardDir) *
                                 (1.0f - (wallJumping.forwardMovementSpeedMultiple * 0.1f + 0.9f));
        else if (forwardDir < originalForwardDir)
            wallJumpDirection += f / (forwardDir / originalForwardDir) *
                                 (1.0f - (wallJumping.backMovementSpeedMultiple * 0.1f + 0.9f));
    }
    if (originalRightDir != 0.0f) {
        if (rightDir > originalRightDir)
            wallJumpDirection -= r * originalRightDir * (rightDir - originalRightDir) *
                                 (1.0f - (wallJumping.sideMovementSpeedMultiple * 0.5f + 0.5f));
        else if (rightDir < originalRightDir)
            wallJumpDirection += r / (rightDir / originalRightDir * 2.0f) *
                                 (1.0f - (wallJumping.sideMovementSpeedMultiple * 0.075f + 0.925f));
    }
}

void PlayerController::WallStateReset() {
    if (!animator) return;
    const float ws = animator->GetFloat("wallState");
    if ((!currentlyOnWall && (ws == 3.0f || ws == 4.0f)) || grounded.currentlyGrounded)
        animator->SetFloat("wallState", 0.0f);
}

}  // namespace game
