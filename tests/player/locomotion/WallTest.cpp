// Walls: the detectors, clinging, sliding down, the time limit, the wall jump and its flight.
// Every scenario runs at each frame rate; the cling and its time limit count physics steps.
#include <cmath>

#include "tests/player/locomotion/LocomotionFixture.hpp"

namespace loco_test {
namespace {

using game::PlayerController;

// Which walls are usable, on a dinosaur held in the air 5 units up, facing +z.
struct DetectorCase {
    const char* name;
    float h, v;  // stick
    void (*build)(LocomotionTest&);
    bool clings;
};

class WallDetectors : public CasesAtFrameRates<DetectorCase> {
  public:
    void AddWall(float faceZ, float tilt, float halfWidth, float x) {
        Wall(faceZ, tilt, halfWidth, x, 5.5625f);
    }
    void AddGround(float height) { FlatGround(height); }
};

TEST_P(WallDetectors, DecideWhetherTheDinosaurClings) {
    const DetectorCase c = Param();
    c.build(*this);
    PlayerController& pc = Dino({0, 5, 0}, {.backend = Backend::None});
    pc.wallJumping.spaceOnWallNeededToWallJumpLength = 0.5f;  // lines reach 1 ahead
    Steps(2);
    State().noCollisionTimer() = 0.0f;  // as if it had just touched the wall
    Stick(c.h, c.v);
    AfterNextStep([&] { EXPECT_EQ(State().currentlyOnWall(), c.clings); });
}

auto* Vertical =
    +[](LocomotionTest& t) { static_cast<WallDetectors&>(t).AddWall(0.4f, 0.0f, 10.0f, 0.0f); };

INSTANTIATE_TEST_SUITE_P(
    Walls, WallDetectors,
    WithAllFrameRates<DetectorCase>(
        {{"Vertical", 0, 1, Vertical, true},
         // The shaped stick: 0.7 gives m = 0.49, under the default 50 %.
         {"WeakStick", 0.7f, 0, Vertical, false},
         {"JustEnoughStick", 0.7072f, 0, Vertical, true},
         {"NoStick", 0, 0, Vertical, false},
         // Normal 20 degrees above the horizontal: steepness 70 < 80.
         {"LeaningBack", 0, 1,
          +[](LocomotionTest& t) {
              static_cast<WallDetectors&>(t).AddWall(0.3f, 20.0f, 10.0f, 0.0f);
          },
          false},
         // Normal 30 degrees below the horizontal: steepness 60.
         {"Overhang", 0, 1,
          +[](LocomotionTest& t) {
              static_cast<WallDetectors&>(t).AddWall(0.5f, -30.0f, 10.0f, 0.0f);
          },
          false},
         // The side lines end a third of a unit to either side, at 0.133 where they cross.
         {"MiddleAndLeftOnly", 0, 1,
          +[](LocomotionTest& t) {
              static_cast<WallDetectors&>(t).AddWall(0.4f, 0.0f, 5.0f, -4.95f);
          },
          true},
         {"GapInTheMiddle", 0, 1,
          +[](LocomotionTest& t) {
              auto& w = static_cast<WallDetectors&>(t);
              w.AddWall(0.4f, 0.0f, 5.0f, -5.06f);
              w.AddWall(0.4f, 0.0f, 5.0f, 5.06f);
          },
          false},
         {"GroundJustBelow", 0, 1,
          +[](LocomotionTest& t) {
              auto& w = static_cast<WallDetectors&>(t);
              w.AddWall(0.4f, 0.0f, 10.0f, 0.0f);
              w.AddGround(4.75f);  // within 0.3 below the feet
          },
          false}}),
    CaseAndRateName<DetectorCase>);

// With the default space settings the detectors reach 0.5 ahead of the position.
struct ReachCase {
    const char* name;
    float faceZ;
    bool clings;
};

class DefaultWallReach : public CasesAtFrameRates<ReachCase> {};

TEST_P(DefaultWallReach, IsHalfAUnit) {
    Wall(Param().faceZ, 0.0f, 10.0f, 0.0f, 5.5625f);
    Dino({0, 5, 0}, {.backend = Backend::None});
    Steps(2);
    State().noCollisionTimer() = 0.0f;
    Stick(0, 1);
    AfterNextStep([&] { EXPECT_EQ(State().currentlyOnWall(), Param().clings); });
}

INSTANTIATE_TEST_SUITE_P(Walls, DefaultWallReach,
                         WithAllFrameRates<ReachCase>({{"Within", 0.45f, true},
                                                       {"Beyond", 0.55f, false}}),
                         CaseAndRateName<ReachCase>);

class Walls : public AtFrameRates {};

INSTANTIATE_TEST_SUITE_P(FrameRates, Walls, AllFrameRates(), RateName);

TEST_P(Walls, WallDetectorsNeedARecentContact) {
    Wall(0.4f);
    Dino({0, 5, 0}, {.backend = Backend::None});
    Steps(10);  // nothing touched: the contact clock runs on
    Stick(0, 1);
    Steps(1);
    EXPECT_FALSE(State().middleWallJumpable());
    EXPECT_FALSE(State().currentlyOnWall());
}

TEST_P(Walls, SlidingNeverStartsAClingButClearsTheWallJumpVector) {
    Wall(0.4f);
    Dino({0, 5, 0}, {.backend = Backend::None});
    Steps(2);
    auto s = State();
    s.noCollisionTimer() = 0.0f;
    s.sliding() = true;
    s.wallJumpDirection() = {1, 2, 3};
    Stick(0, 1);
    AfterNextStep([&] {
        EXPECT_TRUE(s.middleWallJumpable());
        EXPECT_FALSE(s.currentlyOnWall());
        EXPECT_EQ(s.wallJumpDirection(), glm::vec3(0.0f));
    });
}

// A dinosaur falling past a tall wall with the stick pushed at it.
class Clinging : public AtFrameRates {
  protected:
    PlayerController& FallPastTheWall(float height = 12.0f, const DinoOptions& options = {}) {
        FlatGround();
        Wall(1.0f);
        PlayerController& pc = Dino({0, height, 0}, options);
        Stick(0, 1);
        return pc;
    }
    // Runs steps until it clings (false if it never does); notes the step that caught the wall.
    bool UntilClinging() {
        EachStep([this] {
            if (captureStep_ != 0 || !State().currentlyOnWall()) return;
            captureStep_ = StepCount();
            captureHeight_ = DinoTransform().position().y;
        });
        for (int i = 0; i < 100 && captureStep_ == 0; ++i) Steps(1);
        EachStep({});
        return captureStep_ != 0;
    }
    bool JumpAtTheWall(const DinoOptions& options = {}) {
        FallPastTheWall(12.0f, options);
        return UntilClinging();
    }
    // The place in the cling of the step running now (or last run): the capture step is 1.
    int ClingStep() { return StepCount() - captureStep_ + 1; }
    // Runs steps until cling step n has run (a frame may run one more).
    void UntilClingStep(int n) { Steps(n - ClingStep()); }

