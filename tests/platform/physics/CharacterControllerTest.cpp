#include <gtest/gtest.h>

#include "tests/platform/physics/PhysicsTestScene.hpp"
#include "tests/support/TestWorld.hpp"

using namespace platform;
using namespace physics_test;

namespace {

constexpr float kStep = 0.02f;

TEST(CharacterController, FallsOntoFlatGroundAndStopsWithoutDrift) {
    testing_support::TestWorld tw(kStep);
    auto& ground = Ground();
    auto& cc = Controller({0.25f, 3, -0.5f});
    DriverOf(cc).motion = {0, -0.2f, 0};
    tw.Frames(40);
    const glm::vec3 p = cc.transform().position();
    EXPECT_NEAR(p.y, cc.skinWidth, 0.01f);
    EXPECT_EQ(p.x, 0.25f);
    EXPECT_EQ(p.z, -0.5f);
    EXPECT_TRUE(cc.isGrounded());
    EXPECT_EQ(cc.collisionFlags(), Below);
    EXPECT_NEAR(glm::length(cc.velocity()), 0.f, 0.05f);
    ASSERT_FALSE(RecorderOf(cc).controllerHits.empty());
    EXPECT_EQ(RecorderOf(cc).controllerHits.back().collider, &ground);
}

TEST(CharacterController, StandsOnAWalkableSlopeWithoutSliding) {
    testing_support::TestWorld tw(kStep);
    Ground();
    Ramp(20.f, 0.f);
    auto& cc = Controller({3, 3, 0}, 30.f);
    DriverOf(cc).motion = {0, -0.2f, 0};
    tw.Frames(30);
    const glm::vec3 settled = cc.transform().position();
    tw.Frames(50);
    const glm::vec3 p = cc.transform().position();
    EXPECT_TRUE(cc.isGrounded());
    EXPECT_NEAR(p.x, settled.x, 1e-4f);
    EXPECT_NEAR(p.y, settled.y, 1e-3f);
    EXPECT_EQ(p.x, 3.f);  // the vertical pass never moves sideways
}

struct SlopeCase {
    float degrees;
    bool climbs;
};

TEST(CharacterController, ClimbsSlopesUpToItsLimitOnly) {
    for (const SlopeCase c : {SlopeCase{20.f, true}, SlopeCase{40.f, false}}) {
        SCOPED_TRACE(c.degrees);
        testing_support::TestWorld tw(kStep);
        Ground();
        Ramp(c.degrees, 2.f);
        auto& cc = Controller({0, 0.1f, 0}, 30.f);
        DriverOf(cc).motion = {0.1f, -0.2f, 0};  // 5 m/s into the ramp, with gravity
        tw.Frames(60);
        const glm::vec3 p = cc.transform().position();
        if (c.climbs) {
            EXPECT_GT(p.x, 4.f);
            EXPECT_NEAR(p.y, (p.x - 2.f) * std::tan(glm::radians(c.degrees)), 0.35f);
        } else {
            EXPECT_LT(p.x, 2.f);
            EXPECT_LT(p.y, 0.2f);
            EXPECT_TRUE(cc.collisionFlags() & Sides);
        }
        EXPECT_NEAR(p.z, 0.f, 1e-3f);
    }
}

TEST(CharacterController, SlidesAlongAWallAtFortyFiveDegrees) {
    testing_support::TestWorld tw(kStep);
    Ground();
    auto& wall = Box("Wall", {2.5f, 2, 0}, {1, 4, 40});  // face at x = 2
    auto& cc = Controller({0, 0.08f, 0});
    const float s = 0.1f / std::sqrt(2.f);
    DriverOf(cc).motion = {s, -0.1f, s};
    tw.Frames(60);
    const glm::vec3 p = cc.transform().position();
    EXPECT_LE(p.x, 2.f - 0.5f);
    EXPECT_GT(p.x, 2.f - 0.5f - cc.skinWidth - 0.02f);
    EXPECT_NEAR(p.z, 60 * s, 0.2f);
    // Pressed against the wall the achieved velocity is only the along-wall part.
    EXPECT_NEAR(cc.velocity().x, 0.f, 0.05f);
    EXPECT_NEAR(cc.velocity().z, s / kStep, 0.05f);
    EXPECT_TRUE(cc.collisionFlags() & Sides);
    EXPECT_TRUE(cc.collisionFlags() & Below);
    bool wallHit = false;
    for (auto& h : RecorderOf(cc).controllerHits) {
        if (h.collider != &wall) continue;
        wallHit = true;
        EXPECT_NEAR(h.normal.x, -1.f, 0.01f);
        EXPECT_NEAR(h.point.x, 2.f, 0.02f);
        EXPECT_EQ(h.controller, &cc);
        EXPECT_EQ(&h.gameObject(), &wall.gameObject());
    }
    EXPECT_TRUE(wallHit);
    EXPECT_FALSE(RecorderOf(cc).hitOutsideMove);
}

TEST(CharacterController, StopsUnderALowCeiling) {
    testing_support::TestWorld tw(kStep);
    Ground();
    auto& ceiling = Box("Ceiling", {0, 3, 0}, {10, 1, 10});  // underside at 2.5
    auto& cc = Controller({0, 0.08f, 0});
    DriverOf(cc).motion = {0, 0.2f, 0};
    tw.Frames(10);
    const Bounds b = cc.bounds();
    EXPECT_NEAR(b.max().y, 2.5f - cc.skinWidth, 0.01f);
    EXPECT_TRUE(cc.collisionFlags() & Above);
    ASSERT_FALSE(RecorderOf(cc).controllerHits.empty());
    const auto& h = RecorderOf(cc).controllerHits.back();
    EXPECT_EQ(h.collider, &ceiling);
    EXPECT_NEAR(h.normal.y, -1.f, 0.01f);
    EXPECT_NEAR(cc.velocity().y, 0.f, 0.05f);
}

TEST(CharacterController, VelocityIsTheAchievedDisplacementOverTheStep) {
    testing_support::TestWorld tw(kStep);
    auto& cc = Controller({0, 5, 0});
    DriverOf(cc).motion = {0.1f, 0, 0};
    tw.Frame();
    EXPECT_NEAR(cc.velocity().x, 5.f, 1e-3f);
    EXPECT_EQ(cc.collisionFlags(), None);
    // Head-on into a wall it barely moves.
    Box("Wall", {0.95f, 5, 0}, {0.2f, 10, 10});  // face 0.25 ahead
    tw.Frames(5);
    EXPECT_NEAR(cc.velocity().x, 0.f, 0.05f);
    EXPECT_EQ(cc.collisionFlags(), Sides);
}

TEST(CharacterController, TransformWritesTakeEffectForTheNextMoveAndCasts) {
    testing_support::TestWorld tw(kStep);
    Ground();
    auto& cc = Controller({0, 0.08f, 0});
    DriverOf(cc).motion = {0, -0.2f, 0};
    tw.Frames(3);
    cc.transform().SetPosition({20, 1, 0});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({20, 5, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider, &cc);
    EXPECT_NEAR(hit.point.y, 3.f, 0.01f);
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, 4.5f));
    tw.Frames(10);
    EXPECT_NEAR(cc.transform().position().x, 20.f, 1e-4f);
    EXPECT_NEAR(cc.transform().position().y, cc.skinWidth, 0.01f);
}

