/*
 * Checks what ray and line casts report against small scenes of known geometry, and with them the
 * bounds of colliders and the handling of bad or changed shape data. Each test makes its TestWorld
 * before any collider, because the scene builders put objects into the current world; tables of
 * cases therefore hold functions that build a shape, not the shape itself. No test here steps the
 * world, so a query has to notice moved transforms, changed layers and disabled objects by itself.
 * Expected distances follow from the positions and sizes given in each scene.
 */
#include <gtest/gtest.h>

#include "tests/platform/physics/PhysicsTestScene.hpp"
#include "tests/support/TestWorld.hpp"

using namespace platform;
using namespace physics_test;

namespace {

struct ShapeCase {
    const char* name;
    std::function<Collider&()> make;
    float expectedDistance;  // from (0.3, 5, 0.2) straight down
};

// One ray, straight down from y = 5, is cast at each shape in a world of its own. It is off centre
// at (0.3, 0.2), so a result that holds only on an axis of the box, mesh or terrain would show.
TEST(Raycast, HitsEveryShapeFromAbove) {
    const std::vector<ShapeCase> cases = {
        {"box",
         []() -> Collider& {
             return Box("b", {0, 0, 0}, {2, 2, 2});
         },
         4.f},
        {"scaled box",
         []() -> Collider& {
             auto& b = Box("b", {0, 0, 0}, {1, 1, 1});
             // The scale stretches the half height from 0.5 to 1.5, so the top is 3.5 below the
             // start.
             b.transform().SetLocalScale({1, 3, 1});
             return b;
         },
         3.5f},
        {"sphere",
         []() -> Collider& {
             // Centred under the ray, so that it meets the very top at y = 1.
             return Spawn<SphereCollider>("s", {0.3f, 0, 0.2f},
                                          [](SphereCollider& s) { s.radius = 1; });
         },
         4.f},
        {"capsule",
         []() -> Collider& {
             return Spawn<CapsuleCollider>("c", {0.3f, 0, 0.2f}, [](CapsuleCollider& c) {
                 c.radius = 0.5f;
                 // The height includes the round ends: the top is at 1.5, not at 1.5 plus the
                 // radius.
                 c.height = 3;
             });
         },
         3.5f},
        {"mesh",
         []() -> Collider& {
             return Spawn<MeshCollider>("m", {0, 0.5f, 0}, [](MeshCollider& m) {
                 m.vertices = {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}};
                 // This order of corners winds both triangles so that their normals point up,
                 // towards the ray.
                 m.indices = {0, 2, 1, 0, 3, 2};
             });
         },
         4.5f},
        {"terrain",
         []() -> Collider& {
             return Spawn<TerrainCollider>("t", {-4, 0, -4}, [](TerrainCollider& t) {
                 t.resolutionX = t.resolutionZ = 3;
                 t.cellSizeX = t.cellSizeZ = 4;
                 // The middle one of the nine samples is the peak, and the offset of -4 with cells
                 // of 4 m puts it at x = 0, z = 0. The surface under the ray is then at 1 + 0.5 *
                 // (1 - 0.5 / 4) = 1.4375, for a distance of 3.5625.
                 t.heights = {1, 1, 1, 1, 1.5f, 1, 1, 1, 1};
             });
         },
         // Bilinear over the cell between the corner (x=0, z=0, h=1.5) and its neighbours.
         5.f - (1.f + 0.5f * (1.f - (0.3f + 0.2f) / 4.f))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TestWorld tw(0.02f);
        Collider& target = c.make();
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({0.3f, 5, 0.2f}, {0, -1, 0}, hit, 100.f));
        EXPECT_EQ(hit.collider, &target);
        EXPECT_NEAR(hit.distance, c.expectedDistance, 0.01f);
        EXPECT_NEAR(hit.point.y, 5.f - c.expectedDistance, 0.01f);
        // Not exactly 1 because the terrain slopes: 0.5 m over 4 m in both x and z gives about
        // 0.985.
        EXPECT_GT(hit.normal.y, 0.95f);
        EXPECT_EQ(hit.transform(), &target.transform());
        // The same segment as a line cast, and one that stops short.
        EXPECT_TRUE(Physics::Linecast({0.3f, 5, 0.2f}, {0.3f, -5, 0.2f}));
        // This line ends 0.05 above the surface.
        EXPECT_FALSE(
            Physics::Linecast({0.3f, 5, 0.2f}, {0.3f, 5.f - c.expectedDistance + 0.05f, 0.2f}));
    }
}

