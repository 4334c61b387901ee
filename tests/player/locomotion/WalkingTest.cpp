// Ground movement: input shaping, settled speeds, turning, the glide after release, friction.
// Every scenario runs at each frame rate; speed, turning and the glide work per physics step.
#include <cmath>

#include "tests/player/locomotion/LocomotionFixture.hpp"

namespace loco_test {
namespace {

using game::PlayerController;

glm::vec3 Flat(const glm::vec3& v) {
    return {v.x, 0.0f, v.z};
}

struct WalkCase {
    const char* name;
    float h, v;
    float speed;  // where moveSpeed settles
    float yaw;    // facing, degrees
};

class WalkingSpeeds : public CasesAtFrameRates<WalkCase> {};

// Settled speed s = m (s + (T - s) k) with k = 0.16 per step: s = m k T / (1 - m (1 - k)).
float Settled(float m, float target) {
    return m * 0.16f * target / (1.0f - m * 0.84f);
}

TEST_P(WalkingSpeeds, SettleAtTheTargetSpeedAlongTheStick) {
    const WalkCase c = Param();
    FlatGround();
    Dino({0, 0, 0});
    ASSERT_TRUE(Settle());
    Stick(c.h, c.v);
    Steps(200);

    EXPECT_NEAR(State().moveSpeed(), c.speed, 1e-3f);
    EXPECT_NEAR(DinoTransform().eulerAngles().y, c.yaw, 0.05f);
    // The controller really travels at that speed along its facing.
    const glm::vec3 before = DinoTransform().position();
    const int steps = Steps(50);
    const glm::vec3 travelled = Flat(DinoTransform().position() - before);
    EXPECT_NEAR(platform::Magnitude(travelled) / (static_cast<float>(steps) * 0.02f), c.speed,
                0.02f);
    if (c.speed > 0.5f) {
        EXPECT_GT(platform::Dot(platform::Normalized(travelled), DinoTransform().forward()),
                  0.999f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Stick, WalkingSpeeds,
    WithAllFrameRates<WalkCase>({{"Forward", 0, 1, 6.0f, 0.0f},
                                 {"Back", 0, -1, 5.0f, 180.0f},
                                 {"Right", 1, 0, 4.0f, 90.0f},
                                 {"Left", -1, 0, 4.0f, 270.0f},
                                 // Cut to length 1; both weights go to 0.5: 0.5 * 4 + 0.5 * 6.
                                 {"Diagonal", 1, 1, 5.0f, 45.0f},
                                 // Half deflection shapes to 0.25 and the factor m is applied
                                 // every step; the raw half axis weighs 0.75 / 0.25: targets 5.5
                                 // and 4.5.
                                 {"HalfForward", 0, 0.5f, Settled(0.25f, 5.5f), 0.0f},
                                 {"HalfRight", 0.5f, 0, Settled(0.25f, 4.5f), 90.0f}}),
    CaseAndRateName<WalkCase>);

class Walking : public AtFrameRates {};

INSTANTIATE_TEST_SUITE_P(FrameRates, Walking, AllFrameRates(), RateName);

TEST_P(Walking, ReleasingTheStickGlidesAlongTheFacingAndStopsAfterTenSteps) {
    FlatGround();
    Dino({0, 0, 0});
    ASSERT_TRUE(Settle());
    Stick(0, 1);
    Steps(200);
    Stick(0, 0);
    auto s = State();

    // Each step without input removes a growing tenth more of the speed: 0.1, 0.2, ...
    float expected = 6.0f;
    float expectedGlide = 0.0f;
    int k = 0;
    EachStep([&] {
        if (++k > 10) return;
        expectedGlide += expected * 0.02f;  // the step moves with the speed before its decay
        expected = std::max(0.0f, expected * (1.0f - 0.1f * static_cast<float>(k)));
        EXPECT_NEAR(s.moveSpeed(), expected, 1e-3f) << "step " << k;
    });
    const glm::vec3 start = DinoTransform().position();
    Steps(10);
    EXPECT_EQ(s.moveSpeed(), 0.0f);
    Steps(1);  // the last step moves with the speed its phase 13 took: 0
    EachStep({});
    const glm::vec3 stop = DinoTransform().position();
    EXPECT_NEAR(platform::Magnitude(Flat(stop - start)), expectedGlide, 0.01f);
    EXPECT_NEAR(stop.x, start.x, 1e-3f);  // straight on along +z
    Steps(20);
    EXPECT_NEAR(platform::Distance(Flat(DinoTransform().position()), Flat(stop)), 0.0f, 1e-3f);
}

TEST_P(Walking, InTheAirTheSpeedDropsAtOnceWithoutInput) {
    Dino({0, 50, 0}, {.backend = Backend::None});
    Stick(0, 1);
    Steps(30);
    auto s = State();
    ASSERT_GT(s.moveSpeed(), 5.0f);
    EXPECT_NEAR(s.airSpeed(), s.moveSpeed() * 1.1f, 1e-4f);
    Stick(0, 0);
    Steps(1);
    EXPECT_EQ(s.moveSpeed(), 0.0f);
    EXPECT_EQ(Flat(s.moveDirection()), glm::vec3(0.0f));
}

TEST_P(Walking, AccelerationRampMayPassOneForAStep) {
    FlatGround();
    PlayerController& pc = Dino({0, 0, 0});
    pc.movement.acceleration = 30.0f;
    ASSERT_TRUE(Settle());
    Stick(0, 1);
    auto s = State();
    const std::vector<float> expected{0.3f, 0.6f, 0.9f, 1.2f, 1.0f, 1.0f};
    std::vector<float> ramp;
    EachStep([&] { ramp.push_back(s.accelerationRate()); });
    Steps(6);
    EachStep({});
    ramp.resize(6);  // a frame may have run a seventh step
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(ramp[i], expected[i], 1e-5f) << i;
    Stick(0, 0);
    Steps(1);
    EXPECT_EQ(s.accelerationRate(), 0.0f);
}

TEST_P(Walking, FrictionClosesAFixedShareOfTheGapEachStep) {
    FlatGround();
    PlayerController& pc = Dino({0, 0, 0});
    pc.movement.movementFriction = 2.0f;  // 24 / 2 * 0.02 = 24 % per step
    ASSERT_TRUE(Settle());
    Stick(0, 1);
    auto s = State();
    float before = s.moveSpeedAndFriction();
    EachStep([&] {
        EXPECT_NEAR(s.moveSpeedAndFriction(), before + (s.moveSpeed() - before) * 0.24f, 1e-5f);
        before = s.moveSpeedAndFriction();
    });
    Steps(5);
    EachStep({});
    EXPECT_LT(s.moveSpeedAndFriction(), s.moveSpeed());
}

TEST_P(Walking, TinyStickDeflectionStillCountsAsInput) {
    FlatGround();
    Dino({0, 0, 0});
    ASSERT_TRUE(Settle());
    Stick(0, 1);
    Steps(100);
    // Squared length below 1e-10: shaping leaves it alone, so m is tiny but not 0.
    Stick(1e-6f, 0);
    Steps(1);
    auto s = State();
    EXPECT_EQ(s.decelerationRate(), 0.0f);  // no glide decay: it is input
    EXPECT_GT(s.accelerationRate(), 0.0f);
    EXPECT_LT(s.moveSpeed(), 1e-4f);
    Steps(100);
    EXPECT_FALSE(std::isnan(s.moveSpeed()));
    EXPECT_NEAR(DinoTransform().eulerAngles().y, 90.0f, 0.05f);  // turned towards +x
}

TEST_P(Walking, SteeringIsRelativeToTheCameraYaw) {
    FlatGround();
    Dino({0, 0, 0});
    CameraTransform().SetEulerAngles({20.0f, 90.0f, 0.0f});
    ASSERT_TRUE(Settle());
    Stick(0, 1);
    Steps(150);
    EXPECT_NEAR(DinoTransform().eulerAngles().y, 90.0f, 0.05f);
    EXPECT_GT(DinoTransform().position().x, 5.0f);
}

TEST_P(Walking, CameraOnTheDinosaurWalksBackwardsWithoutTurning) {
    FlatGround();
    Dino({0, 0, 0});
    CameraTransform().SetParent(&DinoTransform(), false);
    ASSERT_TRUE(Settle());
    Stick(0, -1);
    Steps(150);
    EXPECT_NEAR(DinoTransform().eulerAngles().y, 0.0f, 1e-3f);
    const float z0 = DinoTransform().position().z;
    const int steps = Steps(50);
    EXPECT_NEAR((DinoTransform().position().z - z0) / (static_cast<float>(steps) * 0.02f), -5.0f,
                0.02f);

    Stick(0.5f, -1);  // any sideways input and it turns again
    Steps(1);
    EXPECT_GT(platform::RotationAngle(DinoTransform().rotation(), glm::quat(1, 0, 0, 0)), 1.0f);
}

TEST_P(Walking, WalkableSlopeHoldsStillAndCanBeClimbed) {
    Slope(20.0f);
    Dino({0, 0.02f, 0});
    ASSERT_TRUE(Settle());
    const glm::vec3 rest = DinoTransform().position();
    Steps(100);
    EXPECT_LT(platform::Distance(DinoTransform().position(), rest), 0.02f);
    EXPECT_FALSE(State().sliding());

    Stick(0, 1);  // up the slope
    Steps(100);
    EXPECT_GT(DinoTransform().position().z, rest.z + 5.0f);
    EXPECT_GT(DinoTransform().position().y, rest.y + 1.5f);
    EXPECT_TRUE(dino_->grounded.currentlyGrounded);
}

}  // namespace
}  // namespace loco_test
