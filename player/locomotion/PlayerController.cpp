#include "player/locomotion/PlayerController.hpp"

#include <cmath>
#include <cstdio>
#include <string>

#include "platform/anim/Animator.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Time.hpp"
#include "platform/input/TouchInput.hpp"
#include "platform/math/Math.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/render/DebugLines.hpp"

namespace game {

using platform::CharacterController;
using platform::Clamp01;
using platform::Color;
using platform::RaycastHit;
using platform::Rigidbody;
using platform::TouchInput;
using platform::Vec::down;
using platform::Vec::up;

namespace {

// Added per call, not per second. The jump timers gain it once per rendered frame and
// wallJumpTimer once per physics step, so a limit of 0.2 means about ten calls whatever the frame
// rate.
constexpr float kTimerStep = 0.02f;
// Heights of the wall detector lines, in multiples of 3/16 of the detector height.
constexpr float kWallLevels[7] = {0.0f, 0.1875f, 0.375f, 0.5625f, 0.75f, 0.9375f, 1.125f};
constexpr int kTouching = 5;  // physics steps without contact that still count as touching
// Normal components this small are the casts' rounding on an exactly vertical or axis-aligned
// face; they must not decide a sign.
constexpr float kNormalNoise = 1e-4f;

// Drops the vertical part, so lengths and angles taken from the result are horizontal. A purely
// vertical vector becomes zero.
glm::vec3 Flat(const glm::vec3& v) {
    return {v.x, 0.0f, v.z};
}

}  // namespace

PlayerController::PlayerController() = default;

// Binds the text names by which other components can call these two methods. A sender has to use
// exactly these strings.
void PlayerController::Messages(platform::MessageTable& t) {
    t.Add("StartUp", &PlayerController::StartUp);
    t.Add("WallJump", &PlayerController::WallJump);
}

// ---------------------------------------------------------------------------------------------
// Look-ups and small helpers

CharacterController* PlayerController::ActiveController() const {
    // A disabled controller counts as absent, which sends callers to their rigidbody branch. It is
    // looked up on each call, so switching the controller on or off takes effect at once.
    auto* cc = gameObject().GetComponent<CharacterController>();
    return (cc && cc->enabled()) ? cc : nullptr;
}

// May be null, so callers test it. A body can exist beside an active controller: DoubleJump drives
// both, while Move touches the body only when no controller is active.
Rigidbody* PlayerController::Body() const {
    return gameObject().GetComponent<Rigidbody>();
}

// An animator without a controller has no states to fade to and no parameters to set, so it counts
// as not ready.
bool PlayerController::AnimatorReady() const {
    platform::Animator* a = animator.Get();
    return a && a->hasController();
}

// Keeps the heading and drops pitch and roll, which turning towards a leaning wall's normal can
// leave behind. Angles of (12, 80, 3) become (0, 80, 0).
void PlayerController::SetUpright() {
    transform().SetEulerAngles({0.0f, transform().eulerAngles().y, 0.0f});
}

// Without a camera the yaw is 0, so stick directions are read along the world axes.
float PlayerController::CameraYaw() const {
    platform::Transform* cam = playerCamera.Get();
    return cam ? cam->eulerAngles().y : 0.0f;
}

// The direction is not flattened. WallJumpFlight uses just the x and z of what is built from it,
// so a tilted camera steers a little less.
glm::vec3 PlayerController::CameraRight() const {
    platform::Transform* cam = playerCamera.Get();
    return cam ? cam->right() : platform::Vec::right;
}

glm::vec3 PlayerController::CameraForward() const {
    platform::Transform* cam = playerCamera.Get();
    return cam ? cam->forward() : platform::Vec::forward;
}

// True when the camera hangs directly under the player and the stick points straight back. Turning
// to face the stick would then swing the camera round too and the turn would chase itself, so the
// player keeps its facing and HorizontalMove reverses the travel instead. The slightest sideways
// input ends it.
bool PlayerController::BackwardWalk(float H, float V) const {
    platform::Transform* cam = playerCamera.Get();
    return cam && cam->parent() == &transform() && V < 0.0f && H == 0.0f;
}

// A null effect is ignored, so callers can pass optional settings straight through.
void PlayerController::SpawnEffect(const platform::Template* effect, const glm::vec3& at) {
    if (!effect) return;
    // Built in place so the effect starts at its spot with its template's own rotation.
    platform::Template placed{effect->name, [effect, at](platform::GameObject& root) {
                                  // The position is written after the build, so it overrides any
                                  // position the template's own build step gives the root.
                                  if (effect->build) effect->build(root);
                                  root.transform().SetPosition(at);
                              }};
    gameObject().world().Instantiate(placed);
}

// Casts straight down in world space, however the player is tilted, and sees just the
// collisionLayers. castsMade_ counts hits and misses alike.
bool PlayerController::Ray(const glm::vec3& origin, float length, RaycastHit& into) const {
    ++castsMade_;
    return platform::Physics::Raycast(origin, down, into, length, collisionLayers);
}

// Tests the segment between two points, so unlike Ray it can run in any direction and its length
// is set by its ends.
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

// The toggle is there for its side effect: OnDisable performs the reset. The component ends up
// enabled even if it was disabled before the call.
void PlayerController::StartUp() {
    SetEnabled(false);
    SetEnabled(true);
}

// Returns jump, wall and speed state to a neutral start. The body's velocity is cleared just when
// no controller is active, because in that case the velocity is what carries the motion on.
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
    // OnUpdate sets this again after its jump tests, so no jump can start in the first frame after
    // a reset.
    jumpEnabled = false;
    jumpPossible = false;
    doubleJumpPossible = true;
    // A number equal to the total means the sequence is used up, so the next Jump starts again at
    // the first height.
    currentJumpNumber = totalJumpNumber;
    currentlyOnWall = false;
}

void PlayerController::OnControllerColliderHit(const platform::ControllerColliderHit& contact) {
    RecordContact(contact.point, contact.normal);
}

// One collision can carry several contacts. Each call overwrites the last, so the final contact in
// the list is the one that counts.
void PlayerController::OnCollisionStay(const platform::Collision& collision) {
    for (const platform::ContactPoint& c : collision.contacts) RecordContact(c.point, c.normal);
}

