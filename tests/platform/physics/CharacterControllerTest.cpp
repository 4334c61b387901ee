/*
 * Drives a capsule controller through small scenes of boxes and ramps and checks where it ends up,
 * what it reports touching and how fast it says it went. Most tests build a fresh world, place the
 * colliders, set a motion on the controller's driver and run frames; a few call Move directly to
 * see its returned flags. The world has to exist before anything is placed in it. Expected
 * positions follow from the capsule's size: at scale 1 it has radius 0.5 and height 2, its
 * position is at its foot, and it rests one skinWidth away from what it touches.
 */
#include <gtest/gtest.h>

#include "tests/platform/physics/PhysicsTestScene.hpp"
#include "tests/support/TestWorld.hpp"

using namespace platform;
using namespace physics_test;

namespace {

// Motions are displacements per step, so dividing by this gives the speed: 0.1 / 0.02 is 5 m/s.
constexpr float kStep = 0.02f;

TEST(CharacterController, FallsOntoFlatGroundAndStopsWithoutDrift) {
    testing_support::TestWorld tw(kStep);
    auto& ground = Ground();
    auto& cc = Controller({0.25f, 3, -0.5f});
    DriverOf(cc).motion = {0, -0.2f, 0};
    // The fall of 3 at 0.2 a step takes about 15 frames; the rest press the controller against the
    // ground, where drift would build up.
    tw.Frames(40);
    const glm::vec3 p = cc.transform().position();
    EXPECT_NEAR(p.y, cc.skinWidth, 0.01f);
    // Compared exactly: a straight downward motion may not change x or z even by rounding.
    EXPECT_EQ(p.x, 0.25f);
    EXPECT_EQ(p.z, -0.5f);
    EXPECT_TRUE(cc.isGrounded());
    EXPECT_EQ(cc.collisionFlags(), CollisionFlags::Below);
    // The driver still asks for 0.2 down each step, but velocity reports what was achieved.
    EXPECT_NEAR(glm::length(cc.velocity()), 0.f, 0.05f);
    ASSERT_FALSE(RecorderOf(cc).controllerHits.empty());
    EXPECT_EQ(RecorderOf(cc).controllerHits.back().collider, &ground);
}

TEST(CharacterController, StandsOnAWalkableSlopeWithoutSliding) {
    testing_support::TestWorld tw(kStep);
    Ground();
    // The ramp's second number is the x where it starts to rise, so the surface under x = 3 is at
    // 3 * tan(20), about 1.09.
    Ramp(20.f, 0.f);
    auto& cc = Controller({3, 3, 0}, 30.f);
    DriverOf(cc).motion = {0, -0.2f, 0};
    tw.Frames(30);
    // Taken after landing, so that the next 50 frames measure sliding alone and not the fall.
    const glm::vec3 settled = cc.transform().position();
    tw.Frames(50);
    const glm::vec3 p = cc.transform().position();
    EXPECT_TRUE(cc.isGrounded());
    EXPECT_NEAR(p.x, settled.x, 1e-4f);
    EXPECT_NEAR(p.y, settled.y, 1e-3f);
    EXPECT_EQ(p.x, 3.f);  // the vertical pass never moves sideways
}

// The two angles lie on either side of the 30 degree limit given to the controller.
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
            // On the flat 60 steps would cover 6; getting past 4 means at least 2 of them were on
            // the ramp.
            EXPECT_GT(p.x, 4.f);
            // The tolerance leaves room for the round bottom, which touches the slope beside the
            // axis and so holds the foot a little above the surface: 0.5 / cos(20) - 0.5, about
            // 0.03, plus the skin.
            EXPECT_NEAR(p.y, (p.x - 2.f) * std::tan(glm::radians(c.degrees)), 0.35f);
        } else {
            EXPECT_LT(p.x, 2.f);
            EXPECT_LT(p.y, 0.2f);
            // A slope over the limit acts as a wall, so it is reported as a side contact.
            EXPECT_TRUE(HasAny(cc.collisionFlags(), CollisionFlags::Sides));
        }
        EXPECT_NEAR(p.z, 0.f, 1e-3f);
    }
}