TEST(Raycast, LayerMasksAreReadAtQueryTime) {
    testing_support::TestWorld tw(0.02f);
    auto& box = Box("b", {0, 0, 0}, {2, 2, 2});
    // The layer changes after the collider was made, and again below, so a mask test based on the
    // layer at creation would fail.
    box.gameObject().SetLayer(5);
    const glm::vec3 from{0, 5, 0}, down{0, -1, 0};
    EXPECT_TRUE(Physics::Raycast(from, down, 10.f, 1 << 5));
    EXPECT_FALSE(Physics::Raycast(from, down, 10.f, ~(1 << 5)));
    EXPECT_TRUE(Physics::Raycast(from, down));  // default mask has layer 5
    box.gameObject().SetLayer(kIgnoreRaycastLayer);
    EXPECT_FALSE(Physics::Raycast(from, down));
    // The ignored layer is left out by the default mask only; a mask that names it still finds the
    // box. The length is spelled out because the mask comes after it.
    EXPECT_TRUE(Physics::Raycast(from, down, Physics::kInfinity, kAllLayers));
}

TEST(Raycast, IgnoresTriggersAndDisabledColliders) {
    testing_support::TestWorld tw(0.02f);
    auto& ground = Ground();
    auto& trigger = Box("zone", {0, 1, 0}, {4, 2, 4}, glm::quat(1, 0, 0, 0), true);
    auto& lid = Box("lid", {0, 3, 0}, {4, 0.2f, 4});
    RaycastHit hit;
    // With all layers in the mask, a collider that is passed over is passed over for its own state
    // and not for its layer.
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit, 10.f, kAllLayers));
    EXPECT_EQ(hit.collider, &lid);
    lid.SetEnabled(false);
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit, 10.f, kAllLayers));
    EXPECT_EQ(hit.collider, &ground);
    // The ground is 5 below the start. The trigger's top at y = 2 would have given 3.
    EXPECT_NEAR(hit.distance, 5.f, 0.01f);
    // Enabled again first, so that the next miss is due to the inactive object alone.
    lid.SetEnabled(true);
    lid.gameObject().SetActive(false);
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit, 10.f, kAllLayers));
    EXPECT_EQ(hit.collider, &ground);
    (void)trigger;
}

TEST(Raycast, NeverReportsTheColliderHoldingItsStart) {
    testing_support::TestWorld tw(0.02f);
    auto& ground = Ground();
    // The ground probe: from 0.1 above the bottom of the dinosaur's own capsule, downwards.
    auto& dino = Controller({0, 0.08f, 0});
    const Bounds b = dino.bounds();
    // The capsule's bottom is at 0.08, so the start is at 0.18, inside the capsule and on its
    // axis. The ground at y = 0 is then 0.18 away.
    const glm::vec3 feet(b.center.x, b.center.y - b.extents.y + 0.1f, b.center.z);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(feet, {0, -1, 0}, hit, 1.f));
    EXPECT_EQ(hit.collider, &ground);
    EXPECT_NEAR(hit.distance, 0.18f, 0.01f);
    // A capsule collider and a box behave the same.
    auto& capsule =
        Spawn<CapsuleCollider>("c", {5, 1.5f, 0}, [](CapsuleCollider& c) { c.height = 2; });
    // The capsule spans y = 0.5 to 2.5, which puts this start just inside its lower end.
    ASSERT_TRUE(Physics::Raycast({5, 0.6f, 0}, {0, -1, 0}, hit, 2.f));
    EXPECT_EQ(hit.collider, &ground);
    auto& crate = Box("crate", {-5, 1, 0}, {1, 1, 1});
    // Starts at the centre of the crate and ends below the ground's top, so the ground is the one
    // surface left to report.
    EXPECT_TRUE(Physics::Linecast({-5, 1, 0}, {-5, -1, 0}, hit));
    EXPECT_EQ(hit.collider, &ground);
    // From outside, the same colliders are hit.
    ASSERT_TRUE(Physics::Raycast({5, 4, 0}, {0, -1, 0}, hit, 5.f));
    EXPECT_EQ(hit.collider, &capsule);
    ASSERT_TRUE(Physics::Raycast({-5, 4, 0}, {0, -1, 0}, hit, 5.f));
    EXPECT_EQ(hit.collider, &crate);
}