// Stores the surface last touched for the slide and wall phases. The angle is measured from world
// up: a level floor gives 0, a vertical wall 90 and a ceiling 180.
void PlayerController::RecordContact(const glm::vec3& point, const glm::vec3& normal) {
    contactPoint = point;
    collisionSlopeAngle = platform::VectorAngle(up, normal);
    noCollisionTimer = 0.0f;
    // Steep surfaces leave their normal as the slide direction. An exactly vertical wall has no
    // downhill side, so it leaves zero, as walkable ground does.
    if (collisionSlopeAngle >= slopeLimit)
        slidingVector = std::fabs(normal.y) < kNormalNoise ? glm::vec3(0.0f) : normal;  // a wall
    else
        slidingVector = glm::vec3(0.0f);
    // Moving against a surface gives an angle above 90, which is reduced to either the slope limit
    // or 0. With a limit of 45, an angle of 150 becomes 60 and is cut to 45, while 120 becomes 30
    // and drops to 0. Angles up to 90 stay as measured.
    slidingAngle = platform::VectorAngle(normal, Flat(moveDirection));
    if (slidingAngle > 90.0f) {
        slidingAngle -= 90.0f;
        if (slopeLimit < slidingAngle)
            slidingAngle = slopeLimit;
        else if (slopeLimit > slidingAngle)
            slidingAngle = 0.0f;
    }
}

// ---------------------------------------------------------------------------------------------
// Per-frame step

