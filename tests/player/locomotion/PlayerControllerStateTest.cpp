// The controller's data, its start-up and disable reset, and the per-frame settings copy.
#include "tests/player/locomotion/LocomotionFixture.hpp"

namespace loco_test {
namespace {

using game::PlayerController;
using game::PlayerControllerTestAccess;

// The component is constructed directly, without a world, so no start-up or frame has run and the
// values are the plain member initializers.
TEST(PlayerControllerData, FreshComponentHasTheDocumentedDefaults) {
    PlayerController pc;
    PlayerControllerTestAccess s(pc);

    EXPECT_FALSE(pc.playerCamera);
    EXPECT_EQ(pc.gravity, 20.0f);
    EXPECT_EQ(pc.slopeLimit, 25.0f);
    // -1 has every bit set, so the mask covers every layer.
    EXPECT_EQ(pc.collisionLayers, -1);
    EXPECT_EQ(pc.jumping.numberAndHeightOfJumps, (std::vector<float>{6.0f, 8.0f, 12.0f}));
    EXPECT_EQ(pc.movement.forwardSpeed, 6.0f);
    EXPECT_EQ(pc.wallJumping.wallJumpTimeLimit, 2.0f);
    EXPECT_EQ(pc.grounded.maxGroundedDistance, 0.2f);

    // Non-zero state defaults...
    EXPECT_TRUE(s.doubleJumpPossible());
    EXPECT_EQ(s.slideSpeed(), 6.0f);
    EXPECT_EQ(s.deceleration(), 1.0f);
    // ...and everything else zero or false.
    EXPECT_EQ(s.currentJumpNumber(), 0);
    EXPECT_EQ(s.totalJumpNumber(), 0);
    EXPECT_EQ(s.moveDirection(), glm::vec3(0.0f));
    EXPECT_EQ(s.moveSpeed(), 0.0f);
    EXPECT_EQ(s.accelerationRate(), 0.0f);
    EXPECT_EQ(s.rotationSpeed2(), 0.0f);
    EXPECT_EQ(s.noCollisionTimer(), 0.0f);
    EXPECT_EQ(s.jumpTimer(), 0.0f);
    EXPECT_FALSE(s.jumpEnabled());
    EXPECT_FALSE(s.jumpPossible());
    EXPECT_FALSE(s.jumpPressed());
    EXPECT_FALSE(s.inMidAirFromJump());
    EXPECT_FALSE(s.sliding());
    EXPECT_FALSE(s.currentlyOnWall());
    EXPECT_FALSE(s.inMidAirFromWallJump());
    EXPECT_FALSE(pc.grounded.currentlyGrounded);
    EXPECT_FALSE(s.animator());
}

class PlayerControllerLifecycle : public LocomotionTest {};

// Fields are first given values the reset must change, or must leave alone, so each of these
// expectations can fail. No frame runs between the writes and the disabling, so the differences
// come from the reset itself.
TEST_F(PlayerControllerLifecycle, DisableResetClearsJumpAndWallStateOnly) {
    FlatGround();
    PlayerController& pc = Dino({0, 0, 0});
    ASSERT_TRUE(Settle());
    // The accessor holds a pointer to the controller, so reads through `s` after the reset see the
    // current values.
    auto s = State();
    s.moveDirection() = {3.0f, 4.0f, 5.0f};
    s.moveSpeed() = 6.0f;
    s.currentlyOnWall() = true;
    s.inMidAirFromWallJump() = true;
    s.inMidAirFromJump() = true;
    s.doubleJumpPossible() = false;
    s.currentJumpNumber() = 1;
    s.jumpTimer() = 0.5f;
    s.slideMovement() = {0.1f, -0.2f, 0.3f};

    pc.SetEnabled(false);

    EXPECT_EQ(s.moveDirection(), glm::vec3(3.0f, 0.0f, 5.0f));  // horizontal part stays
    EXPECT_EQ(s.moveSpeed(), 0.0f);
    EXPECT_FALSE(s.currentlyOnWall());
    EXPECT_FALSE(s.inMidAirFromWallJump());
    EXPECT_FALSE(s.inMidAirFromJump());
    EXPECT_FALSE(s.jumpEnabled());
    EXPECT_FALSE(s.jumpPossible());
    EXPECT_TRUE(s.doubleJumpPossible());
    // Three is the length of the default jump list (6, 8, 12): the sequence counts as finished,
    // and the next jump wraps round to the first.
    EXPECT_EQ(s.currentJumpNumber(), 3);  // the next jump starts the sequence
    // The timer and the slide movement are outside the reset and keep what was written.
    EXPECT_EQ(s.jumpTimer(), 0.5f);
    EXPECT_EQ(s.slideMovement(), glm::vec3(0.1f, -0.2f, 0.3f));
}

// Disabling clears jumpEnabled and the first frame sets it again too late for that frame's press,
// which stays buffered and is used one frame later.
TEST_F(PlayerControllerLifecycle, FirstFrameAfterEnablingRefusesJumpsThenTheBufferedPressJumps) {
    FlatGround();
    PlayerController& pc = Dino({0, 0, 0});
    ASSERT_TRUE(Settle());
    auto s = State();
    s.currentJumpNumber() = 1;  // mid-sequence before the reset

    pc.SetEnabled(false);
    pc.SetEnabled(true);
    PressJump();
    Frame();
    EXPECT_FALSE(s.jumpPerformed());
    EXPECT_TRUE(s.jumpPressed());
    EXPECT_TRUE(s.jumpEnabled());

    Frame();  // the buffered press
    EXPECT_TRUE(s.jumpPerformed());
    EXPECT_EQ(s.currentJumpNumber(), 1);
    // 6 is the first entry of the jump list and proves that the sequence restarted. The jump
    // number alone would not, since it was already 1 before the reset.
    EXPECT_EQ(s.moveDirection().y, 6.0f);
}

TEST_F(PlayerControllerLifecycle, StartUpRunsTheResetBeforeTheFirstFrame) {
    FlatGround();
    Dino({0, 0, 0});
    auto s = State();
    // Dino has created the component, but start-up waits for the first frame, so these writes come
    // before the reset and should not survive it.
    s.jumpPossible() = true;
    s.currentlyOnWall() = true;
    Frame();  // start-up, the physics step, then the per-frame step
    EXPECT_FALSE(s.currentlyOnWall());
    EXPECT_TRUE(s.jumpEnabled());  // set again by the end of the first frame's step
}

// Sending the message runs the reset at once, with no frame in between. That is why jumpEnabled is
// still false here, while in the test above the rest of the frame had set it again.
TEST_F(PlayerControllerLifecycle, StartUpIsCallableByName) {
    FlatGround();
    PlayerController& pc = Dino({0, 0, 0});
    ASSERT_TRUE(Settle());
    State().currentlyOnWall() = true;
    EXPECT_TRUE(world().SendMessage(pc.gameObject(), "StartUp"));
    EXPECT_FALSE(State().currentlyOnWall());
    EXPECT_FALSE(State().jumpEnabled());
    EXPECT_TRUE(pc.enabled());
}

TEST_F(PlayerControllerLifecycle, WallJumpByNameCopiesTheWallJumpVector) {
    // With no collider, body or ground, nothing physical moves the dinosaur, which leaves the
    // copied vector to be compared exactly.
    PlayerController& pc = Dino({0, 5, 0}, {.backend = Backend::None});
    // Lets start-up run first, so its reset comes before the test's writes and not after them.
    Frame();
    State().wallJumpDirection() = {1.0f, 2.0f, 3.0f};
    EXPECT_TRUE(world().SendMessage(pc.gameObject(), "WallJump"));
    EXPECT_EQ(State().moveDirection(), glm::vec3(1.0f, 2.0f, 3.0f));
    EXPECT_TRUE(State().inMidAirFromJump());
}

// The physics step reads forwardSpeed2, a copy of movement.forwardSpeed made in the per-frame
// step, which comes after the physics step. A changed setting therefore acts one frame late.
TEST_F(PlayerControllerLifecycle, SettingsReachThePhysicsStepThroughTheNextFramesCopy) {
    FlatGround();
    PlayerController& pc = Dino({0, 0, 0});
    ASSERT_TRUE(Settle());
    Stick(0, 1);
    // At one step per frame this is 3 seconds, enough to reach the full speed of 6 before the
    // setting changes.
    Frames(150);
    auto s = State();
    ASSERT_NEAR(s.moveSpeed(), 6.0f, 1e-3f);

    pc.movement.forwardSpeed = 11.0f;  // the boost
    Frame();  // this frame's step still used the old copy; its per-frame step copies 11
    EXPECT_NEAR(s.moveSpeed(), 6.0f, 1e-3f);
    EXPECT_EQ(s.forwardSpeed2(), 11.0f);
    Frame();
    // One step closes 0.16 of the gap between the current and the wanted speed: from 6 towards 11
    // that is 0.8, giving 6.8.
    EXPECT_NEAR(s.moveSpeed(), 6.0f + 5.0f * 0.16f, 1e-3f);
}

TEST_F(PlayerControllerLifecycle, JumpSequenceSharesTheSettingsArray) {
    FlatGround();
    PlayerController& pc = Dino({0, 0, 0});
    Frame();
    // Compares addresses, not contents: the controller points at the settings' own vector, so
    // edits to it need no per-frame copy, unlike forwardSpeed.
    EXPECT_EQ(State().jumpsToPerform(), &pc.jumping.numberAndHeightOfJumps);
}

TEST_F(PlayerControllerLifecycle, MissingCameraWarnsOnceAndSteersByWorldAxes) {
    FlatGround();
    // Capturing starts before the dinosaur exists, so a warning from its creation or start-up is
    // counted too.
    platform::LogCapture log;
    PlayerController& pc = Dino({0, 0, 0});
    // Dino has just assigned the fixture's camera; clearing it before the first frame means the
    // controller never runs with one.
    pc.playerCamera = nullptr;
    ASSERT_TRUE(Settle());
    Stick(1, 0);
    Frames(100);
    // A count of exactly one after all these frames shows that the warning is not repeated each
    // frame.
    EXPECT_EQ(log.Count(platform::LogLevel::Warning,
                        "PlayerController: playerCamera is not set; steering by world axes."),
              1u);
    // Stick right without a camera means world +x, which is a yaw of 90 degrees.
    EXPECT_NEAR(DinoTransform().eulerAngles().y, 90.0f, 0.5f);
    EXPECT_GT(DinoTransform().position().x, 1.0f);
}

// Layer 2 is left out of the engine's default query mask; the controller's default tests it.
struct LayerCase {
    int groundLayer;
    // A bit mask, with bit n standing for layer n, whereas groundLayer is a plain layer number.
    int mask;
    bool grounded;
};

void PrintTo(const LayerCase& c, std::ostream* os) {
    *os << "groundLayer=" << c.groundLayer << " mask=" << c.mask;
}

class CollisionLayers : public LocomotionTest, public ::testing::WithParamInterface<LayerCase> {};

TEST_P(CollisionLayers, EveryProbeUsesTheMask) {
    const LayerCase c = GetParam();
    FlatGround(0.0f, c.groundLayer);
    PlayerController& pc = Dino({0, 0, 0});
    // Set before the first frame, so no probe has run with the default mask.
    pc.collisionLayers = c.mask;
    Frames(20);
    EXPECT_EQ(pc.grounded.currentlyGrounded, c.grounded);
}

// -1 finds the ground on either layer. The engine's default mask misses layer 2, and 1 << 3
// selects layer 3 alone and so misses ground on layer 0.
INSTANTIATE_TEST_SUITE_P(Masks, CollisionLayers,
                         ::testing::Values(LayerCase{2, -1, true}, LayerCase{0, -1, true},
                                           LayerCase{2, platform::kDefaultRaycastLayers, false},
                                           LayerCase{0, 1 << 3, false}));

}  // namespace
}  // namespace loco_test
