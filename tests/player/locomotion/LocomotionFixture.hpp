// Test worlds for the locomotion controller: ground shapes, walls, a dinosaur, scripted sticks.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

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

// A world at a fixed frame time: by default 50 frames per second, so every frame makes exactly
// one physics step.
class LocomotionTest : public ::testing::Test {
  protected:
    explicit LocomotionTest(float frameTime = platform::World::kFixedDeltaTime);
    ~LocomotionTest() override;

    platform::World& world() { return tw_.world(); }
    float FrameTime() const { return tw_.frameTime(); }
    void Frame() { tw_.Frame(); }
    void Frames(int n) { tw_.Frames(n); }
    void Seconds(float seconds) { tw_.Seconds(seconds); }
    // Physics steps run so far.
    int StepCount() { return static_cast<int>(world().fixedStepCount()); }
    // Runs frames until at least `n` more physics steps have run (the last frame may run one
    // more); returns the steps run.
    int Steps(int n);
    // Frames after which the frame and physics-step clocks line up again: 1 at one step per
    // frame, 3 at 30 Hz, 6 at 60 Hz, 72 at 144 Hz.
    int FramePeriod() const;
    // Runs at least `minFrames` frames, then on until a whole number of periods has passed since
    // the frame count was `since`: what follows then meets the steps exactly as what followed
    // then did.
    void FramesInPhaseWith(uint64_t since, int minFrames);
    // Called after the controller's part of every physics step (inside the step), until cleared.
    void EachStep(std::function<void()> callback) { eachStep_ = std::move(callback); }
    // Runs frames until a physics step has run, calling `check` right after that first step (the
    // frame may run another one after it).
    void AfterNextStep(const std::function<void()>& check);
    // Runs frames until the next frame of the rate would make no physics step, and returns its
    // time; where every frame makes one (one step per frame, 30 Hz), a shorter time that makes
    // none.
    float NextFrameWithoutAStep();

    // --- input ---
    void Stick(float horizontal, float vertical);
    void PressJump() { input_.Press("Jump"); }
    // Presses "Jump" for the next frame and runs it; returns the vertical speed it left.
    float JumpNow() {
        PressJump();
        Frame();
        return State().moveDirection().y;
    }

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

    // Runs frames until the dinosaur stands (within `limit` physics steps); returns whether it
    // does.
    bool Settle(int limit = 200);
    // Runs frames until the jump that is in the air comes down; returns the frames run.
    int UntilLanded(int limit = 400);

    // Counts the objects an effect template made.
    static platform::Template CountedEffect(const std::string& tag);
    size_t Count(const std::string& tag);

    testing_support::TestWorld tw_;
    std::function<void()> eachStep_;
    platform::ScriptedInput input_;
    game::PlayerController* dino_ = nullptr;
    platform::Transform* camera_ = nullptr;
};

// The frame times the scenarios run at: one physics step per frame, and 30, 60 and 144 Hz
// displays (one frame in six without a step at 60 Hz, most frames without one at 144 Hz).
//
// The controller's per-frame counts (jumpTimer, jumpPressedTimer, jumpPerformedTime) add 0.02 a
// frame whatever the frame time, so the limits they measure (the 10-frame press buffer, the
// 51-frame sequence time-out, the 6-frame launch that never leaves the ground) stay counts of
// frames and last longer or shorter in seconds with the rate. The cling limit (wallJumpTimer) and
// the contact clock (noCollisionTimer) count physics steps and do not change.
struct FrameRate {
    const char* name;
    float frameTime;
};
inline constexpr std::array<FrameRate, 4> kFrameRates{{{"OneStepPerFrame", 0.02f},
                                                       {"Hz30", 1.0f / 30.0f},
                                                       {"Hz60", 1.0f / 60.0f},
                                                       {"Hz144", 1.0f / 144.0f}}};
inline void PrintTo(const FrameRate& rate, std::ostream* os) {
    *os << rate.name;
}
inline auto AllFrameRates() {
    return ::testing::ValuesIn(kFrameRates);
}

// A fixture whose tests run at every frame rate.
class AtFrameRates : public LocomotionTest, public ::testing::WithParamInterface<FrameRate> {
  protected:
    AtFrameRates() : LocomotionTest(GetParam().frameTime) {}
};

inline std::string RateName(const ::testing::TestParamInfo<FrameRate>& info) {
    return info.param.name;
}

// A table of cases, each run at every frame rate.
template <class Case>
class CasesAtFrameRates : public LocomotionTest,
                          public ::testing::WithParamInterface<std::tuple<Case, FrameRate>> {
  protected:
    CasesAtFrameRates() : LocomotionTest(std::get<1>(this->GetParam()).frameTime) {}
    const Case& Param() const { return std::get<0>(this->GetParam()); }
};

template <class Case>
auto WithAllFrameRates(const std::vector<Case>& cases) {
    return ::testing::Combine(::testing::ValuesIn(cases), AllFrameRates());
}

namespace {
// The test files' case tables print by their names in test listings.
template <class Case>
requires requires(const Case& c) {
    std::string_view(c.name);
}
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}
}  // namespace

// Case name, then the rate: "Forward_Hz60".
template <class Case>
std::string CaseAndRateName(const ::testing::TestParamInfo<std::tuple<Case, FrameRate>>& info) {
    return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
}

// The animator graph the locomotion code drives: the four states and three floats.
std::shared_ptr<const platform::AnimatorController> LocomotionAnimatorGraph();

}  // namespace loco_test