TEST(Raycast, AMissLeavesTheHitRecordUntouched) {
    testing_support::TestWorld tw(0.02f);
    auto& box = Box("b", {0, 0, 0}, {2, 2, 2});
    RaycastHit hit;
    // Values that no cast in this scene would produce, so that any write to the record shows.
    hit.point = {1, 2, 3};
    hit.normal = {0, 0, 1};
    hit.distance = 42.f;
    hit.collider = &box;
    auto same = [&] {
        return hit.point == glm::vec3(1, 2, 3) && hit.normal == glm::vec3(0, 0, 1) &&
               hit.distance == 42.f && hit.collider == &box;
    };
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, 1, 0}, hit));         // away from it
    // The box's top is 4 below the start.
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit, 3.f));   // too short
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, 0, 0}, hit));         // no direction
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit, -1.f));  // no length
    EXPECT_FALSE(Physics::Linecast({0, 5, 0}, {0, 5, 0}, hit));        // empty segment
    EXPECT_FALSE(Physics::Linecast({0, 5, 0}, {0, 1.5f, 0}, hit));     // ends short
    // One check covers all six misses, since nothing in between restores the record.
    EXPECT_TRUE(same());
    // Direction needs no normalising.
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -7, 0}, hit, 10.f));
    // The distance is in world units, not in multiples of the direction given: 4, and not 4 / 7.
    EXPECT_NEAR(hit.distance, 4.f, 0.01f);
}

// A cast from just off a surface (a contact point, feet resting on a crate) still hits it, and
// before anything further away.
TEST(Raycast, HitsASurfaceRightInFrontOfItsStart) {
    testing_support::TestWorld tw(0.02f);
    // Its top lies 3 m below the tops of the targets. A cast that wrongly skips its target lands
    // here, and the collider check catches it.
    Box("floor", {0, -3, 0}, {40, 1, 40});
    // Each with its top at y = 0.5.
    const std::vector<std::pair<Collider*, float>> targets = {
        {&Box("box", {0, 0, 0}, {1, 1, 1}), 0.f},
        {&Spawn<SphereCollider>("sphere", {5, 0, 0}), 5.f},
        {&Spawn<MeshCollider>("mesh", {10, 0.5f, 0},
                              [](MeshCollider& m) {
                                  m.vertices = {{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}};
                                  m.indices = {0, 2, 1, 0, 3, 2};
                              }),
         10.f},
    };
    for (const auto& [target, x] : targets) {
        for (float gap : {0.001f, 0.005f, 0.015f}) {
            SCOPED_TRACE(testing::Message() << target->gameObject().name() << " gap " << gap);
            RaycastHit hit;
            ASSERT_TRUE(Physics::Raycast({x, 0.5f + gap, 0}, {0, -1, 0}, hit, 10.f));
            EXPECT_EQ(hit.collider, target);
            // The tolerance is a fifth of the smallest gap, so a distance rounded down to 0 fails.
            EXPECT_NEAR(hit.distance, gap, 2e-4f);
            EXPECT_NEAR(hit.point.y, 0.5f, 2e-4f);
            // The same start with the ray turned away: being close to a surface is not enough for
            // a hit.
            EXPECT_FALSE(Physics::Raycast({x, 0.5f + gap, 0}, {0, 1, 0}, 10.f));
        }
        // Starting on it and leaving finds nothing.
        EXPECT_FALSE(Physics::Raycast({x, 0.5f, 0}, {0, 1, 0}, 10.f));
    }
}

// A ray lying in the ground surface it starts on (a probe at the feet of something standing on
// it) passes the ground and finds what is ahead.
TEST(Raycast, ARayAlongTheSurfaceItStartsOnFindsWhatIsAhead) {
    const std::vector<std::pair<const char*, std::function<void()>>> grounds = {
        {"box", [] { Ground(); }},
        {"mesh",
         [] {
             Spawn<MeshCollider>("m", {0, 0, 0}, [](MeshCollider& m) {
                 m.vertices = {{-20, 0, -20}, {20, 0, -20}, {20, 0, 20}, {-20, 0, 20}};
                 m.indices = {0, 2, 1, 0, 3, 2};
             });
         }},
        {"terrain",
         [] {
             Spawn<TerrainCollider>("t", {-20, 0, -20}, [](TerrainCollider& t) {
                 // Three samples 20 m apart from a corner at -20 span -20 to 20, the same area as
                 // the mesh; the nine heights below are one for each sample.
                 t.resolutionX = t.resolutionZ = 3;
                 t.cellSizeX = t.cellSizeZ = 20;
                 t.heights.assign(9, 0.f);
             });
         }},
    };
    for (const auto& [name, make] : grounds) {
        SCOPED_TRACE(name);
        testing_support::TestWorld tw(0.02f);
        make();
        auto& wall = Box("wall", {5.5f, 1, 0.3f}, {1, 4, 4});  // face at x = 5, below ground too
        RaycastHit hit;
        // On the mesh this start lies on the diagonal x = z, the edge its two triangles share, so
        // neither of them may stop the ray. The wall's face is 5 - 0.3 = 4.7 ahead.
        ASSERT_TRUE(Physics::Raycast({0.3f, 0, 0.3f}, {1, 0, 0}, hit, 10.f));
        EXPECT_EQ(hit.collider, &wall);
        EXPECT_NEAR(hit.distance, 4.7f, 1e-3f);
        EXPECT_NEAR(hit.normal.x, -1.f, 1e-4f);
        // No wall lies this way, so a hit could only be the ground itself.
        EXPECT_FALSE(Physics::Raycast({0.3f, 0, 0.3f}, {-1, 0, 0}, 10.f));
    }
}