TEST(CharacterController, SlidesAlongAWallAtFortyFiveDegrees) {
    testing_support::TestWorld tw(kStep);
    Ground();
    auto& wall = Box("Wall", {2.5f, 2, 0}, {1, 4, 40});  // face at x = 2
    auto& cc = Controller({0, 0.08f, 0});
    // Splits a step of 0.1 evenly between x and z, about 0.071 each.
    const float s = 0.1f / std::sqrt(2.f);
    DriverOf(cc).motion = {s, -0.1f, s};
    tw.Frames(60);
    const glm::vec3 p = cc.transform().position();
    EXPECT_LE(p.x, 2.f - 0.5f);
    EXPECT_GT(p.x, 2.f - 0.5f - cc.skinWidth - 0.02f);
    // The wall takes only the x part; all 60 steps along z must count, about 4.24 in total.
    EXPECT_NEAR(p.z, 60 * s, 0.2f);
    // Pressed against the wall the achieved velocity is only the along-wall part.
    EXPECT_NEAR(cc.velocity().x, 0.f, 0.05f);
    EXPECT_NEAR(cc.velocity().z, s / kStep, 0.05f);
    EXPECT_TRUE(HasAny(cc.collisionFlags(), CollisionFlags::Sides));
    EXPECT_TRUE(HasAny(cc.collisionFlags(), CollisionFlags::Below));
    bool wallHit = false;
    // The recorder also holds the hits on the ground, so only those on the wall are checked, and
    // the flag shows there was at least one.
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
    // The top starts at 2.08 and rises 0.2 a step, so the ceiling stops it within three steps and
    // the others push against it.
    EXPECT_NEAR(b.max().y, 2.5f - cc.skinWidth, 0.01f);
    EXPECT_TRUE(HasAny(cc.collisionFlags(), CollisionFlags::Above));
    ASSERT_FALSE(RecorderOf(cc).controllerHits.empty());
    const auto& h = RecorderOf(cc).controllerHits.back();
    EXPECT_EQ(h.collider, &ceiling);
    // The normal points from the surface towards the controller, so it is down for a ceiling.
    EXPECT_NEAR(h.normal.y, -1.f, 0.01f);
    EXPECT_NEAR(cc.velocity().y, 0.f, 0.05f);
}

TEST(CharacterController, VelocityIsTheAchievedDisplacementOverTheStep) {
    testing_support::TestWorld tw(kStep);
    auto& cc = Controller({0, 5, 0});
    DriverOf(cc).motion = {0.1f, 0, 0};
    tw.Frame();
    EXPECT_NEAR(cc.velocity().x, 5.f, 1e-3f);
    // The scene has no ground and the motion is level, so there is nothing to touch yet.
    EXPECT_EQ(cc.collisionFlags(), CollisionFlags::None);
    // Head-on into a wall it barely moves.
    Box("Wall", {0.95f, 5, 0}, {0.2f, 10, 10});  // face 0.25 ahead
    tw.Frames(5);
    EXPECT_NEAR(cc.velocity().x, 0.f, 0.05f);
    EXPECT_EQ(cc.collisionFlags(), CollisionFlags::Sides);
}

TEST(CharacterController, TransformWritesTakeEffectForTheNextMoveAndCasts) {
    testing_support::TestWorld tw(kStep);
    Ground();
    auto& cc = Controller({0, 0.08f, 0});
    DriverOf(cc).motion = {0, -0.2f, 0};
    tw.Frames(3);
    cc.transform().SetPosition({20, 1, 0});
    RaycastHit hit;
    // No frame has run since the position was written, so the query itself must pick up the new
    // place. The capsule's top is at 1 + 2 = 3.
    ASSERT_TRUE(Physics::Raycast({20, 5, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider, &cc);
    EXPECT_NEAR(hit.point.y, 3.f, 0.01f);
    // The ray ends at y = 0.5, short of the ground, so only a capsule left behind at the old place
    // could be hit.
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
    // The wall's face is at x = 2, so an axis at 1.5 or less means the capsule is fully out of it.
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
        // The expected result is chosen by the controller's own stepOffset, which must lie between
        // the two ledge heights for both branches to run.
        if (ledge < cc.stepOffset) {
            // 50 steps of 0.1 lead to about x = 5, on top of the ledge and well before its far end
            // at 8.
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
    // Starts after the controller is switched off, so the single warning counted below comes from
    // using it while disabled.
    LogCapture log;
    EXPECT_EQ(cc.Move({1, 0, 0}), CollisionFlags::None);
    EXPECT_EQ(cc.transform().position(), glm::vec3(0, 0, 0));
    // Nothing else is in the scene, so a hit could only be the disabled controller.
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, -1, 0}));
    EXPECT_EQ(log.Texts(LogLevel::Warning).size(), 1u);
}

