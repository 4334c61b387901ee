// Test worlds for the locomotion controller: ground shapes, walls, a dinosaur, scripted sticks.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/anim/Animator.hpp"
#include "platform/input/InputModule.hpp"
#include "platform/input/ScriptedInput.hpp"
#include "platform/math/Math.hpp"
#include "platform/physics/Physics.hpp"
#include "player/locomotion/PlayerController.hpp"
#include "tests/support/TestWorld.hpp"

namespace game {

// Reads and writes the controller's private state.
class PlayerControllerTestAccess {
  public:
    explicit PlayerControllerTestAccess(PlayerController& pc) : pc_(&pc) {}

#define LOCO_FIELD(name)  \
    auto& name() {        \
        return pc_->name; \
    }
    LOCO_FIELD(maxGroundedDistance2)
    LOCO_FIELD(forwardSpeed2)
    LOCO_FIELD(jumpsToPerform)
    LOCO_FIELD(moveDirection)
    LOCO_FIELD(moveSpeed)
    LOCO_FIELD(moveSpeedAndFriction)
    LOCO_FIELD(accelerationRate)
    LOCO_FIELD(deceleration)
    LOCO_FIELD(decelerationRate)
    LOCO_FIELD(h)
    LOCO_FIELD(v)
    LOCO_FIELD(inBetweenSlidableSurfaces)
    LOCO_FIELD(uphill)
    LOCO_FIELD(angHit)
    LOCO_FIELD(collisionSlopeAngle)
    LOCO_FIELD(raycastSlopeAngle)
    LOCO_FIELD(slidingAngle)
    LOCO_FIELD(slidePossible)
    LOCO_FIELD(sliding)
    LOCO_FIELD(slideSpeed)
    LOCO_FIELD(slidingVector)
    LOCO_FIELD(slideMovement)
    LOCO_FIELD(currentJumpNumber)
    LOCO_FIELD(totalJumpNumber)
    LOCO_FIELD(airSpeed)
    LOCO_FIELD(jumpTimer)
    LOCO_FIELD(jumpPerformedTime)
    LOCO_FIELD(inMidAirFromJump)
    LOCO_FIELD(jumpEnabled)
    LOCO_FIELD(jumpPossible)
    LOCO_FIELD(doubleJumpPossible)
    LOCO_FIELD(jumpPressed)
    LOCO_FIELD(jumpPressedTimer)
    LOCO_FIELD(jumpPerformed)
    LOCO_FIELD(headHit)
    LOCO_FIELD(yPos)
    LOCO_FIELD(yVel)
    LOCO_FIELD(pos)
    LOCO_FIELD(contactPoint)
    LOCO_FIELD(noCollisionTimer)
    LOCO_FIELD(currentlyOnWall)
    LOCO_FIELD(onWallLastUpdate)
    LOCO_FIELD(middleWallJumpable)
    LOCO_FIELD(leftWallJumpable)
    LOCO_FIELD(rightWallJumpable)
    LOCO_FIELD(wallNormal)
    LOCO_FIELD(wallHitPoint)
    LOCO_FIELD(forwardDir)
    LOCO_FIELD(rightDir)
    LOCO_FIELD(originalForwardDir)
    LOCO_FIELD(originalRightDir)
    LOCO_FIELD(jumpedOffWallForWallJump)
    LOCO_FIELD(originalWallJumpDirection)
    LOCO_FIELD(wallJumpDirection)
    LOCO_FIELD(angleBetweenPlayerAndWall)
    LOCO_FIELD(wallBackHit)
    LOCO_FIELD(inMidAirFromWallJump)
    LOCO_FIELD(wallJumpTimer)
    LOCO_FIELD(slideDownSpeed2)
    LOCO_FIELD(onWallAnimation)
    LOCO_FIELD(rbUsesGravity)
    LOCO_FIELD(canChangeRbGravity)
    LOCO_FIELD(rotationSpeed2)
    LOCO_FIELD(hit)
    LOCO_FIELD(animator)
#undef LOCO_FIELD

  private:
    PlayerController* pc_;
};

}  // namespace game

namespace loco_test {

// Both: a controller plus a kinematic body without gravity, so the controller does the moving.
enum class Backend { Controller, Body, Both, None };

struct DinoOptions {
    Backend backend = Backend::Controller;
    float radius = 0.3f;  // small enough that the 0.5 wall detectors reach a touched wall
    float height = 1.5f;
    bool animator = false;
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

// A world at 50 frames per second, so every frame makes exactly one physics step.
class LocomotionTest : public ::testing::Test {
  protected:
    LocomotionTest();
    ~LocomotionTest() override;

    platform::World& world() { return tw_.world(); }
    void Frame() { tw_.Frame(); }
    void Frames(int n) { tw_.Frames(n); }

    // --- input ---
    void Stick(float horizontal, float vertical);
    void PressJump() { input_.Press("Jump"); }

    // --- static scenery (boxes 1 thick unless said otherwise) ---
    platform::GameObject& Box(const glm::vec3& center, const glm::vec3& size,
                              const glm::quat& rotation = glm::quat(1, 0, 0, 0), int layer = 0);
    void FlatGround(float height = 0.0f, int layer = 0);
    // A plane through (0, height, z0) rising towards +z by `degrees`, reaching `extent` each way.
    void Slope(float degrees, float height = 0.0f, float z0 = 0.0f, float extent = 40.0f);
    // Two faces of `degrees` meeting in a crease at the origin, opposing along world z
    // (alongZ) or along world x, the whole turned by `yaw` about the vertical.
    void Valley(float degreesA, float degreesB, bool alongZ = true, float yaw = 0.0f);
    // A wall 40 high whose face towards -z passes through (xCenter, centerY, faceZ), leaning
    // back by `tiltDegrees` (negative: an overhang).
    void Wall(float faceZ, float tiltDegrees = 0.0f, float halfWidth = 10.0f, float xCenter = 0.0f,
              float centerY = 10.0f);
    void Ceiling(float underside);

    // --- the dinosaur ---
    game::PlayerController& Dino(const glm::vec3& feet, const DinoOptions& options = {});
    game::PlayerControllerTestAccess State() { return game::PlayerControllerTestAccess(*dino_); }
    platform::Transform& DinoTransform() { return dino_->transform(); }
    platform::CharacterController* Controller() {
        return dino_->gameObject().GetComponent<platform::CharacterController>();
    }
    platform::Animator* Anim() { return dino_->gameObject().GetComponent<platform::Animator>(); }
    platform::Transform& CameraTransform() { return *camera_; }

    // Runs frames until the dinosaur stands (at most `limit`); returns whether it does.
    bool Settle(int limit = 200);
    // Runs frames until the jump that is in the air comes down; returns the frames run.
    int UntilLanded(int limit = 400);

    // Counts the objects an effect template made.
    static platform::Template CountedEffect(const std::string& tag);
    size_t Count(const std::string& tag);

    testing_support::TestWorld tw_{0.02f};
    platform::ScriptedInput input_;
    game::PlayerController* dino_ = nullptr;
    platform::Transform* camera_ = nullptr;
};

// The animator graph the locomotion code drives: the four states and three floats.
std::shared_ptr<const platform::AnimatorController> LocomotionAnimatorGraph();

}  // namespace loco_test