TEST(Raycast, SeesTransformWritesWithoutAStep) {
    testing_support::TestWorld tw(0.02f);
    auto& box = Box("b", {0, 0, 0}, {1, 1, 1});
    EXPECT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}));
    box.transform().SetPosition({10, 0, 0});
    // The old place must be empty as well: a stale pose would still be hit here.
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, -1, 0}));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({10, 5, 0}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.distance, 4.5f, 0.01f);
    // A moved parent carries its child collider along.
    auto& parent = tw->CreateObject("parent");
    box.transform().SetParent(&parent.transform());
    // Only the parent is written. The box keeps its offset of 10 along x, so its centre comes to
    // (10, 10, 0) and its top to 10.5.
    parent.transform().SetPosition({0, 10, 0});
    ASSERT_TRUE(Physics::Raycast({10, 20, 0}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.point.y, 10.5f, 0.01f);
}

TEST(Bounds, FollowTheShapeAndTransform) {
    testing_support::TestWorld tw(0.02f);
    auto& dino = Controller({0, 3, 0});
    Bounds b = dino.bounds();
    // The object's position is at the feet, so a height of 2 spans y = 3 to 5.
    EXPECT_NEAR(b.min().y, 3.f, 1e-4f);
    EXPECT_NEAR(b.max().y, 5.f, 1e-4f);
    EXPECT_NEAR(b.extents.x, 0.5f, 1e-4f);
    auto& box =
        Box("b", {1, 0, 0}, {2, 1, 1}, glm::angleAxis(glm::radians(90.f), glm::vec3(0, 1, 0)));
    b = box.bounds();
    // A quarter turn about y swaps the x and z sizes: the half lengths 1 and 0.5 along the box's
    // own axes become 0.5 and 1 in the world.
    EXPECT_NEAR(b.extents.x, 0.5f, 1e-4f);
    EXPECT_NEAR(b.extents.z, 1.f, 1e-4f);
    EXPECT_NEAR(b.center.x, 1.f, 1e-4f);
}

// A collider with unusable data must cost one error and nothing more: it is not counted, queries
// do not see it, and it can join later once its data is mended.
TEST(Colliders, BadShapeDataLogsAndStaysOut) {
    testing_support::TestWorld tw(0.02f);
    LogCapture log;
    Spawn<TerrainCollider>("t", {0, 0, 0}, [](TerrainCollider& t) {
        t.resolutionX = 3;
        t.resolutionZ = 3;
        // A 3 by 3 grid needs nine heights.
        t.heights = {1, 2};
    });
    Spawn<MeshCollider>("m", {0, 0, 0}, [](MeshCollider& m) {
        m.vertices.assign(1, glm::vec3(0.f));
        // Indices 1 and 2 point past the single vertex.
        m.indices = {0, 1, 2};
    });
    EXPECT_EQ(log.Texts(LogLevel::Error).size(), 2u);
    EXPECT_EQ(tw->Module<PhysicsWorld>().colliderCount(), 0u);
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, -1, 0}));
    // Mended data takes part after a refresh.
    auto& terrain = *tw->FindObjectOfType<TerrainCollider>();
    terrain.heights.assign(9, 1.f);
    // The collider was kept out when it was made, so it has to be built again from the new heights
    // before a query can find it.
    terrain.Refresh();
    EXPECT_TRUE(Physics::Raycast({1, 5, 1}, {0, -1, 0}));
}

TEST(Colliders, RefreshAppliesChangedFields) {
    testing_support::TestWorld tw(0.02f);
    auto& box = Box("b", {0, 0, 0}, {1, 1, 1});
    RaycastHit hit;
    box.size = {1, 4, 1};
    box.Refresh();
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit));
    // The new half height of 2 puts the top 3 below the start; the old size would give 4.5.
    EXPECT_NEAR(hit.distance, 3.f, 0.01f);
}

}  // namespace

