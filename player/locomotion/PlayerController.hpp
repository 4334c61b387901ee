// Locomotion of the player's dinosaur: camera-relative moves, slopes, jump sequences, wall jumps.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Component.hpp"
#include "platform/physics/RaycastHit.hpp"
#include "player/locomotion/Grounded.hpp"
#include "player/locomotion/Jumping.hpp"
#include "player/locomotion/Movement.hpp"
#include "player/locomotion/WallJumping.hpp"

namespace platform {
class Animator;
class CharacterController;
class Rigidbody;
struct Template;
}  // namespace platform

namespace game {

// Moves with a kinematic character controller when one is present and enabled, else with a rigid
// body; both are looked up at every use because scene code may switch them.
//
// Timers count fixed 0.02 increments (per frame, or per physics step for the wall timer), not
// the frame time: the tuning of the jump sequence and the cling relies on those float sums.
// Members by phase: PlayerController.cpp (state, contacts), PlayerControllerFrame.cpp,
// PlayerControllerPhysicsStep.cpp, PlayerControllerGround.cpp and PlayerControllerWalls.cpp.
class PlayerController : public platform::Component {
  public:
    PlayerController();

    platform::Ref<platform::Transform> playerCamera;  // input is turned by its yaw
    float gravity = 20.0f;                            // units/s^2
    float slopeLimit = 25.0f;                         // steepest walkable slope, degrees
    Grounded grounded;
    Movement movement;
    Jumping jumping;
    WallJumping wallJumping;

    static void Messages(platform::MessageTable& t);

    void OnStart() override;
    void OnUpdate() override;
    void OnFixedUpdate() override;
    void OnDisable() override;
    void OnControllerColliderHit(const platform::ControllerColliderHit& contact) override;
    void OnCollisionStay(const platform::Collision& collision) override;

    // Same as what start-up does: a disable and enable that resets the jump and wall state.
    void StartUp();
    void CheckIfInBetweenSlopes();

    // Casts made by every controller so far; the benchmark reports it per step.
    static std::uint64_t castsMade() { return castsMade_; }

  private:
    friend class PlayerControllerTestAccess;

    // Flat copies of the settings, rewritten at the start of every frame.
    glm::vec3 maxGroundedHeight2{0.0f};
    float maxGroundedRadius2 = 0.0f;
    float maxGroundedDistance2 = 0.0f;
    glm::vec3 maxGroundedDistanceDown{0.0f};
    float forwardSpeed2 = 0.0f;
    float sideSpeed2 = 0.0f;
    float backSpeed2 = 0.0f;
    float midAirMovementSpeedMultiple2 = 0.0f;
    float acceleration2 = 0.0f;
    float rotationSpeed2 = 0.0f;  // stored by each physics step for the next
    float slopeSlideSpeed2 = 0.0f;
    const std::vector<float>* jumpsToPerform = nullptr;  // the settings array itself
    bool allowDoubleJump2 = false;
    bool doubleJumpPerformableIfInMidAirInGeneral2 = false;
    float doubleJumpHeight2 = 0.0f;
    float timeLimitBetweenJumps2 = 0.0f;
    float maxFallingSpeed2 = 0.0f;
    const platform::Template* jumpLandingEffect2 = nullptr;
    const platform::Template* doubleJumpEffect2 = nullptr;
    glm::vec3 spaceOnWallNeededToWallJumpUpAmount2{0.0f};
    float spaceOnWallNeededToWallJumpHeight2 = 0.0f;
    float spaceOnWallNeededToWallJumpLength2 = 0.0f;
    float spaceOnWallNeededToWallJumpWidth2 = 0.0f;
    glm::vec3 spaceBelowNeededToWallJump2{0.0f};

    // Movement.
    glm::vec3 moveDirection{0.0f};
    float moveSpeed = 0.0f;
    float moveSpeedAndFriction = 0.0f;
    float accelerationRate = 0.0f;
    float deceleration = 1.0f;
    float decelerationRate = 0.0f;
    float h = 0.0f;
    float v = 0.0f;

    // Slopes and sliding.
    bool inBetweenSlidableSurfaces = false;
    bool uphill = false;
    bool angHit = false;
    float collisionSlopeAngle = 0.0f;
    float raycastSlopeAngle = 0.0f;
    float slidingAngle = 0.0f;
    bool slidePossible = false;
    bool sliding = false;
    float slideSpeed = 6.0f;
    glm::vec3 slidingVector{0.0f};
    glm::vec3 slideMovement{0.0f};