TEST(CharacterController, IgnoresItsOwnChildrenAndTriggers) {
    testing_support::TestWorld tw(kStep);
    Ground();
    auto& cc = Controller({0, 0.08f, 0});
    auto& child = tw->CreateObject("Jaw", &cc.transform());
    // The child sits in the direction of travel and moves along with its parent, so if it counted
    // as an obstacle it would block every step.
    child.transform().SetLocalPosition({0.8f, 1, 0});
    auto& jaw = child.AddComponent<BoxCollider>();
    (void)jaw;
    Box("Zone", {1.5f, 1, 0}, {1, 2, 4}, glm::quat(1, 0, 0, 0), true);
    DriverOf(cc).motion = {0.1f, -0.1f, 0};
    tw.Frames(20);
    // 20 steps of 0.1 make 2, so neither the child nor the trigger, which spans x = 1 to 2, may
    // cost any distance.
    EXPECT_GT(cc.transform().position().x, 1.9f);
}

struct DownhillCase {
    const char* name;
    float degrees;  // of the ramp; the controller's limit is 30
    // The ramp rises towards positive x, so a negative x goes downhill.
    glm::vec3 motion;
    bool followsGround;
};

// A level step of 0.1 on a 20 degree slope leaves the ground about 0.036 lower than the foot. The
// controller has to be brought down by that much within the move, or it would be airborne on each
// step.
TEST(CharacterController, WalksDownWalkableSlopesGroundedEveryStep) {
    const float t20 = std::tan(glm::radians(20.f));
    const DownhillCase cases[] = {
        {"along the slope", 20.f, {-0.1f, -0.1f * t20, 0}, true},
        {"level with a little gravity", 20.f, {-0.1f, -0.004f, 0}, true},
        {"level, no gravity", 20.f, {-0.1f, 0, 0}, true},
        {"slowly", 20.f, {-0.01f, 0, 0}, true},
        // Too steep to walk: it leaves the ground and falls.
        {"steeper than the limit", 40.f, {-0.1f, -0.004f, 0}, false},
    };
    for (const DownhillCase& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TestWorld tw(kStep);
        Ground();
        Ramp(c.degrees, 0.f);
        const float tanA = std::tan(glm::radians(c.degrees));
        // Starts just above the ramp: at 20 degrees the surface at x = 8 is about 2.91 high, so
        // the foot is at about 3.21.
        auto& cc = Controller({8, 8 * tanA + 0.3f, 0}, 30.f);
        DriverOf(cc).motion = {0, -0.2f, 0};
        tw.Frames(10);  // settled on the ramp (it slides down a steep one)
        ASSERT_TRUE(cc.isGrounded());
        const float startX = cc.transform().position().x;
        DriverOf(cc).motion = c.motion;
        int airborne = 0;
        for (int i = 0; i < 25; ++i) {
            tw.Frame();
            // Adds one for each frame that ends off the ground.
            airborne += !cc.isGrounded();
        }
        const glm::vec3 p = cc.transform().position();
        EXPECT_LT(p.x, startX - 25 * (-c.motion.x) + 1e-3f);  // the full way downhill
        if (c.followsGround) {
            EXPECT_EQ(airborne, 0);
            // The slope may not slow the horizontal part: -0.1 a step stays -5 m/s.
            EXPECT_NEAR(cc.velocity().x, c.motion.x / kStep, 1e-3f);
            // Touching it: a skin above the slope at the sphere's contact point.
            EXPECT_LT(p.y - p.x * tanA, 0.5f / std::cos(glm::radians(c.degrees)) - 0.5f + 0.1f);
        } else {
            // Leaves at most 4 of the 25 frames for ground contact before it falls clear.
            EXPECT_GT(airborne, 20);
        }
    }
}

TEST(CharacterController, WalkingOffALedgeFalls) {
    testing_support::TestWorld tw(kStep);
    Ground();
    Box("Ledge", {0, 0.5f, 0}, {4, 1, 4});  // top at 1, edge at x = 2
    auto& cc = Controller({1, 1.08f, 0});
    DriverOf(cc).motion = {0, -0.2f, 0};
    tw.Frames(2);
    DriverOf(cc).motion = {0.1f, -0.004f, 0};
    tw.Frames(25);  // past the edge: nothing walkable within reach, so no pull down
    EXPECT_FALSE(cc.isGrounded());
    // 25 steps of 0.004 lower it by only 0.1, so it is still near 1; had it been pulled down to
    // the ground, it would be near 0.
    EXPECT_GT(cc.transform().position().y, 0.5f);
}