namespace {

// Game code tests normal components against zero, so flat faces must give exact axes.
TEST(Raycast, FlatFacesAndRoundShapesGiveExactNormals) {
    testing_support::TestWorld tw(0.02f);
    Box("wall", {0, 1, 5}, {10, 2, 1});
    auto& tilted = Box("tilted", {20, 0, 0}, {4, 1, 4});
    tilted.transform().SetRotation(AboutZ(20.f));
    Spawn<SphereCollider>("ball", {-20, 0, 0}, [](SphereCollider& s) { s.radius = 1; });

    RaycastHit hit;
    // Slanted and off centre on purpose: the normal must come from the face that was hit, with no
    // trace of the ray's direction. The comparison is exact, with no tolerance.
    ASSERT_TRUE(Physics::Raycast({0.37f, 1.21f, 0}, {0.1f, 0.05f, 1}, hit));
    EXPECT_EQ(hit.normal, glm::vec3(0, 0, -1));

    ASSERT_TRUE(Physics::Raycast({20.3f, 5, 0.4f}, {0, -1, 0}, hit));
    // About (-0.342, 0.940, 0). A turn about z leaves the z component alone, so that one is
    // compared exactly and the others within rounding.
    const glm::vec3 up = AboutZ(20.f) * glm::vec3(0, 1, 0);
    EXPECT_NEAR(hit.normal.x, up.x, 1e-6f);
    EXPECT_NEAR(hit.normal.y, up.y, 1e-6f);
    EXPECT_EQ(hit.normal.z, 0.f);

    ASSERT_TRUE(Physics::Raycast({-20, 5, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.normal, glm::vec3(0, 1, 0));
}

}  // namespace

namespace {

// A ray that only touches a round surface, as one along the ground from the very bottom of a
// dinosaur's capsule does, passes it and finds what is ahead. (Rounding puts the feet of some of
// these capsules just outside them, so it is not the start rule that skips them.)
TEST(Raycast, ARayGrazingARoundSurfaceFindsWhatIsAhead) {
    testing_support::TestWorld tw(0.02f);
    auto& wall = Box("wall", {0, 3, 5.5f}, {10, 8, 1});  // face at z = 5
    auto& ball = Spawn<SphereCollider>("ball", {-3, 2, 0}, [](SphereCollider& s) { s.radius = 1; });
    RaycastHit hit;
    for (float r : {0.3f, 0.5f, 0.7f}) {
        for (float h : {2.f, 2.6f, 3.1f}) {
            SCOPED_TRACE(testing::Message() << "radius " << r << " height " << h);
            auto& dino = Spawn<CharacterController>("Dino", {0, 3, 0}, [&](CharacterController& c) {
                c.radius = r;
                c.height = h;
                // Puts the bottom of the capsule at the object's position, whatever the height, so
                // `feet` below is its lowest point.
                c.center = glm::vec3(0, h / 2, 0);
            });
            const glm::vec3 feet = dino.transform().position();
            for (const glm::vec3& dir :
                 {glm::vec3(0, 0, 1), glm::normalize(glm::vec3(0.3f, 0, 1))}) {
                ASSERT_TRUE(Physics::Raycast(feet, dir, hit, 10.f));
                EXPECT_EQ(hit.collider, &wall);
                // The wall is 5 away along z, and a slanted ray goes further to reach it: for
                // (0.3, 0, 1) about 5.22.
                EXPECT_NEAR(hit.distance, 5.f / dir.z, 1e-4f);
            }
            // Nothing stands behind, so a hit here would be the capsule that the ray only touches.
            EXPECT_FALSE(Physics::Raycast(feet, {0, 0, -1}, 10.f));
            // The next capsule stands on the same spot; this one must be out of the way so that
            // each size is tested alone.
            dino.gameObject().SetActive(false);
        }
    }
    // Over the top of the ball, touching it: the wall; a hair lower: the ball.
    ASSERT_TRUE(Physics::Raycast({-3, 3, -5}, {0, 0, 1}, hit, 20.f));
    EXPECT_EQ(hit.collider, &wall);
    ASSERT_TRUE(Physics::Raycast({-3, 2.99f, -5}, {0, 0, 1}, hit, 20.f));
    EXPECT_EQ(hit.collider, &ball);
    // At 0.99 above the ball's centre the ray enters sqrt(1 - 0.9801) = 0.141 before the middle,
    // so about 4.859 from its start.
    EXPECT_NEAR(hit.distance, 5.f - std::sqrt(1.f - 0.99f * 0.99f), 1e-4f);
}

}  // namespace