    // Jumps.
    std::int32_t currentJumpNumber = 0;
    std::int32_t totalJumpNumber = 0;
    float airSpeed = 0.0f;
    float jumpTimer = 0.0f;
    float jumpPerformedTime = 0.0f;
    bool inMidAirFromJump = false;
    bool jumpEnabled = false;
    bool jumpPossible = false;
    bool doubleJumpPossible = true;
    bool jumpPressed = false;
    float jumpPressedTimer = 0.0f;
    bool jumpPerformed = false;
    bool headHit = false;
    float yPos = 0.0f;
    float yVel = 0.0f;
    glm::vec3 pos{0.0f};  // feet point

    // Contacts and walls.
    glm::vec3 contactPoint{0.0f};
    float noCollisionTimer = 0.0f;
    bool currentlyOnWall = false;
    bool onWallLastUpdate = false;
    bool middleWallJumpable = false;
    bool leftWallJumpable = false;
    bool rightWallJumpable = false;
    glm::vec3 wallNormal{0.0f};
    glm::vec3 wallHitPoint{0.0f};
    float forwardDir = 0.0f;
    float rightDir = 0.0f;
    float originalForwardDir = 0.0f;
    float originalRightDir = 0.0f;
    bool jumpedOffWallForWallJump = false;
    glm::vec3 originalWallJumpDirection{0.0f};
    glm::vec3 wallJumpDirection{0.0f};
    float angleBetweenPlayerAndWall = 0.0f;
    bool wallBackHit = false;
    float distFromWall = 0.0f;
    float firstDistFromWall = 0.0f;
    bool inMidAirFromWallJump = false;
    float wallJumpTimer = 0.0f;
    float slideDownSpeed2 = 0.0f;
    bool onWallAnimation = false;
    bool rbUsesGravity = false;
    bool canChangeRbGravity = false;

    platform::RaycastHit hit;
    platform::Ref<platform::Animator> animator;

  public:
    int collisionLayers = -1;  // mask of every cast; all layers

  private:
    // Per-frame step pieces.
    void Jump();
    void DoubleJump();
    void WallJump();
    void DrawWallDetectors() const;
    void HeadHitTest();
    void WarnIfSkinOutreachesProbes();
    void Landing(bool performedBefore);

    // Physics step phases.
    void GravitySwitch();
    void WallDetectors(float m);
    void ClingTest();
    void DirectionRatios();
    void WallBehind();
    void ReleaseWhenTurnedAway(const glm::quat& awayFromWall);
    void Cling(const glm::quat& awayFromWall, float dt);
    void WallGroundReset();
    void WallJumpFlight(float dt);
    void SteerFlight();
    void WallStateReset();
    void TurnAndSpeed(float m, float dt, bool backwardWalk);
    void GroundProbe();
    void SlopeProbe();
    void UphillTest();
    void HorizontalMove(float m, bool backwardWalk);
    void Slide(float dt);
    void SlideCarryOver(float dt);
    void GroundSnap();
    void Gravity(float dt);
    void Move(float dt);

    // Start, reach and height of the wall detector lines.
    struct WallFrame {
        glm::vec3 s, d, e;
    };
    WallFrame WallDetectorFrame() const;
    bool WallDetector(const glm::vec3& side, float m);
    void RecordContact(const glm::vec3& point, const glm::vec3& normal);

    // Back-ends, looked up at every use.
    platform::CharacterController* ActiveController() const;
    platform::Rigidbody* Body() const;
    bool AnimatorReady() const;
    void SetUpright();
    float CameraYaw() const;
    glm::vec3 CameraRight() const;
    glm::vec3 CameraForward() const;
    bool BackwardWalk(float H, float V) const;
    void SpawnEffect(const platform::Template* effect, const glm::vec3& at);

    // Every cast goes through these, with the layer mask of the component.
    bool Ray(const glm::vec3& origin, float length, platform::RaycastHit& into) const;
    bool Line(const glm::vec3& from, const glm::vec3& to, platform::RaycastHit& into) const;

    bool warnedNoCamera_ = false;
    bool warnedNoCollider_ = false;
    bool warnedSkin_ = false;
    static inline std::uint64_t castsMade_ = 0;
};

}  // namespace game