TEST(CharacterController, StopsInACornerWithoutJitter) {
    testing_support::TestWorld tw(kStep);
    Ground();
    Box("WallX", {2.5f, 2, 0}, {1, 4, 40});  // face at x = 2
    Box("WallZ", {0, 2, 2.5f}, {40, 4, 1});  // face at z = 2
    auto& cc = Controller({0, 0.08f, 0});
    DriverOf(cc).motion = {0.1f, -0.1f, 0.1f};
    tw.Frames(40);
    const glm::vec3 settled = cc.transform().position();
    tw.Frames(10);
    const glm::vec3 p = cc.transform().position();
    // Exact equality on purpose: ten more pushes into both walls may not shift it back and forth
    // at all.
    EXPECT_EQ(p, settled);
    EXPECT_LE(p.x, 1.5f);
    EXPECT_LE(p.z, 1.5f);
    EXPECT_GT(p.x, 1.5f - cc.skinWidth - 0.02f);
    EXPECT_GT(p.z, 1.5f - cc.skinWidth - 0.02f);
    // Two walls still give the one Sides flag.
    EXPECT_EQ(cc.collisionFlags(), CollisionFlags::Sides | CollisionFlags::Below);
    EXPECT_NEAR(glm::length(cc.velocity()), 0.f, 1e-4f);
}

TEST(CharacterController, StandsOnABoxEdgeWhileTheContactIsWalkable) {
    // The contact angle comes from the overhang over the radius: asin(0.3 / 0.5) is about 37
    // degrees and asin(0.45 / 0.5) about 64.
    for (float x : {1.3f, 1.45f}) {  // capsule axis 0.3 / 0.45 past the edge at x = 1
        SCOPED_TRACE(x);
        testing_support::TestWorld tw(kStep);
        Ground();
        Box("Block", {0, 0.5f, 0}, {2, 1, 2});  // top at 1
        auto& cc = Controller({x, 1.3f, 0});
        DriverOf(cc).motion = {0, -0.2f, 0};
        tw.Frames(30);
        const glm::vec3 p = cc.transform().position();
        EXPECT_TRUE(cc.isGrounded());
        if (x < 1.4f) {  // contact normal 37 degrees off vertical: held on the edge
            EXPECT_EQ(p.x, x);
            // Resting on the edge, the bottom sphere's centre is sqrt(0.25 - 0.09) = 0.4 above it,
            // which puts the foot at 1 + 0.4 - 0.5 = 0.9, a little under the block's top.
            EXPECT_GT(p.y, 0.9f);
        } else {  // 64 degrees: slides off and lands below
            EXPECT_GT(p.x, 1.5f);
            EXPECT_NEAR(p.y, cc.skinWidth, 0.01f);
        }
    }
}

TEST(CharacterController, AHugeMoveStopsAtAThinWall) {
    testing_support::TestWorld tw(kStep);
    Ground();
    Box("Sheet", {10, 2, 0}, {0.02f, 4, 4});   // 2 cm thick, face at x = 9.99
    Box("Shelf", {-5, 10, 0}, {4, 0.02f, 4});  // top at 10.01
    auto& cc = Controller({0, 0.08f, 0});
    tw.Frame();
    // The end point, x = 50, is far beyond the sheet, so testing for overlap only there would miss
    // it; the whole path has to count.
    EXPECT_EQ(cc.Move({50, 0, 0}), CollisionFlags::Sides);
    EXPECT_NEAR(cc.transform().position().x, 9.99f - 0.5f - cc.skinWidth, 0.01f);
    cc.transform().SetPosition({-5, 30, 0});
    // Unhindered, the drop would end at y = -20, below both shelf and ground; the shelf comes
    // first and must stop it.
    EXPECT_EQ(cc.Move({0, -50, 0}), CollisionFlags::Below);
    EXPECT_NEAR(cc.transform().position().y, 10.01f + cc.skinWidth, 0.01f);
}

TEST(CharacterController, SeveralMovesPerStepAndZeroMotion) {
    testing_support::TestWorld tw(kStep);
    Ground();
    auto& cc = Controller({0, 0.08f, 0});
    tw.Frame();
    const glm::vec3 start = cc.transform().position();
    cc.Move({0.05f, -0.1f, 0});
    cc.Move({0.03f, -0.1f, 0});
    // Both moves count in full within one step: 0.05 + 0.03 = 0.08.
    EXPECT_NEAR(cc.transform().position().x - start.x, 0.08f, 1e-5f);
    EXPECT_NEAR(cc.transform().position().y, start.y, 1e-4f);
    // The velocity is the last move's own.
    EXPECT_NEAR(cc.velocity().x, 0.03f / kStep, 1e-3f);
    EXPECT_TRUE(cc.isGrounded());
    const glm::vec3 before = cc.transform().position();
    // An empty move reports no contact even while standing on the ground, and it resets the
    // velocity of 1.5 left by the move before.
    EXPECT_EQ(cc.Move({0, 0, 0}), CollisionFlags::None);
    EXPECT_EQ(cc.transform().position(), before);
    EXPECT_EQ(cc.velocity(), glm::vec3(0.f));
}