void PlayerController::OnUpdate() {
    // Runs per rendered frame, so several physics steps, or none, may lie between two calls. The
    // setting copies come first because the feet point checks, the jump tests and the next physics
    // step read them.
    platform::Transform& tr = transform();

    // A wall-jump flight ends at the first contact after 5 steps free of contacts.
    if (currentlyOnWall)
        jumpedOffWallForWallJump = false;
    else if (inMidAirFromWallJump && noCollisionTimer >= kTouching)
        jumpedOffWallForWallJump = true;
    // The wall just left still counts as touched for a few steps. Requiring the flag first keeps
    // that old contact from ending the flight as it begins. The flag stays set until the next
    // cling clears it.
    if (jumpedOffWallForWallJump && noCollisionTimer < kTouching && inMidAirFromWallJump) {
        SetUpright();
        inMidAirFromWallJump = false;
    }

    // Flat copies of the settings.
    const glm::vec3 myUp = tr.up();
    maxGroundedHeight2 = myUp * grounded.maxGroundedHeight;
    // A setting of 0.2 puts the outer probes 0.1925 from the feet point.
    maxGroundedRadius2 = grounded.maxGroundedRadius - 0.0075f;
    maxGroundedDistance2 = grounded.maxGroundedDistance;
    maxGroundedDistanceDown = down * grounded.maxGroundedDistance;
    forwardSpeed2 = movement.forwardSpeed;
    sideSpeed2 = movement.sideSpeed;
    backSpeed2 = movement.backSpeed;
    // During a wall-jump flight WallJumpFlight makes the horizontal movement itself. A factor of 0
    // keeps HorizontalMove from adding ordinary air movement on top.
    midAirMovementSpeedMultiple2 =
        inMidAirFromWallJump ? 0.0f : movement.midAirMovementSpeedMultiple;
    acceleration2 = movement.acceleration;
    slopeSlideSpeed2 = movement.slopeSlideSpeed;
    // A pointer, not a copy. Jump reads the list through it later in the same frame, so a changed
    // sequence takes effect at once.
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
    // WallDetectorFrame adds 1 to this again, so the detectors reach the setting plus 0.5 forward,
    // while their height uses the setting plus a full 1.
    spaceOnWallNeededToWallJumpLength2 = wallJumping.spaceOnWallNeededToWallJumpLength - 0.5f;
    spaceOnWallNeededToWallJumpWidth2 = wallJumping.spaceOnWallNeededToWallJumpWidth;
    spaceBelowNeededToWallJump2 = myUp * wallJumping.spaceBelowNeededToWallJump;

    // Feet point: 0.1 above the bottom of the dinosaur's collider.
    pos = tr.position();
    if (auto* col = gameObject().GetComponent<platform::Collider>()) {
        // Only the height comes from the bounds; x and z stay those of the transform. A collider
        // centred at height 1.0 with a half height of 0.9 puts the feet point at 0.2.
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

    // An animator on this same object replaces whichever one was assigned. If there is none, the
    // assigned reference stays in use.
    if (auto* a = gameObject().GetComponent<platform::Animator>()) animator = a;

    HeadHitTest();

    totalJumpNumber = static_cast<std::int32_t>(jumpsToPerform->size());

    // The press is buffered for 0.2 in the per-frame count.
    const bool jumpDown = TouchInput::GetButtonDown("Jump");
    if (jumpDown) {
        jumpPressedTimer = 0.0f;
        jumpPressed = true;
    } else {
        // Keeping the press for a few frames lets a button hit just before touchdown still jump on
        // landing. Once the window has passed, the press is forgotten.
        jumpPressedTimer += kTimerStep;
        if (jumpPressedTimer > 0.2f) jumpPressed = false;
    }

    if (grounded.currentlyGrounded) {
        // jumpPossible is the verdict of the last Slide. onWallLastUpdate keeps a press made while
        // clinging from also starting a ground jump, and jumpPerformed blocks a second launch
        // before the first has left the ground.
        if (jumpPressed && jumpPossible && !jumpPerformed && totalJumpNumber >= 1 &&
            !onWallLastUpdate && jumpEnabled) {
            // The facing decides which slide setting applies. On a 60 degree slope with a limit of
            // 45, the jump goes ahead if that setting allows it or if the player is wedged between
            // two steep faces, where it cannot slide.
            const bool steepAllowed = uphill ? jumping.allowJumpWhenSlidingFacingUphill
                                             : jumping.allowJumpWhenSlidingFacingDownhill;
            if (raycastSlopeAngle <= slopeLimit || steepAllowed || inBetweenSlidableSurfaces)
                Jump();
        }
        // Restored on every grounded frame, so each flight from the ground starts with one double
        // jump in hand.
        doubleJumpPossible = true;
    }

    // Needs the press of this very frame, not the buffered one, so an earlier press cannot turn
    // into a double jump as soon as the player leaves the ground.
    if (jumpDown && doubleJumpPossible && !grounded.currentlyGrounded) {
        if (allowDoubleJump2 && jumpEnabled &&
            (doubleJumpPerformableIfInMidAirInGeneral2 || inMidAirFromJump) &&
            (jumping.doubleJumpPerformableOutOfWallJump || !inMidAirFromWallJump) &&
            !onWallLastUpdate) {
            // Falling with ground just below: too late for a double jump.
            const bool groundBelow = Ray(pos, 0.5f, hit);
            // A refused press stays buffered, so it can still become an ordinary jump when the
            // player touches down.
            if (!(groundBelow && moveDirection.y < 0.0f)) {
                DoubleJump();
                doubleJumpPossible = false;
                jumpPressed = false;
            }
        }
    }

    // Updated after the jump tests, so they see the previous frame's value. A press that Cling has
    // just turned into a wall jump is therefore not taken as a double jump as well.
    onWallLastUpdate = currentlyOnWall;
    jumpEnabled = true;
    // Kept because Landing may clear jumpPerformed and needs to know how the frame began. The time
    // measures how long a launch has been waiting to leave the ground.
    const bool performedBefore = jumpPerformed;
    jumpPerformedTime = performedBefore ? jumpPerformedTime + kTimerStep : 0.0f;

    Landing(performedBefore);

    // The timer rests at 0 in the air and runs after landing. With a limit of 1.0, about 50 frames
    // on the ground pass before the sequence starts over. Limits of 0 or less are handled in Jump.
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
    // The feet point lies 0.1 above the collider's bottom, so that much of the probe length is
    // spent inside it. A distance of 0.2 leaves 0.1: a skin of 0.08 passes and one of 0.12 warns.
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

// Detects a jump stopped from above so that Gravity can cancel the rise. The two movers need
// different evidence, because a controller reports the velocity it really achieved while a body
// has to be caught standing still.
void PlayerController::HeadHitTest() {
    if (CharacterController* cc = ActiveController()) {
        const float vy = cc->velocity().y;
        // The player asked to rise but hardly did: a moveDirection.y of 6 with a measured speed of
        // 0 means something is in the way.
        headHit = vy < 0.5f && moveDirection.y > 0.5f && !grounded.currentlyGrounded;
        yVel = vy;
    } else if (Rigidbody* rb = Body()) {
        const float height = transform().position().y;
        const float vy = rb->velocity().y;
        // The height must equal last frame's exactly, with a fresh contact and a wish to rise.
        // Contacts between the slope limit and 91 degrees are left out, since brushing a wall or
        // steep slope is not a blow to the head.
        headHit = yPos == height && vy + 0.1f > yVel && !jumpPerformed &&
                  noCollisionTimer == 0.0f && !sliding && moveDirection.y > 0.0f &&
                  !grounded.currentlyGrounded &&
                  (collisionSlopeAngle > 91.0f || collisionSlopeAngle < slopeLimit);
        // Saved after the test, which compares with the previous frame. Slide also reads yVel to
        // tell whether a body is falling.
        yPos = height;
        yVel = vy;
    }
}

// Ends a jump once the ground is found again, and runs the timer that decides whether the next
// jump continues the sequence.
void PlayerController::Landing(bool performedBefore) {
    if (!inMidAirFromJump) {
        jumpTimer += kTimerStep;
        return;
    }
    if (!grounded.currentlyGrounded) return;  // stays 0 from the jump until landing

    const glm::vec3 effectAt = transform().position() + glm::vec3(0.0f, 0.05f, 0.0f);
    // The launch is over and the player is grounded, so this is a real landing. In the first
    // frames of a jump the ground probe may still hit, and performedBefore keeps those from
    // counting.
    if (!performedBefore) {
        SpawnEffect(jumpLandingEffect2, effectAt);
        if (AnimatorReady()) animator->CrossFade("Movement", 0.2f);
        inMidAirFromJump = false;
    }
    // jumpPerformedTime is 0 when performedBefore is false, so this case and the landing above
    // cannot both spawn an effect in one frame. The 0.1 gives a launch about five frames to get
    // clear.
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

// Repeats the geometry of WallDetectorFrame and WallDetectors, plus the downward line of
// ClingTest. A change to those casts has to be made here too, or the picture stops matching the
// test.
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

// Launches the next jump of the sequence by setting the upward speed; Move applies it in the
// physics step.
void PlayerController::Jump() {
    // While this is set, HorizontalMove keeps moveDirection.y instead of zeroing it on the ground,
    // and GroundSnap stays out. Without it the launch would be wiped out before the player lifts
    // off.
    jumpPerformed = true;
    // Restarting at 0 and then adding 1 makes the number count from 1. With speeds 6, 8 and 12,
    // quick jumps give 6, then 8, then 12; at number 3 of 3 the next one is back to 6.
    if (currentJumpNumber >= totalJumpNumber || timeLimitBetweenJumps2 <= 0.0f ||
        (jumping.doNotIncreaseJumpNumberWhenSliding && sliding))
        currentJumpNumber = 0;
    currentJumpNumber += 1;
    if (AnimatorReady()) animator->CrossFade("Jump", 0.0f, -1, 0.0f);
    jumpTimer = 0.0f;
    if (currentJumpNumber >= 1 && currentJumpNumber <= totalJumpNumber)
        moveDirection.y = (*jumpsToPerform)[static_cast<size_t>(currentJumpNumber - 1)];
    inMidAirFromJump = true;
    // Spent here, or the buffered press could launch again on a landing within its window.
    jumpPressed = false;
}

// Turns any flight into an ordinary jump flight with fresh upward speed. Ending a wall-jump flight
// also hands horizontal control back to HorizontalMove.
void PlayerController::DoubleJump() {
    inMidAirFromJump = true;
    if (inMidAirFromWallJump) {
        SetUpright();
        inMidAirFromWallJump = false;
    }
    // A rise is added to, but a fall is replaced so that it cannot eat up the jump. With a height
    // of 6, rising at 4 gives 10 and falling at 5 gives 6.
    moveDirection.y =
        moveDirection.y > 0.0f ? moveDirection.y + doubleJumpHeight2 : doubleJumpHeight2;
    // The first movement is made right away, so the lift does not wait for the next physics step.
    if (CharacterController* cc = ActiveController())
        cc->Move(moveDirection * platform::Time::deltaTime());
    if (Rigidbody* rb = Body()) rb->SetVelocity(moveDirection);
    if (AnimatorReady()) animator->CrossFade("DoubleJump", 0.0f, -1, 0.0f);
    SpawnEffect(doubleJumpEffect2, transform().position() + glm::vec3(0.0f, 0.2f, 0.0f));
}

// Applies the launch direction last stored by the wall phases. The next HorizontalMove rebuilds x
// and z, so in the air the vertical part is what lasts. Unlike a press in Cling, it leaves the
// wall flags as they are.
void PlayerController::WallJump() {
    inMidAirFromJump = true;
    moveDirection = wallJumpDirection;
}

// ---------------------------------------------------------------------------------------------
// Physics step

void PlayerController::OnFixedUpdate() {
    const float dt = platform::Time::deltaTime();

    if (!playerCamera && !warnedNoCamera_) {
        warnedNoCamera_ = true;
        platform::Log::Warning(
            "PlayerController: playerCamera is not set; steering by world axes.");
    }

    // A contact from the previous step reads as 1 in the phases below. After five steps without
    // contact the count is 5 and the tests against kTouching fail.
    noCollisionTimer += 1.0f;

    // Input shaping: squared response below full deflection, diagonals cut to length 1.
    const float H = TouchInput::GetAxis("Horizontal");
    const float V = TouchInput::GetAxis("Vertical");
    glm::vec3 shaped(H, 0.0f, V);
    // Half deflection shapes to 0.25, and a full diagonal of length 1.41 to 1. Zero input is
    // skipped because it has no length to divide by.
    if (!platform::IsNearZero(shaped)) {
        const float len = platform::Magnitude(shaped);
        const float l1 = std::min(len, 1.0f);
        shaped = shaped / len * (l1 * l1);
    }
    // The strength of the stick after shaping, from 0 to 1. It scales the speed in TurnAndSpeed
    // and is what the wall detectors compare with their input percentage.
    const float m = std::sqrt(shaped.x * shaped.x + 0.0f * 0.0f + shaped.z * shaped.z);
    const bool backwardWalk = BackwardWalk(H, V);

    // The wall phases see the ground as the previous step's probe left it.
    GravitySwitch();
    // The order matters: ClingTest reads the detector flags, and WallBehind must measure before
    // ReleaseWhenTurnedAway and Cling use its result.
    WallDetectors(m);
    ClingTest();
    DirectionRatios();
    WallBehind();
    // The pose with the back to the wall. Cling turns the player towards it, so that a leap along
    // its facing leads away from the wall.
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
    // Rebuilds moveDirection.x and z from scratch, so the slide, snap and gravity steps have to
    // come after it or their share would be lost.
    HorizontalMove(m, backwardWalk);
    Slide(dt);
    if (!sliding) SlideCarryOver(dt);
    if ((grounded.currentlyGrounded || angHit) && jumpPerformed && noCollisionTimer < kTouching &&
        !inMidAirFromJump)
        jumpPerformed = false;
    GroundSnap();
    Gravity(dt);
    // While clinging, Cling places the player itself, and a second move here would fight it.
    if (!currentlyOnWall) Move(dt);
}

// Turns the body's own gravity off while clinging and back on afterwards. rbUsesGravity remembers
// whether the body had gravity before, so a body set up without it does not gain it by touching a
// wall.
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
    // Runs after the restore above. Tested earlier, the gravity that clinging switched off would
    // look like the body's own setting and would not come back.
    if (!rb->useGravity && !currentlyOnWall) rbUsesGravity = false;
}

// Casts seven lines, one above the other, and needs all of them to meet a steep enough surface;
// the first miss settles it. An input percentage of 50 needs a shaped strength of 0.5, which is
// about 71 percent real deflection because the response is squared.
bool PlayerController::WallDetector(const glm::vec3& side, float m) {
    const WallFrame wf = WallDetectorFrame();
    for (float k : kWallLevels) {
        if (!Line(wf.s + wf.e * k, wf.s + wf.d + side + wf.e * k, hit)) return false;
        if (platform::WallSteepness(hit.normal) < wallJumping.minimumWallAngle) return false;
    }
    return noCollisionTimer < kTouching && !grounded.currentlyGrounded &&
           m >= wallJumping.inputPercentageNeededToWallJump / 100.0f;
}

// The start point, forward reach and height span shared by the detectors, ClingTest and
// WallBehind, so that they judge the same column of wall. With length and height settings of 0 the
// reach is 0.5 and the span 1, the top line sitting at 1.125.
PlayerController::WallFrame PlayerController::WallDetectorFrame() const {
    const platform::Transform& tr = transform();
    return {tr.position() + spaceOnWallNeededToWallJumpUpAmount2,
            tr.forward() * (spaceOnWallNeededToWallJumpLength2 + 1.0f),
            tr.up() * (spaceOnWallNeededToWallJumpHeight2 + 1.0f)};
}

void PlayerController::WallDetectors(float m) {
    // The side lines start at the same points as the middle ones and spread just at their far
    // ends. A width setting of 0.5 spreads them 0.5 to each side.
    const glm::vec3 w = transform().right() * (spaceOnWallNeededToWallJumpWidth2 + 1.0f) / 3.0f;
    middleWallJumpable = WallDetector(glm::vec3(0.0f), m);
    leftWallJumpable = WallDetector(-w, m);
    rightWallJumpable = WallDetector(w, m);
}

// Starts a cling. The middle detector and at least one side must agree, so a post too thin to
// reach a side line does not hold the player.
void PlayerController::ClingTest() {
    platform::Transform& tr = transform();
    if (headHit || !wallJumping.allowWallJumping || grounded.currentlyGrounded ||
        !middleWallJumpable || !(rightWallJumpable || leftWallJumpable))
        return;
    const glm::vec3 x = tr.position();
    // Too close to the ground to cling: the line runs 0.3 plus the setting below the player's
    // position.
    if (Line(x, x - tr.up() * 0.3f - spaceBelowNeededToWallJump2, hit)) return;  // ground below
    if (inMidAirFromWallJump) {
        SetUpright();
        inMidAirFromWallJump = false;
    }
    wallJumpDirection = glm::vec3(0.0f);
    // Set up once, on first reaching the wall. The normal and target point then stay put while the
    // player turns round and can no longer see the wall ahead.
    if (!currentlyOnWall) {
        wallJumpTimer = 0.0f;
        slideDownSpeed2 = 0.0f;
        const WallFrame wf = WallDetectorFrame();
        for (float k : kWallLevels) {
            // The lowest line that meets a steep enough face supplies the normal and the target
            // point. The point is held off the surface by the setting divided by 3.75, so 0.375
            // keeps 0.1 of distance.
            if (Line(wf.s + wf.e * k, wf.s + wf.d + wf.e * k, hit) &&
                platform::WallSteepness(hit.normal) >= wallJumping.minimumWallAngle) {
                wallNormal = hit.normal;
                wallHitPoint =
                    hit.point + hit.normal * (wallJumping.distanceToKeepFromWallWhenOnWall / 3.75f);
                break;
            }
        }
        // Tells which side the wall leans to: below 90 its normal points towards the player's
        // right. Cling and WallJumpFlight choose between mirrored animation states by it.
        angleBetweenPlayerAndWall = platform::VectorAngle(tr.right(), hit.normal);
    }
    if (!sliding) currentlyOnWall = true;
}

void PlayerController::DirectionRatios() {
    // Maps a dot product to a positive scale: 0.5 gives 1.5 and -4 gives 0.25. At exactly -1 the
    // two forms differ: the inclusive one gives 0, the other 1. The current ratios are therefore
    // above 0 and can be divided by, while the original ones have to be tested first.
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

// Looks backwards over the same column, because after turning the player has the wall behind it.
// The distance is horizontal and comes from the lowest line that hits; on a miss the old distance
// stays.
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

// Lets go once the player has finished turning and there is no wall behind it any more, as when it
// slides past the wall's lower edge. Until a first wall has been met the normal is zero and
// nothing happens.
void PlayerController::ReleaseWhenTurnedAway(const glm::quat& q) {
    if (platform::IsNearZero(wallNormal) ||
        platform::RotationAngle(transform().rotation(), q) >= 0.1f || wallBackHit)
        return;
    if (animator && currentlyOnWall) onWallAnimation = false;
    currentlyOnWall = false;
}

// Holds the player on the wall: it stops its motion, eases it to the target point, turns its back
// to the wall, lets it slide down and reads the press that leaps off.
void PlayerController::Cling(const glm::quat& q, float dt) {
    platform::Transform& tr = transform();
    if (!wallJumping.allowWallJumping || !currentlyOnWall) {
        if (animator) onWallAnimation = false;
        return;
    }
    if (animator && !onWallAnimation && !sliding) {
        // States 3 and 4 are the two clinging poses. WallJumpFlight plays 1 and 2 by the same side
        // test, and WallStateReset returns the value to 0.
        animator->SetFloat("wallState", angleBetweenPlayerAndWall >= 90.0f ? 4.0f : 3.0f);
        animator->CrossFade("WallJump", 0.0f, -1, 0.0f);
        onWallAnimation = true;
    }
    wallJumpTimer += kTimerStep;
    // Cleared on each clinging step, so the falling speed from before the cling does not return
    // when the player lets go.
    moveDirection = glm::vec3(0.0f);
    if (Rigidbody* rb = Body()) rb->SetVelocity(glm::vec3(0.0f));
    // Once turned, forward points away from the wall. While contact lasts, the target drifts out
    // by 0.008 per step.
    if (platform::RotationAngle(tr.rotation(), q) < 0.1f && wallJumping.slideDownWalls &&
        noCollisionTimer < kTouching)
        wallHitPoint += tr.forward() / 125.0f;
    const glm::vec3 x = tr.position();
    // Covers a share of the remaining distance, a fifth for a step of 0.02. The current height is
    // kept, so easing to the wall does not lift or drop the player.
    tr.SetPosition(
        platform::Lerp(x, glm::vec3(wallHitPoint.x, x.y, wallHitPoint.z), Clamp01(dt * 10.0f)));
    // Once turned, creep back if the wall behind has drifted away from where it was.
    if (platform::RotationAngle(tr.rotation(), q) < 0.01f) {
        if (distFromWall - firstDistFromWall > 0.01f)
            tr.SetPosition(tr.position() - tr.forward() / 125.0f);
    } else {
        // Refreshed until the turn is complete, so it ends as the distance at that moment, the
        // baseline for the creep back.
        firstDistFromWall = distFromWall;
    }
    tr.SetRotation(platform::Slerp(tr.rotation(), q, wallJumping.rotationToWallSpeed * 2.0f * dt));
    // Rebuilt from the facing on each step, so a press before the turn is finished leaps along the
    // facing reached so far. The original copy stays free of steering, for SteerFlight to compare
    // with.
    wallJumpDirection =
        tr.forward() * wallJumping.wallJumpDistance + tr.up() * wallJumping.wallJumpHeight;
    originalWallJumpDirection = wallJumpDirection;
    if (wallJumping.slideDownWalls && wallJumping.slideDownSpeed != 0.0f) {
        // The gain grows with the time on the wall: with a setting of 5 it is 0.001 at a timer of
        // 0.02 and 0.05 at 1.0. Once the speed reaches gravity it is held there.
        if (slideDownSpeed2 < gravity)
            slideDownSpeed2 += wallJumping.slideDownSpeed / 100.0f * wallJumpTimer;
        else
            slideDownSpeed2 = gravity;
        const glm::vec3 drop(0.0f, -slideDownSpeed2 * dt, 0.0f);
        if (CharacterController* cc = ActiveController())
            cc->Move(drop);
        else if (Rigidbody* rb = Body())
            rb->MovePosition(tr.position() + drop);
        // Takes the position reached by the slide as the new target, so the easing above does not
        // pull the player back to where it first touched.
        if (platform::RotationAngle(tr.rotation(), q) < 0.1f && noCollisionTimer < kTouching)
            wallHitPoint = tr.position() + tr.forward() / 125.0f;
    }
    // The jump press is read here, inside the step.
    if (TouchInput::GetButtonDown("Jump")) {
        inMidAirFromWallJump = true;
        doubleJumpPossible = true;
        inMidAirFromJump = true;
        // The vertical part is what survives HorizontalMove; WallJumpFlight supplies the
        // horizontal part of the leap.
        moveDirection = wallJumpDirection;
        currentlyOnWall = false;
    }
    if (wallJumping.useWallJumpTimeLimit && wallJumpTimer > wallJumping.wallJumpTimeLimit)
        currentlyOnWall = false;
}

// Ground ends both the cling and the flight. The fade to "Movement" waits for wallState to be 0,
// which WallStateReset writes later in the step, so it follows one step after touchdown.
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

// Carries the horizontal part of a wall jump. Height is left to moveDirection and Gravity, so the
// push has no vertical part.
void PlayerController::WallJumpFlight(float dt) {
    if (!inMidAirFromWallJump) return;
    platform::Transform& tr = transform();
    // Cling leaves onWallAnimation set in the step of the leap, which marks here that the leap
    // animation has yet to start. Clearing it plays the animation once per leap.
    if (animator && onWallAnimation) {
        animator->SetFloat("wallState", angleBetweenPlayerAndWall >= 90.0f ? 2.0f : 1.0f);
        animator->CrossFade("WallJump", 0.0f, -1, 0.0f);
        onWallAnimation = false;
    }
    if (jumpedOffWallForWallJump) {
        // The targets keep their own y, so just the horizontal speed dies out. This begins after
        // the wall has been properly left, which gives the leap its full push at the start.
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

// Adds camera-relative stick input to the flight, then resists drifting from the launch direction,
// more strongly the lower the movement multiples are.
void PlayerController::SteerFlight() {
    const float n = wallJumping.overallMovementSpeed * 0.125f;
    wallJumpDirection += CameraRight() * TouchInput::GetAxis("Horizontal") * n;
    wallJumpDirection += CameraForward() * TouchInput::GetAxis("Vertical") * n;
    const glm::vec3 f = transform().forward();
    const glm::vec3 r = transform().right();
    // A zero original ratio (facing exactly against the launch) would divide by zero.
    if (originalForwardDir != 0.0f) {
        // A multiple of 1 makes the last factor 0, so input keeps its full effect; a multiple of 0
        // makes it 0.1. Going faster forward than at launch is pulled back, going slower is pushed
        // forward.
        if (forwardDir > originalForwardDir)
            wallJumpDirection -= f * (forwardDir / originalForwardDir) *
                                 (1.0f - (wallJumping.forwardMovementSpeedMultiple * 0.1f + 0.9f));
        else if (forwardDir < originalForwardDir)
            wallJumpDirection += f / (forwardDir / originalForwardDir) *
                                 (1.0f - (wallJumping.backMovementSpeedMultiple * 0.1f + 0.9f));
    }
    if (originalRightDir != 0.0f) {
        // The same idea sideways with other weights: a multiple of 0 gives a factor of 0.5 above
        // the original ratio and 0.075 below it.
        if (rightDir > originalRightDir)
            wallJumpDirection -= r * originalRightDir * (rightDir - originalRightDir) *
                                 (1.0f - (wallJumping.sideMovementSpeedMultiple * 0.5f + 0.5f));
        else if (rightDir < originalRightDir)
            wallJumpDirection += r / (rightDir / originalRightDir * 2.0f) *
                                 (1.0f - (wallJumping.sideMovementSpeedMultiple * 0.075f + 0.925f));
    }
}

// In the air the leap states 1 and 2 are left alone so that their animation can play on. Exact
// comparison works because the values are written as these same whole numbers.
void PlayerController::WallStateReset() {
    if (!animator) return;
    const float ws = animator->GetFloat("wallState");
    if ((!currentlyOnWall && (ws == 3.0f || ws == 4.0f)) || grounded.currentlyGrounded)
        animator->SetFloat("wallState", 0.0f);
}

// Turns the player towards the stick and works out the ground and air speeds that HorizontalMove
// applies later in the step.
void PlayerController::TurnAndSpeed(float m, float dt, bool backwardWalk) {
    platform::Transform& tr = transform();
    if (m > 0.0f && !currentlyOnWall) {
        const float H = TouchInput::GetAxis("Horizontal");
        const float V = TouchInput::GetAxis("Vertical");
        // Stick right, (1, 0), gives 90 degrees and straight ahead gives 0; the camera's yaw then
        // makes that relative to the view.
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
        // Letting go of the stick restarts the ramp from 0. With an acceleration of 50 it gains
        // 0.5 per step and is full after two.
        accelerationRate = 0.0f;
    }

    const float hr = std::fabs(TouchInput::GetAxisRaw("Horizontal"));
    const float vr = std::fabs(TouchInput::GetAxisRaw("Vertical"));
    const float k = Clamp01(dt * 8.0f);
    // Eased weights of sideways against forward travel. Pure sideways input tends to 1 and 0, a
    // full diagonal to 0.5 each, so side speed 4 and forward speed 6 blend to 5.
    h = h + ((hr - vr + 1.0f) * 0.5f - h) * k;
    v = v + ((vr - hr + 1.0f) * 0.5f - v) * k;

    if (m != 0.0f) {
        const float V = TouchInput::GetAxis("Vertical");
        const float target = h * sideSpeed2 + v * (V >= 0.0f ? forwardSpeed2 : backSpeed2);
        // m also scales the speed carried over from the last step, so a light push settles well
        // below its share. With m at 0.25 and a step of 0.02 the speed levels off near 5 percent
        // of the target; with m at 1 it reaches the target.
        moveSpeed = m * (moveSpeed + (target - moveSpeed) * Clamp01(dt * 8.0f)) * accelerationRate;
    }
    if (AnimatorReady()) animator->SetFloat("speed", moveSpeed);
    // Grows each step until HorizontalMove zeroes it on grounded input, so a glide brakes harder
    // the longer it lasts.
    decelerationRate += deceleration / 10.0f;
    airSpeed = moveSpeed * midAirMovementSpeedMultiple2;
    const float f = movement.movementFriction;
    if (f > 0.0f)
        moveSpeedAndFriction += (moveSpeed - moveSpeedAndFriction) * Clamp01(24.0f / f * dt);
    else
        moveSpeedAndFriction = moveSpeed;
}

// Seventeen short lines around the feet point: the centre, a ring at half the radius and one near
// the full radius. One hit is enough, so standing with the centre over an edge still counts as
// grounded. The search stops at the first hit.
void PlayerController::GroundProbe() {
    const platform::Transform& tr = transform();
    const glm::vec3 F = tr.forward();
    const glm::vec3 R = tr.right();
    const float r = maxGroundedRadius2;
    const glm::vec3 a = pos + maxGroundedHeight2;
    const glm::vec3 b = pos + maxGroundedDistanceDown;
    const glm::vec3 offsets[17] = {
        glm::vec3(0.0f),
        -F * r / 2.0f,
        F * r / 2.0f,
        -R * r / 2.0f,
        R * r / 2.0f,
        (-F - R) * r / 2.0f,
        (F + R) * r / 2.0f,
        (-F + R) * r / 2.0f,
        (F - R) * r / 2.0f,
        -F * r,
        F * r,
        -R * r,
        R * r,
        (-F - R) * 0.75f * r,
        (F + R) * 0.75f * r,
        (-F + R) * 0.75f * r,
        (F - R) * 0.75f * r,
    };
    if (grounded.showGroundDetectionRays)
        for (const glm::vec3& o : offsets) platform::Debug::DrawLine(a + o, b + o, Color::yellow);
    bool found = false;
    for (const glm::vec3& o : offsets) {
        if (Line(a + o, b + o, hit)) {
            found = true;
            // Right after a hit of the 1-unit ray, the slope probe owns the angle.
            if (!angHit) raycastSlopeAngle = platform::SlopeAngle(hit.normal);
            break;
        }
    }
    grounded.currentlyGrounded = found;
}

void PlayerController::SlopeProbe() {
    const platform::Transform& tr = transform();
    float a = 0.0f;
    if (Ray(pos, 1.0f, hit)) {
        angHit = true;
        a = platform::SlopeAngle(hit.normal);
    } else {
        angHit = false;
    }

    if (!Ray(pos, maxGroundedDistance2, hit)) {
        if (Ray(contactPoint + up, 5.0f, hit) && collisionSlopeAngle < 90.0f &&
            collisionSlopeAngle > slopeLimit) {
            if (!angHit) {
                slidePossible = true;
            } else if (a > slopeLimit) {
                slidePossible = true;
                raycastSlopeAngle = platform::SlopeAngle(hit.normal);
            }
        } else if (Ray(pos, 1.0f, hit)) {
            slidePossible = true;
            if (angHit) raycastSlopeAngle = platform::SlopeAngle(hit.normal);
        } else {
            slidePossible = false;
        }
    } else {
        slidePossible = true;
        // The steepest of the nearby rays wins over the centre, if any is steeper.
        const glm::vec3 F = tr.forward() / 10.0f;
        const glm::vec3 R = tr.right() / 10.0f;
        const glm::vec3 offsets[8] = {F, -F, R, -R, F + R, F - R, -F + R, -F - R};
        const float centre = platform::SlopeAngle(hit.normal);
        glm::vec3 normal = hit.normal;
        // Where every hit below them would be level (a normal of exactly (0, 1, 0), slope 0),
        // none can be steeper than the centre: the rays are not cast.
        platform::LineSegment paths[8];
        for (int i = 0; i < 8; ++i)
            paths[i] = {pos + offsets[i], pos + offsets[i] + down * maxGroundedDistance2};
        unsigned xs = 0, zs = 0;
        const bool level = platform::Physics::HitNormalSigns(paths, 8, collisionLayers, xs, zs) &&
                           ((xs | zs) & ~platform::Physics::kSignZero) == 0;
        RaycastHit near;
        for (int i = 0; i < 8 && !level; ++i) {
            if (Ray(pos + offsets[i], maxGroundedDistance2, near) &&
                platform::SlopeAngle(near.normal) > centre) {
                normal = near.normal;
                break;
            }
        }
        raycastSlopeAngle = platform::SlopeAngle(normal);
    }

    CheckIfInBetweenSlopes();
}

void PlayerController::CheckIfInBetweenSlopes() {
    const platform::Transform& tr = transform();
    const glm::vec3 F = tr.forward();
    const glm::vec3 R = tr.right();
    const glm::vec3 U = tr.up();
    const glm::vec3 x = tr.position();
    const float d = maxGroundedDistance2;

    struct Pair {
        bool ray;
        glm::vec3 a, b;
    };
    const Pair pairs[17] = {
        {true, -R / 5.0f, R / 5.0f},
        {false, -R / 5.0f, R / 5.0f},
        {false, -R / 25.0f, R / 25.0f},
        {true, F / 25.0f - R / 5.0f, -F / 25.0f + R / 5.0f},
        {false, F / 50.0f - R / 5.0f, -F / 50.0f - R / 5.0f},
        {false, F / 25.0f - R / 5.0f, -F / 25.0f + R / 5.0f},
        {false, F / 25.0f - R / 25.0f, -F / 25.0f + R / 25.0f},
        {true, F / 25.0f + R / 5.0f, -F / 25.0f - R / 5.0f},
        {false, F / 50.0f + R / 5.0f, -F / 50.0f + R / 5.0f},
        {false, F / 25.0f + R / 5.0f, -F / 25.0f - R / 5.0f},
        {false, F / 25.0f + R / 25.0f, -F / 25.0f - R / 25.0f},
        {false, F / 10.0f, -F / 10.0f},
        {false, F / 25.0f, -F / 25.0f},
        {false, F / 25.0f - R / 3.0f, -F / 25.0f - R / 3.0f},
        {false, F / 50.0f - R / 3.0f, -F / 50.0f - R / 3.0f},
        {false, F / 25.0f + R / 3.0f, -F / 25.0f + R / 3.0f},
        {false, F / 50.0f + R / 3.0f, -F / 50.0f + R / 3.0f},
    };
    auto probe = [&](bool ray, const glm::vec3& o, RaycastHit& into) {
        return ray ? Ray(pos + o, d, into) : Line(x + o + U * 0.25f, x + o - U * d, into);
    };

    // Where nothing the probes could hit faces both ways along z, no pair can match: the test
    // ends as it does when none does, and of its casts only the last first probe that hits
    // counts, for what it leaves in `hit`.
    platform::LineSegment paths[34];
    for (int i = 0; i < 17; ++i) {
        const Pair& p = pairs[i];
        for (int k = 0; k < 2; ++k) {
            const glm::vec3& o = k == 0 ? p.a : p.b;
            paths[2 * i + k] = p.ray ? platform::LineSegment{pos + o, pos + o + down * d}
                                     : platform::LineSegment{x + o + U * 0.25f, x + o - U * d};
        }
    }
    unsigned signs = 0;
    if (platform::Physics::HitNormalSigns(paths, 34, 2, collisionLayers, signs) &&
        (!(signs & platform::Physics::kSignNegative) ||
         !(signs & platform::Physics::kSignPositive))) {
        for (int i = 16; i >= 0; --i)
            if (probe(pairs[i].ray, pairs[i].a, hit)) break;
        if (!inMidAirFromJump) inBetweenSlidableSurfaces = false;
        return;
    }

    RaycastHit second;
    for (const Pair& p : pairs) {
        if (!probe(p.ray, p.a, hit) || !probe(p.ray, p.b, second)) continue;
        const float za = hit.normal.z;
        const float zb = second.normal.z;
        // Only faces opposing along world z count.
        if (!((za < -kNormalNoise && zb > kNormalNoise) ||
              (za > kNormalNoise && zb < -kNormalNoise)))
            continue;
        inBetweenSlidableSurfaces = platform::SlopeAngle(hit.normal) > slopeLimit &&
                                    platform::SlopeAngle(second.normal) > slopeLimit;
        return;
    }
    if (!inMidAirFromJump) inBetweenSlidableSurfaces = false;
}

// Compares the ground half a unit ahead with that half a unit behind, from rays starting about 1
// above the feet. Level ground counts as uphill. If one ray misses, ground ahead means uphill and
// a drop ahead means downhill.
void PlayerController::UphillTest() {
    const platform::Transform& tr = transform();
    const glm::vec3 front = pos + tr.forward() * 0.5f + tr.up();
    const glm::vec3 back = pos - tr.forward() * 0.5f + tr.up();
    RaycastHit f, b;
    if (Ray(front, 5.0f, f) && Ray(back, 5.0f, b))
        uphill = f.point.y >= b.point.y;
    else
        uphill = Ray(front, 5.0f, f);
}

// Sets the horizontal travel along the facing, with the speeds from TurnAndSpeed. Turning rates
// chosen here apply from the next step.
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
        // On the ground the vertical speed starts again from 0 on each step, so gravity does not
        // build up while standing. A pending launch keeps its speed.
        moveDirection = glm::vec3(H, jumpPerformed ? moveDirection.y : 0.0f, V);
        moveDirection.x = f.x;
        moveDirection.z = f.z;
        if (m != 0.0f) {
            decelerationRate = 0.0f;
        } else {
            // Without input the dinosaur glides along its facing while the speed dies out.
            if (moveSpeed > 0.0f) moveSpeed -= moveSpeed * decelerationRate;
            // With a deceleration of 0.5 the speed loses 5 percent, then 10, then 15 per step.
            // Once the rate passes 1 the result would turn negative, so it stops at 0.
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
            // In the air there is no glide: with the stick released, the next steps have no speed
            // to carry on with.
            moveSpeed = 0.0f;
        }
        moveDirection.x *= airSpeed;
        moveDirection.z *= airSpeed;
        rotationSpeed2 = movement.rotationSpeed * movement.midAirRotationSpeedMultiple;
    }
}

// Decides whether the player slides, then adds the downhill push to the moveDirection that
// HorizontalMove has just built.
void PlayerController::Slide(float dt) {
    const bool onGround = grounded.currentlyGrounded;
    // A direction from an old contact must not feed the slide. It is also cleared on the first
    // sliding step, and the next contact supplies it again.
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

    // While the slope is too steep, jumping depends on which way the player faces. OnUpdate reads
    // this before it starts a jump.
    jumpPossible = uphill ? jumping.allowJumpWhenSlidingFacingUphill
                          : jumping.allowJumpWhenSlidingFacingDownhill;
    if (!(noCollisionTimer < kTouching || onGround)) {
        // Airborne and touching nothing: the slide is over.
        if (ActiveController() && sliding) moveDirection.y = -gravity;
        sliding = false;
        return;
    }

    // A new slide starts at 1, while one in progress keeps the speed it has gained.
    if (!sliding) slideSpeed = 1.0f;
    sliding = true;
    if (jumping.doNotIncreaseJumpNumberWhenSliding) currentJumpNumber = 0;
    // Negating y makes the steep surface's normal point outwards and down: (0.6, 0.8, 0) becomes
    // (0.6, -0.8, 0). Easing towards it avoids a jolt where two slopes meet.
    slideMovement = platform::Slerp(
        slideMovement, glm::vec3(slidingVector.x, -slidingVector.y, slidingVector.z), dt * 6.0f);
    moveDirection.x += slideMovement.x * slideSpeed * slopeSlideSpeed2;
    moveDirection.z += slideMovement.z * slideSpeed * slopeSlideSpeed2;
    if (noCollisionTimer < 2.0f || !jumpPossible) {
        // Presses the player onto the slope so that it does not hop down it. With a slide y of
        // -0.8 and both factors at 1 the push is -8.8.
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
    // slideMovement.y is negative on the way down, so the speed grows: with y at -0.8, gravity 20
    // and a step of 0.02 it gains 0.32.
    slideSpeed -= dt * slideMovement.y * gravity;
    if (((noCollisionTimer > 2.0f && !onGround) || moveDirection.y <= -gravity) &&
        !inMidAirFromJump && ActiveController())
        moveDirection.y = -gravity;
}

// Lets a finished slide fade instead of stopping dead. With a friction of 4 and a step of 0.02 it
// loses 12 percent of its direction per step, and 8 percent during a jump, so a leap off a slope
// carries further.
void PlayerController::SlideCarryOver(float dt) {
    const float f = movement.slideFriction;
    if (f <= 0.0f) {
        slideSpeed = 1.0f;
        return;
    }
    const float t = inMidAirFromJump ? dt * 24.0f / (f * 1.5f) : 24.0f / f * dt;
    slideMovement = platform::Slerp(slideMovement, glm::vec3(0.0f), t);
    if (platform::IsNearZero(slideMovement)) return;
    // A body would lift off the surface while the slide fades, so it is put back at ground height.
    // A launch is left alone.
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

void PlayerController::GroundSnap() {
    const platform::Transform& tr = transform();
    bool found = false;
    if (Ray(pos, 1.0f, hit) && !Body())
        found = true;
    else if (Ray(pos + tr.forward() / 10.0f, 1.0f, hit) && Body())
        found = true;
    if (!found || !grounded.currentlyGrounded || jumpPerformed) return;

    // A controller on nearly level ground needs no pull, so it snaps from 1 degree of slope on. A
    // body snaps on walkable ground while it is not sliding.
    const bool byController =
        ActiveController() && (raycastSlopeAngle > 1.0f || raycastSlopeAngle < -1.0f);
    const bool byBody = Body() && platform::SlopeAngle(hit.normal) <= slopeLimit && !sliding;
    if (!byController && !byBody) return;

    // The ground's world height, not its distance below: a pull that grows with altitude. Below
    // height 0 it would throw a controller upwards, so whenever the controller does the moving
    // (whichever rule let the snap apply) it never snaps up. A lone body keeps the pull: its
    // move adds its own height back.
    float lift = hit.point.y;
    if (ActiveController() && lift < 0.0f) lift = 0.0f;
    moveDirection.y -= lift;

    RaycastHit f, b;
    const glm::vec3 front = pos + tr.forward() * 0.5f + tr.up();
    const glm::vec3 back = pos - tr.forward() * 0.5f + tr.up();
    if (Ray(front, 5.0f, f) && Ray(back, 5.0f, b) && f.point.y < b.point.y)
        moveDirection.y -= hit.normal.y;  // facing downhill
}

void PlayerController::Gravity(float dt) {
    // A buffered press on the ground suspends gravity for the step; clinging suspends it.
    if ((!jumpPressed || !grounded.currentlyGrounded) && !currentlyOnWall)
        moveDirection.y -= gravity * dt;
    // The cap comes after gravity so that it holds for the value being applied. The head test
    // comes last: a blocked rise starts falling from 0.
    if (moveDirection.y <= -maxFallingSpeed2) moveDirection.y = -maxFallingSpeed2;
    if (headHit) moveDirection.y = 0.0f;
}

// The controller takes a distance, so the speed is multiplied by the step time. The body takes a
// velocity and gets the speed as it is.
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
    // Stricter than being grounded: the centre and four points around it must all have ground
    // below, so a body over an edge does not count as firmly placed.
    bool firm = onGround && !sliding && noCollisionTimer < kTouching;
    if (firm) {
        const glm::vec3 F = tr.forward();
        const glm::vec3 R = tr.right();
        const float r = maxGroundedRadius2;
        const glm::vec3 a = pos + maxGroundedHeight2;
        // The lines grow with the slope, because ground beside the centre lies lower there. At 45
        // degrees a distance of 0.2 becomes 0.3.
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
    // Adding the body's height offsets the ground height that GroundSnap took away: standing at 3,
    // it loses 3 there and gains 3 here. On steep or unsure footing the velocity goes in
    // unchanged.
    if (firm && raycastSlopeAngle <= slopeLimit)
        rb->SetVelocity(moveDirection + glm::vec3(0.0f, height, 0.0f));
    else
        rb->SetVelocity(moveDirection);
}

}  // namespace game
