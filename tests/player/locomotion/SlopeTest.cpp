// Slopes: sliding, jumps on steep ground, valleys, the probes, contacts and the ground snap.
// Every scenario runs at each frame rate; sliding and the probes work per physics step.
#include <cmath>
#include <vector>

#include "platform/physics/Collision.hpp"
#include "platform/physics/ControllerColliderHit.hpp"
#include "tests/player/locomotion/LocomotionFixture.hpp"

namespace loco_test {
namespace {

using game::PlayerController;
using platform::AngleAxis;

glm::quat Yaw(float degrees) {
    return platform::Euler(0.0f, degrees, 0.0f);
}

class Slopes : public AtFrameRates {};

INSTANTIATE_TEST_SUITE_P(FrameRates, Slopes, AllFrameRates(), RateName);

TEST_P(Slopes, SteepSlopeSlidesDownAndSpeedsUp) {
    Slope(40.0f);
    Dino({0, 0.05f, 0}, {.rotation = Yaw(90)});
    auto s = State();
    Steps(10);
    EXPECT_TRUE(s.sliding());
    EXPECT_EQ(s.currentJumpNumber(), 0);  // sliding restarts the sequence
    const float speedEarly = s.slideSpeed();
    const glm::vec3 before = DinoTransform().position();
    Steps(60);
    const glm::vec3 after = DinoTransform().position();
    EXPECT_TRUE(s.sliding());
    EXPECT_GT(s.slideSpeed(), speedEarly);
    EXPECT_LT(after.z, before.z - 1.0f);  // downhill is -z
    EXPECT_LT(after.y, before.y - 0.8f);
    EXPECT_NEAR(after.x, before.x, 0.1f);
}

TEST_P(Slopes, SlideStartsWithSpeedOne) {
    Slope(40.0f);
    Dino({0, 0.05f, 0}, {.rotation = Yaw(90)});
    auto s = State();
    // The first sliding step set 1 and then grew it once by dt * -slideMovement.y * gravity.
    bool started = false;
    EachStep([&] {
        if (started || !s.sliding()) return;
        started = true;
        EXPECT_NEAR(s.slideSpeed(), 1.0f - 0.02f * s.slideMovement().y * 20.0f, 1e-4f);
    });
    for (int i = 0; i < 50 && !started; ++i) Steps(1);
    EachStep({});
    EXPECT_TRUE(started);
}

// On ground steeper than the limit the dinosaur may jump facing downhill but not uphill.
struct FacingCase {
    const char* name;
    float yaw;  // the slope rises towards +z
    bool jumps;
};

class SteepJump : public CasesAtFrameRates<FacingCase> {};

TEST_P(SteepJump, FacingDecides) {
    Slope(40.0f);
    Dino({0, 0.05f, 0}, {.rotation = Yaw(Param().yaw)});
    auto s = State();
    for (int i = 0; i < 50 && !s.sliding(); ++i) Steps(1);
    Steps(3);
    ASSERT_TRUE(s.sliding());
    ASSERT_TRUE(dino_->grounded.currentlyGrounded);
    EXPECT_EQ(s.uphill(), Param().yaw == 0.0f);
    s.currentJumpNumber() = 1;  // sliding restarts the sequence all the same
    PressJump();
    Frame();
    EXPECT_EQ(s.jumpPerformed(), Param().jumps);
    if (Param().jumps) {
        EXPECT_EQ(s.moveDirection().y, 6.0f);  // always the first height
    }
}

INSTANTIATE_TEST_SUITE_P(Defaults, SteepJump,
                         WithAllFrameRates<FacingCase>({{"Uphill", 0.0f, false},
                                                        {"Downhill", 180.0f, true}}),
                         CaseAndRateName<FacingCase>);

TEST_P(Slopes, ValleyBetweenTwoSteepFacesHoldsAndAllowsJumps) {
    Valley(40.0f, 40.0f, /*alongZ=*/true);
    Dino({0, 0.2f, 0});  // facing up one of the faces
    Steps(30);
    auto s = State();
    EXPECT_TRUE(s.inBetweenSlidableSurfaces());
    EXPECT_FALSE(s.sliding());
    EXPECT_GT(s.raycastSlopeAngle(), 25.0f);
    const glm::vec3 rest = DinoTransform().position();
    Steps(50);
    EXPECT_LT(platform::Distance(DinoTransform().position(), rest), 0.05f);
    PressJump();
    Frame();
    EXPECT_TRUE(s.jumpPerformed());
}

// The slope test, on a dinosaur that stays where it is put (no movement back-end).
struct BetweenCase {
    const char* name;
    float a, b;  // face slopes; 0/0 is flat ground
    bool alongZ;
    bool expected;
    float yaw = 0.0f;  // the ditch turned about the vertical
};

class BetweenSlopes : public CasesAtFrameRates<BetweenCase> {};

TEST_P(BetweenSlopes, OnlyTwoSteepFacesOpposingAlongWorldZCount) {
    const BetweenCase c = Param();
    if (c.a == 0.0f && c.b == 0.0f)
        FlatGround();
    else
        Valley(c.a, c.b, c.alongZ, c.yaw);
    Dino({0, 0.05f, 0}, {.backend = Backend::None});
    Steps(2);
    EXPECT_EQ(State().inBetweenSlidableSurfaces(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Ground, BetweenSlopes,
    WithAllFrameRates<BetweenCase>({{"Flat", 0, 0, true, false},
                                    {"SteepDitchAlongZ", 40, 40, true, true},
                                    {"ShallowerSteepDitch", 30, 30, true, true},
                                    {"SteepDitchAlongX", 40, 40, false, false},
                                    {"SteepDitchTurnedHalf", 40, 40, true, true, 180.0f},
                                    // Its turned normals keep z of +-6e-8, opposite signs.
                                    {"SteepDitchAlongXTurnedHalf", 40, 40, false, false, 180.0f},
                                    {"OneFaceWalkable", 40, 20, true, false}}),
    CaseAndRateName<BetweenCase>);

TEST_P(Slopes, BetweenSlopesFlagKeepsItsValueInAJumpWithNothingBelow) {
    Dino({0, 20, 0}, {.backend = Backend::None});
    Steps(1);
    auto s = State();
    s.inBetweenSlidableSurfaces() = true;
    s.inMidAirFromJump() = true;
    Steps(1);
    EXPECT_TRUE(s.inBetweenSlidableSurfaces());
    s.inMidAirFromJump() = false;
    Steps(1);
    EXPECT_FALSE(s.inBetweenSlidableSurfaces());
}

// The ground probe's seventeen lines, with the dinosaur over a ledge.
struct LedgeCase {
    const char* name;
    float ledgeStartX;  // the ground spans x from here to +5
    bool grounded;
};

class GroundProbe : public CasesAtFrameRates<LedgeCase> {};

TEST_P(GroundProbe, AnyOfTheSeventeenLinesGrounds) {
    Box({Param().ledgeStartX + 2.5f, -0.5f, 0.0f}, {5.0f, 1.0f, 5.0f});
    Dino({0, 0, 0}, {.backend = Backend::None});
    Steps(1);
    State().raycastSlopeAngle() = 33.0f;
    Steps(2);
    EXPECT_EQ(dino_->grounded.currentlyGrounded, Param().grounded);
}

// Reach r = 0.2 - 0.0075: line 13 lies at +0.1925 to the right, the next ones at +0.144.
INSTANTIATE_TEST_SUITE_P(Ledges, GroundProbe,
                         WithAllFrameRates<LedgeCase>({{"Centre", -1.0f, true},
                                                       {"OnlyTheOuterRightLine", 0.17f, true},
                                                       {"OutOfReach", 0.2f, false}}),
                         CaseAndRateName<LedgeCase>);

TEST_P(Slopes, MissingGroundLeavesTheSlopeAngle) {
    Dino({0, 20, 0}, {.backend = Backend::None});
    Steps(1);
    State().raycastSlopeAngle() = 33.0f;
    Steps(3);
    EXPECT_FALSE(dino_->grounded.currentlyGrounded);
    EXPECT_EQ(State().raycastSlopeAngle(), 33.0f);
}

TEST_P(Slopes, SteeperGroundJustAheadSetsTheSlopeAngle) {
    FlatGround();
    Slope(30.0f, 0.0f, 0.05f, 5.0f);  // starts 0.05 ahead, under the flat part behind
    Dino({0, 0, 0}, {.backend = Backend::None});
    Steps(3);
    EXPECT_NEAR(State().raycastSlopeAngle(), 30.0f, 1e-3f);
}

// Contacts: the slope angle, the sliding vector and the contact clock.
struct ContactCase {
    const char* name;
    glm::vec3 normal;
    float angle;
    bool slides;  // the normal becomes the sliding vector
};

class Contacts : public CasesAtFrameRates<ContactCase> {};

TEST_P(Contacts, ControllerHitRecordsTheSurface) {
    const ContactCase c = Param();
    PlayerController& pc = Dino({0, 20, 0}, {.backend = Backend::None});
    Steps(10);
    auto s = State();
    ASSERT_GT(s.noCollisionTimer(), 5.0f);
    platform::ControllerColliderHit contact;
    contact.point = {1.0f, 2.0f, 3.0f};
    contact.normal = c.normal;
    pc.OnControllerColliderHit(contact);
    EXPECT_EQ(s.noCollisionTimer(), 0.0f);
    EXPECT_EQ(s.contactPoint(), glm::vec3(1.0f, 2.0f, 3.0f));
    EXPECT_NEAR(s.collisionSlopeAngle(), c.angle, 1e-3f);
    EXPECT_EQ(s.slidingVector(), c.slides ? c.normal : glm::vec3(0.0f));
}

glm::vec3 Tilted(float degrees) {
    return AngleAxis(-degrees, platform::Vec::right) * platform::Vec::up;
}

INSTANTIATE_TEST_SUITE_P(Surfaces, Contacts,
                         WithAllFrameRates<ContactCase>(
                             {{"Flat", {0, 1, 0}, 0.0f, false},
                              {"Walkable", Tilted(20), 20.0f, false},
                              {"Steep", Tilted(30), 30.0f, true},
                              {"VerticalWall", {0, 0, -1}, 90.0f, false},
                              // As the controller reports a box wall: y off by 5e-6.
                              {"VerticalWallAsSwept", {3.2e-6f, 4.6e-6f, -1.0f}, 90.0f, false}}),
                         CaseAndRateName<ContactCase>);

TEST_P(Slopes, CollisionStayKeepsTheLastContactPoint) {
    PlayerController& pc = Dino({0, 20, 0}, {.backend = Backend::None});
    Steps(10);
    auto s = State();
    platform::Collision none;
    pc.OnCollisionStay(none);
    EXPECT_GT(s.noCollisionTimer(), 5.0f);  // no points, no change

    platform::Collision several;
    several.contacts.push_back({{1, 0, 0}, Tilted(30), 0.0f, nullptr, nullptr});
    several.contacts.push_back({{2, 0, 0}, {0, 1, 0}, 0.0f, nullptr, nullptr});
    several.contacts.push_back({{3, 0, 0}, Tilted(40), 0.0f, nullptr, nullptr});
    pc.OnCollisionStay(several);
    EXPECT_EQ(s.contactPoint(), glm::vec3(3, 0, 0));
    EXPECT_NEAR(s.collisionSlopeAngle(), 40.0f, 1e-3f);
    EXPECT_EQ(s.slidingVector(), Tilted(40));
    EXPECT_EQ(s.noCollisionTimer(), 0.0f);
}

// The controller's snap pulls down by the ground's world height on tilted ground.
struct SnapCase {
    const char* name;
    float degrees;
    float height;
    float expectedY;  // moveDirection.y after a step at rest
    Backend backend = Backend::Controller;
};

class GroundSnap : public CasesAtFrameRates<SnapCase> {};

TEST_P(GroundSnap, PullsByTheGroundHeightOnTiltedGround) {
    const SnapCase c = Param();
    if (c.degrees == 0.0f)
        FlatGround(c.height);
    else
        Slope(c.degrees, c.height);
    Dino({0, c.height + 0.02f, 0},
         {.backend = c.backend, .rotation = Yaw(90)});  // facing across the slope
    ASSERT_TRUE(Settle());
    const glm::vec3 rest = DinoTransform().position();
    Steps(50);
    EXPECT_NEAR(State().moveDirection().y, c.expectedY, 0.02f);
    // Standing still whatever the pull.
    EXPECT_LT(platform::Distance(DinoTransform().position(), rest), 0.02f);
    EXPECT_TRUE(dino_->grounded.currentlyGrounded);
}

INSTANTIATE_TEST_SUITE_P(Ground, GroundSnap,
                         WithAllFrameRates<SnapCase>(
                             {{"SlopeHigh", 10.0f, 12.0f, -12.0f - 0.4f},
                              {"FlatHigh", 0.0f, 12.0f, -0.4f},
                              {"SlopeAtZero", 10.0f, 0.0f, -0.4f},
                              // Below height 0 the pull would throw the dinosaur up: no snap then.
                              {"SlopeBelowZero", 10.0f, -12.0f, -0.4f},
                              // The body's rule lets the snap apply too, but the controller moves.
                              {"SlopeBelowZeroWithBody", 10.0f, -12.0f, -0.4f, Backend::Both}}),
                         CaseAndRateName<SnapCase>);

// After a slide the movement carries on unless slide friction is off.
struct CarryCase {
    const char* name;
    float slideFriction;
};

class SlideCarryOver : public CasesAtFrameRates<CarryCase> {};

TEST_P(SlideCarryOver, OntoFlatGround) {
    FlatGround();
    Slope(40.0f, 0.0f, 0.0f, 3.0f);  // rises towards +z from the flat ground at z = 0
    PlayerController& pc = Dino({0, 1.7f, 2.0f}, {.rotation = Yaw(90)});
    pc.movement.slideFriction = Param().slideFriction;
    auto s = State();
    std::vector<float> z;  // after each step
    int lastSliding = -1;
    EachStep([&] {
        z.push_back(DinoTransform().position().z);
        if (s.sliding()) lastSliding = static_cast<int>(z.size()) - 1;
    });
    Steps(300);
    EachStep({});
    ASSERT_GE(lastSliding, 0);
    ASSERT_LT(lastSliding, 200);
    const glm::vec3 p = DinoTransform().position();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    EXPECT_TRUE(std::isfinite(s.slideMovement().x) && std::isfinite(s.slideMovement().z));
    EXPECT_LT(z[static_cast<size_t>(lastSliding)], 0.2f);  // reached the flat ground
    const float carried = z.back() - z[static_cast<size_t>(lastSliding)];
    if (Param().slideFriction <= 0.0f) {
        EXPECT_EQ(s.slideSpeed(), 1.0f);
        EXPECT_GT(carried, -0.05f);
    } else {
        EXPECT_LT(carried, -0.3f);  // carried on along -z while the slide movement died out
        EXPECT_TRUE(platform::IsNearZero(s.slideMovement()));
    }
}

INSTANTIATE_TEST_SUITE_P(Friction, SlideCarryOver,
                         WithAllFrameRates<CarryCase>({{"Off", 0.0f}, {"Default", 4.0f}}),
                         CaseAndRateName<CarryCase>);

}  // namespace
}  // namespace loco_test