TEST(CharacterController, AScaledObjectScalesTheCapsule) {
    testing_support::TestWorld tw(kStep);
    Ground();
    Box("Wall", {3.5f, 2, 0}, {1, 4, 40});  // face at x = 3
    auto& cc = Controller({0, 3, 0});
    // The centre scales with the size, so the foot stays at the object's position and the capsule
    // grows upwards.
    cc.transform().SetLocalScale(glm::vec3(2.f));  // radius 1, height 4, centre 2 up
    DriverOf(cc).motion = {0.1f, -0.2f, 0};
    tw.Frames(50);
    const glm::vec3 p = cc.transform().position();
    EXPECT_NEAR(p.y, cc.skinWidth, 0.01f);
    EXPECT_NEAR(p.x, 3.f - 1.f - cc.skinWidth, 0.01f);
    const Bounds b = cc.bounds();
    EXPECT_NEAR(b.max().y - b.min().y, 4.f, 1e-4f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({p.x, 10, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider, &cc);
    EXPECT_NEAR(hit.point.y, p.y + 4.f, 0.01f);
}

TEST(CharacterController, AMoveStartingSlightlyInsideTheGroundComesOutAndMovesFully) {
    for (float depth : {0.001f, 0.03f}) {
        SCOPED_TRACE(depth);
        testing_support::TestWorld tw(kStep);
        Ground();
        auto& cc = Controller({0, -depth, 0});
        DriverOf(cc).motion = {0.1f, -0.1f, 0};
        tw.Frame();
        const glm::vec3 p = cc.transform().position();
        // Coming out of the ground must not use up any of the move: the full 0.1 is covered in the
        // same frame.
        EXPECT_NEAR(p.x, 0.1f, 1e-4f);
        EXPECT_NEAR(p.y, cc.skinWidth, 0.01f);
        EXPECT_TRUE(cc.isGrounded());
    }
}

}  // namespace

TEST(CharacterController, ReportsEachSurfaceItIsPushedOutOf) {
    testing_support::TestWorld tw(kStep);
    auto& ground = Ground();
    auto& wall = Box("Wall", {2.5f, 2, 0}, {1, 4, 10});  // face at x = 2
    // 0.2 into the ground and 0.1 into the wall; the move itself goes away from both.
    auto& cc = Controller({1.6f, -0.2f, 0});
    auto& rec = RecorderOf(cc);
    // Drops anything recorded during setup, so the count of two covers this one move.
    rec.Clear();
    DriverOf(cc).motion = {-0.1f, 0.05f, 0};
    tw.Frame();
    ASSERT_EQ(rec.controllerHits.size(), 2u);
    EXPECT_FALSE(rec.hitOutsideMove);
    for (const ControllerColliderHit& h : rec.controllerHits) {
        EXPECT_EQ(h.controller, &cc);
        EXPECT_EQ(h.moveLength, 0.f);  // met at the start of the move
        // The direction is that of the requested motion at unit length, not that of the push out
        // of the surface.
        EXPECT_NEAR(glm::distance(h.moveDirection, glm::normalize(glm::vec3(-0.1f, 0.05f, 0))), 0.f,
                    1e-5f);
        if (h.collider == &ground) {
            EXPECT_NEAR(h.normal.y, 1.f, 1e-3f);
            EXPECT_NEAR(h.point.y, 0.f, 1e-3f);
        } else {
            EXPECT_EQ(h.collider, &wall);
            EXPECT_NEAR(h.normal.x, -1.f, 1e-3f);
            EXPECT_NEAR(h.point.x, 2.f, 1e-3f);
            EXPECT_GT(h.point.y, 0.f);
        }
    }
    // The loop would also accept two hits on the same collider; this makes sure there is one for
    // each.
    EXPECT_NE(rec.controllerHits[0].collider, rec.controllerHits[1].collider);
    // Clear of both now: the next move reports nothing.
    rec.Clear();
    tw.Frame();
    EXPECT_TRUE(rec.controllerHits.empty());
}