    int captureStep_ = 0;
    float captureHeight_ = 0.0f;  // after the capture step
};

INSTANTIATE_TEST_SUITE_P(FrameRates, Clinging, AllFrameRates(), RateName);

TEST_P(Clinging, TurnsAwayFromTheWallAndSlidesDown) {
    ASSERT_TRUE(JumpAtTheWall({.animator = true}));
    auto s = State();
    EXPECT_NEAR(platform::Distance(s.wallNormal(), glm::vec3(0, 0, -1)), 0.0f, 1e-4f);
    const float ws = Anim()->GetFloat("wallState");
    EXPECT_TRUE(ws == 3.0f || ws == 4.0f) << ws;
    EXPECT_EQ(Anim()->currentStateName(0), "WallJump");
    Stick(0, 0);
    float y = captureHeight_, y41 = 0.0f;
    EachStep([&] {
        const int n = ClingStep();
        if (n < 2 || n > 41) return;
        ASSERT_TRUE(s.currentlyOnWall()) << n;
        EXPECT_EQ(s.accelerationRate(), 0.0f);
        EXPECT_EQ(s.moveSpeed(), 0.0f);
        EXPECT_LE(DinoTransform().position().y, y + 1e-5f);
        y = DinoTransform().position().y;
        if (n == 41) y41 = y;
    });
    UntilClingStep(41);
    EachStep({});
    // Steps 2 to 41 of the cling drop by 0.02 x 0.0016 n (n + 1) / 2 each: about 0.39.
    EXPECT_NEAR(captureHeight_ - y41, 0.39f, 0.05f);
    // Facing away from the wall, held close to it.
    EXPECT_LT(platform::RotationAngle(DinoTransform().rotation(), platform::Euler(0, 180, 0)),
              0.5f);
    EXPECT_NEAR(DinoTransform().position().z, 1.0f - 0.3f, 0.15f);
    // The slide-down speed grows by slideDownSpeed / 100 times the cling time each step.
    const float n = s.wallJumpTimer() / 0.02f;
    EXPECT_NEAR(s.slideDownSpeed2(), 0.0016f * n * (n + 1.0f) / 2.0f, 1e-3f);
}

TEST_P(Clinging, TimeLimitEndsTheClingInItsHundredAndFirstStep) {
    ASSERT_TRUE(JumpAtTheWall());
    Stick(0, 0);  // no input: no new cling once it lets go
    auto s = State();
    int last = 0;  // the cling step that let go
    float speed = 0.0f;
    EachStep([&] {
        if (last != 0 || s.currentlyOnWall()) return;
        last = ClingStep();
        speed = s.slideDownSpeed2();
    });
    for (int i = 0; i < 200 && last == 0; ++i) Steps(1);
    EachStep({});
    EXPECT_EQ(last, 101);
    EXPECT_NEAR(speed, 8.24f, 0.01f);
    const float y = DinoTransform().position().y;
    Steps(10);
    EXPECT_LT(DinoTransform().position().y, y - 0.3f);  // falling
}

TEST_P(Clinging, WithoutSlidingItHangsAtOneHeight) {
    PlayerController& pc = FallPastTheWall();
    pc.wallJumping.slideDownWalls = false;
    ASSERT_TRUE(UntilClinging());
    Stick(0, 0);
    Steps(1);
    const float y = DinoTransform().position().y;
    Steps(50);
    EXPECT_TRUE(State().currentlyOnWall());
    EXPECT_NEAR(DinoTransform().position().y, y, 1e-4f);
}

TEST_P(Clinging, WallJumpLaunchesAwayAndUp) {
    ASSERT_TRUE(JumpAtTheWall({.animator = true}));
    Stick(0, 0);
    Steps(40);  // turned away by now
    auto s = State();
    ASSERT_TRUE(s.currentlyOnWall());
    PressJump();
    glm::vec3 f{0.0f}, start{0.0f};
    AfterNextStep([&] {
        f = DinoTransform().forward();
        start = DinoTransform().position();
        EXPECT_FALSE(s.currentlyOnWall());
        EXPECT_TRUE(s.inMidAirFromWallJump());
        EXPECT_TRUE(s.inMidAirFromJump());
        EXPECT_TRUE(s.doubleJumpPossible());
        const glm::vec3 launch = f * 6.0f + glm::vec3(0, 10, 0);
        EXPECT_NEAR(platform::Distance(s.wallJumpDirection(), launch), 0.0f, 1e-4f);
        EXPECT_NEAR(s.moveDirection().y, 10.0f - 0.4f, 1e-4f);  // gravity runs off the wall
    });
    const float ws = Anim()->GetFloat("wallState");
    EXPECT_TRUE(ws == 1.0f || ws == 2.0f) << ws;

    Steps(10);
    const glm::vec3 p = DinoTransform().position();
    EXPECT_LT(p.z, start.z - 0.8f);  // away from the wall at about 6 per second
    EXPECT_GT(p.y, start.y + 0.5f);
    EXPECT_TRUE(s.inMidAirFromWallJump());
}

TEST_P(Clinging, DoubleJumpOutOfTheWallJumpFlightEndsIt) {
    ASSERT_TRUE(JumpAtTheWall());
    Stick(0, 0);
    Steps(40);
    PressJump();
    Steps(1);  // the wall jump
    Steps(3);
    ASSERT_TRUE(State().inMidAirFromWallJump());
    PressJump();
    Frame();  // the double jump is the frame's
    EXPECT_FALSE(State().inMidAirFromWallJump());
    EXPECT_FALSE(State().doubleJumpPossible());
    const glm::vec3 e = DinoTransform().eulerAngles();
    EXPECT_EQ(e.x, 0.0f);
    EXPECT_EQ(e.z, 0.0f);
}

// The wall jump reads the press inside the physics step: a press on a frame that runs no step
// (one in six at 60 Hz) reaches the next step all the same.
TEST_P(Clinging, JumpPressOnAFrameWithoutAPhysicsStepReachesTheNextStep) {
    ASSERT_TRUE(JumpAtTheWall());
    Stick(0, 0);
    Steps(20);
    const float noStep = NextFrameWithoutAStep();
    auto s = State();
    ASSERT_TRUE(s.currentlyOnWall());
    PressJump();
    const int before = StepCount();
    world().Frame(noStep);
    ASSERT_EQ(StepCount(), before);
    ASSERT_TRUE(s.currentlyOnWall());
    AfterNextStep([&] {
        EXPECT_FALSE(s.currentlyOnWall());
        EXPECT_TRUE(s.inMidAirFromWallJump());
        EXPECT_TRUE(s.inMidAirFromJump());
    });
}

TEST_P(Clinging, LandingEndsTheCling) {
    FallPastTheWall(3.0f);
    ASSERT_TRUE(UntilClinging());
    Stick(0, 0);
    Steps(100);
    EXPECT_FALSE(State().currentlyOnWall());
    EXPECT_TRUE(dino_->grounded.currentlyGrounded);
}

// The flight's corrections against the launch, with the default multiples: forward 0.015 x the
// ratio, backward 0.025 / the ratio, sideways 0.075 or 0.01125. The dinosaur faces +z, the stick
// is centred, and one step first takes 4 % off the horizontal parts. Ratios 4 against 2 each time.
struct SteerCase {
    const char* name;
    glm::vec3 current, original;  // wallJumpDirection, originalWallJumpDirection
    glm::vec3 expected;
};

class FlightSteering : public CasesAtFrameRates<SteerCase> {};

TEST_P(FlightSteering, CorrectsTowardsTheLaunch) {
    const SteerCase c = Param();
    Dino({0, 20, 0}, {.backend = Backend::None});
    Steps(2);
    auto s = State();
    s.inMidAirFromWallJump() = true;
    s.jumpedOffWallForWallJump() = true;
    s.noCollisionTimer() = 10.0f;
    s.wallJumpDirection() = c.current;
    s.originalWallJumpDirection() = c.original;
    AfterNextStep(
        [&] { EXPECT_NEAR(platform::Distance(s.wallJumpDirection(), c.expected), 0.0f, 1e-5f); });
}

INSTANTIATE_TEST_SUITE_P(
    Defaults, FlightSteering,
    WithAllFrameRates<SteerCase>(
        {{"ForwardLarger", {0, 0, 3}, {0, 0, 1}, {0, 0, 2.88f - 2.0f * 0.015f}},
         {"ForwardSmaller", {0, 0, 1}, {0, 0, 3}, {0, 0, 0.96f + 0.025f / 0.5f}},
         {"RightLarger", {3, 0, 0}, {1, 0, 0}, {2.88f - 2.0f * 2.0f * 0.075f, 0, 0}},
         {"RightSmaller", {1, 0, 0}, {3, 0, 0}, {0.96f + 0.01125f / (0.5f * 2.0f), 0, 0}}}),
    CaseAndRateName<SteerCase>);

// Facing exactly against the launch makes the original ratio 0; steering must not divide by it.
TEST_P(Walls, FlightSteeringStaysFiniteFacingAgainstTheLaunch) {
    Dino({0, 20, 0}, {.backend = Backend::None});
    Steps(2);
    auto s = State();
    s.inMidAirFromWallJump() = true;
    s.jumpedOffWallForWallJump() = true;
    s.noCollisionTimer() = 10.0f;
    s.originalWallJumpDirection() = -DinoTransform().forward();  // F . launch = -1
    s.wallJumpDirection() = {0.0f, 5.0f, 2.0f};
    Stick(0.3f, 0.8f);
    Steps(1);
    const glm::vec3 w = s.wallJumpDirection();
    EXPECT_TRUE(std::isfinite(w.x) && std::isfinite(w.y) && std::isfinite(w.z));
}

}  // namespace
}  // namespace loco_test
