// The movement back-ends: character controller, rigid body, neither, looked up at every use.
#include "tests/player/locomotion/LocomotionFixture.hpp"

namespace loco_test {
namespace {

using game::PlayerController;

// Records what the controller left in the body before the simulation runs.
class VelocityProbe : public platform::Component {
  public:
    // Takes all three values in the same step, before the simulation moves the body; a height read
    // later would no longer be the one that went into the velocity. Both components must sit on
    // the probe's object, as neither lookup is checked for null.
    void OnFixedUpdate() override {
        auto* rb = gameObject().GetComponent<platform::Rigidbody>();
        auto* pc = gameObject().GetComponent<PlayerController>();
        velocity = rb->velocity();
        moveDirection = game::PlayerControllerTestAccess(*pc).moveDirection();
        height = transform().position().y;
        ++steps;
    }
    glm::vec3 velocity{0.0f}, moveDirection{0.0f};
    float height = 0.0f;
    int steps = 0;
};

class Backends : public LocomotionTest {};

TEST_F(Backends, RigidBodyStandsAndWalksOnGroundAtHeightZero) {
    FlatGround();
    Dino({0, 0.05f, 0}, {.backend = Backend::Body});
    ASSERT_TRUE(Settle());
    Frames(20);
    // Walking is measured from this settled position, not from the drop point 0.05 above the
    // ground.
    const glm::vec3 rest = DinoTransform().position();
    EXPECT_NEAR(rest.y, 0.0f, 0.1f);
    Stick(0, 1);
    Frames(100);
    EXPECT_GT(DinoTransform().position().z, rest.z + 5.0f);
    // The height has to stay close to its resting value while the dinosaur walks more than 5
    // units.
    EXPECT_NEAR(DinoTransform().position().y, rest.y, 0.15f);
}

// The body's firm-ground velocity adds the dinosaur's world height, as the tuning had it.
TEST_F(Backends, RigidBodyFirmGroundVelocityAddsTheWorldHeight) {
    // The ground is raised because the added height would be zero on ground at zero and could not
    // be seen.
    FlatGround(3.0f);
    Dino({0, 3.02f, 0}, {.backend = Backend::Body});
    auto& probe = dino_->gameObject().AddComponent<VelocityProbe>();
    int firmSteps = 0;
    for (int i = 0; i < 100; ++i) {
        Frame();
        // For example, a dinosaur at height 3 with a zero move direction should get the velocity
        // (0, 3, 0).
        const glm::vec3 expected = probe.moveDirection + glm::vec3(0.0f, probe.height, 0.0f);
        // Only steps on firm ground follow this rule, so the matches are counted and one is
        // enough.
        if (platform::Distance(probe.velocity, expected) < 1e-4f) ++firmSteps;
    }
    EXPECT_GT(firmSteps, 0);
}

// The body's own gravity switch at the start, then the values expected while clinging and after
// letting go.
struct GravityCase {
    bool bodyGravity;
    bool duringCling;
    bool afterCling;
};

void PrintTo(const GravityCase& c, std::ostream* os) {
    *os << std::boolalpha << "bodyGravity=" << c.bodyGravity << " duringCling=" << c.duringCling
        << " afterCling=" << c.afterCling;
}

class RigidBodyGravity : public LocomotionTest,
                         public ::testing::WithParamInterface<GravityCase> {};

TEST_P(RigidBodyGravity, SwitchedOffWhileClingingAndBackAfter) {
    Dino({0, 20, 0}, {.backend = Backend::Body});
    auto* rb = dino_->gameObject().GetComponent<platform::Rigidbody>();
    // Set before the first frame, so that it is the setting the controller finds and has to bring
    // back.
    rb->useGravity = GetParam().bodyGravity;
    Frames(2);
    // There is no wall in this scene; the flag is forced through the test access to the
    // controller's state.
    State().currentlyOnWall() = true;
    Frame();
    EXPECT_EQ(rb->useGravity, GetParam().duringCling);
    EXPECT_EQ(rb->velocity(), glm::vec3(0.0f));  // held still
    State().currentlyOnWall() = false;
    Frame();
    EXPECT_EQ(rb->useGravity, GetParam().afterCling);
}

// The second case guards against a release that simply turns gravity on: a body that began without
// it must stay without it.
INSTANTIATE_TEST_SUITE_P(Bodies, RigidBodyGravity,
                         ::testing::Values(GravityCase{true, false, true},
                                           GravityCase{false, false, false}));

TEST_F(Backends, DisableResetStopsARigidBody) {
    Dino({0, 20, 0}, {.backend = Backend::Body});
    Frames(10);
    auto* rb = dino_->gameObject().GetComponent<platform::Rigidbody>();
    // Makes sure that the body is really falling, or the zero below would prove nothing.
    ASSERT_LT(rb->velocity().y, -1.0f);
    dino_->SetEnabled(false);
    // No frame has run since the switch, so disabling the controller must itself clear the
    // velocity.
    EXPECT_EQ(rb->velocity(), glm::vec3(0.0f));
}

TEST_F(Backends, NeitherBackEndUpdatesStateButNeverMoves) {
    FlatGround();
    // Starts before the dinosaur is made, so a warning given at its creation is counted too.
    platform::LogCapture log;
    Dino({0, 0, 0}, {.backend = Backend::None});
    Stick(0, 1);
    Frames(60);
    EXPECT_GT(State().moveSpeed(), 5.0f);
    EXPECT_TRUE(dino_->grounded.currentlyGrounded);
    // Compared exactly: without a back-end the position must not be touched at all, even though
    // the move speed has built up.
    EXPECT_EQ(DinoTransform().position(), glm::vec3(0.0f));
    PressJump();
    Frame();
    // The jump is still decided and sets the first height of the sequence, 6, as vertical speed.
    EXPECT_EQ(State().moveDirection().y, 6.0f);
    EXPECT_EQ(DinoTransform().position(), glm::vec3(0.0f));
    // Told once, however many frames look for the collider.
    EXPECT_EQ(log.Count(platform::LogLevel::Warning,
                        "PlayerController: the dinosaur has no collider; its position is taken as "
                        "its feet."),
              1u);
}

TEST_F(Backends, DisabledControllerStopsMovingAndResumesWhenEnabled) {
    FlatGround();
    Dino({0, 0, 0});
    ASSERT_TRUE(Settle());
    Stick(0, 1);
    Frames(50);
    Controller()->SetEnabled(false);
    // Read after the disabling, so an exact match over the next 20 frames is fair. The stick stays
    // pushed forward all the while.
    const glm::vec3 stopped = DinoTransform().position();
    Frames(20);
    EXPECT_EQ(DinoTransform().position(), stopped);
    Controller()->SetEnabled(true);
    Frames(20);
    // The stick was never released, so the dinosaur walks on without new input.
    EXPECT_GT(DinoTransform().position().z, stopped.z + 1.0f);
}

}  // namespace
}  // namespace loco_test