TEST(CharacterController, RecoversFromPenetrationInsteadOfSinking) {
    testing_support::TestWorld tw(kStep);
    Ground();
    Box("Wall", {2.5f, 2, 0}, {1, 4, 10});
    // Half under the ground and 0.3 into the wall.
    auto& cc = Controller({1.8f, -0.4f, 0});
    DriverOf(cc).motion = {0, -0.2f, 0};
    tw.Frames(5);
    const glm::vec3 p = cc.transform().position();
    EXPECT_GE(p.y, 0.f);
    EXPECT_LT(p.y, 0.2f);
    EXPECT_LE(p.x, 1.5f + 1e-3f);
    EXPECT_TRUE(cc.isGrounded());
}

TEST(CharacterController, StepsOntoLowLedgesOnly) {
    for (float ledge : {0.2f, 0.6f}) {
        SCOPED_TRACE(ledge);
        testing_support::TestWorld tw(kStep);
        Ground();
        Box("Ledge", {5, ledge * 0.5f, 0}, {6, ledge, 6});  // from x = 2
        auto& cc = Controller({0, 0.08f, 0});
        DriverOf(cc).motion = {0, -0.2f, 0};
        tw.Frames(2);  // grounded first: only grounded moves step
        DriverOf(cc).motion = {0.1f, -0.2f, 0};
        tw.Frames(50);
        const glm::vec3 p = cc.transform().position();
        if (ledge < cc.stepOffset) {
            EXPECT_GT(p.x, 4.f);
            EXPECT_NEAR(p.y, ledge + cc.skinWidth, 0.02f);
        } else {
            EXPECT_LT(p.x, 2.f);
            EXPECT_NEAR(p.y, cc.skinWidth, 0.02f);
        }
    }
}

TEST(CharacterController, DisabledControllerNeitherMovesNorIsHit) {
    testing_support::TestWorld tw(kStep);
    auto& cc = Controller({0, 0, 0});
    cc.SetEnabled(false);
    LogCapture log;
    EXPECT_EQ(cc.Move({1, 0, 0}), None);
    EXPECT_EQ(cc.transform().position(), glm::vec3(0, 0, 0));
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, -1, 0}));
    EXPECT_EQ(log.Texts(LogLevel::Warning).size(), 1u);
}

TEST(CharacterController, IgnoresItsOwnChildrenAndTriggers) {
    testing_support::TestWorld tw(kStep);
    Ground();
    auto& cc = Controller({0, 0.08f, 0});
    auto& child = tw->CreateObject("Jaw", &cc.transform());
    child.transform().SetLocalPosition({0.8f, 1, 0});
    auto& jaw = child.AddComponent<BoxCollider>();
    (void)jaw;
    Box("Zone", {1.5f, 1, 0}, {1, 2, 4}, glm::quat(1, 0, 0, 0), true);
    DriverOf(cc).motion = {0.1f, -0.1f, 0};
    tw.Frames(20);
    EXPECT_GT(cc.transform().position().x, 1.9f);
}

}  // namespace
