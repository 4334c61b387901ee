#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/platform/physics/PhysicsTestScene.hpp"
#include "tests/support/TestWorld.hpp"

using namespace platform;
using namespace physics_test;

namespace {

// Returns the collider, so tests reach the body through attachedRigidbody() and the log through
// RecorderOf(). Rotation is frozen to keep the box upright, which lets a test derive its rest
// height from half its size.
BoxCollider& Crate(glm::vec3 at, bool gravity = true) {
    return Spawn<BoxCollider>("Crate", at, [&](BoxCollider& b) {
        auto& rb = b.gameObject().AddComponent<Rigidbody>();
        rb.useGravity = gravity;
        rb.freezeRotation = true;
        b.gameObject().AddComponent<Recorder>();
    });
}

TEST(Rigidbody, FallsUnderGravityOnlyWhenAsked) {
    testing_support::TestWorld tw(0.02f);
    auto& falling = Crate({0, 100, 0});
    auto& floating = Crate({5, 100, 0}, false);
    // 50 frames of 0.02 s make one second, so the speed should be 9.81 and the drop 0.5 * 9.81 =
    // 4.905. The position tolerance leaves room for integrating in discrete steps: adding gravity
    // before moving, for example, gives about 5.0.
    tw.Frames(50);
    auto* rb = falling.attachedRigidbody();
    ASSERT_NE(rb, nullptr);
    EXPECT_NEAR(rb->velocity().y, -9.81f, 0.2f);
    EXPECT_NEAR(falling.transform().position().y, 100.f - 0.5f * 9.81f, 0.3f);
    // Compared exactly: without gravity or velocity the body must not drift at all.
    EXPECT_EQ(floating.transform().position().y, 100.f);
    // Its own velocity carries it; switching gravity on later makes it fall.
    floating.attachedRigidbody()->SetVelocity({2, 0, 0});
    tw.Frames(50);
    // One second at 2 units/s from x = 5 ends at 7.
    EXPECT_NEAR(floating.transform().position().x, 7.f, 0.05f);
    EXPECT_NEAR(floating.attachedRigidbody()->velocity().x, 2.f, 1e-3f);
    floating.attachedRigidbody()->useGravity = false;
    Physics::SetGravity({0, -20, 0});
    falling.attachedRigidbody()->SetVelocity({0, 0, 0});
    // 10 frames are 0.2 s, so from rest the new gravity gives -20 * 0.2 = -4.
    tw.Frames(10);
    EXPECT_NEAR(falling.attachedRigidbody()->velocity().y, -20.f * 0.2f, 0.1f);
}

TEST(Rigidbody, RestingOnGroundReportsCollisionStayWithContacts) {
    testing_support::TestWorld tw(0.02f);
    auto& ground = Ground();
    auto& crate = Crate({0, 2, 0});
    // The crate falls 1.5 units before its underside meets the ground, about 0.55 s or 28 steps.
    // Some 70 steps of contact remain, well above the 30 stays required below.
    tw.Frames(100);
    auto& rec = RecorderOf(crate);
    EXPECT_EQ(rec.Count("CollisionEnter"), 1);
    EXPECT_EQ(rec.Count("CollisionExit"), 0);
    ASSERT_GT(rec.Count("CollisionStay"), 30);
    // Every step while touching, with the other collider and contact points on the ground.
    const uint64_t lastFrame = rec.entries.back().step;
    // The newest entry must belong to the current frame, which shows that stays are still
    // arriving.
    EXPECT_EQ(lastFrame, tw->frameCount());
    const Collision& c = rec.collisions.back();
    EXPECT_EQ(c.collider, &ground);
    EXPECT_EQ(c.gameObject, &ground.gameObject());
    ASSERT_GE(c.contactCount(), 1);
    for (const auto& p : c.contacts) {
        // Normals point from the other collider towards the one being told, so the crate sees +1
        // here and the ground sees -1 further down.
        EXPECT_NEAR(p.normal.y, 1.f, 0.01f);
        EXPECT_NEAR(p.point.y, 0.f, 0.02f);
        EXPECT_EQ(p.thisCollider, &crate);
        EXPECT_EQ(p.otherCollider, &ground);
    }
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.02f);
    // The ground side hears about it too.
    auto& groundRec = ground.gameObject().AddComponent<Recorder>();
    // This recorder joins while the contact already exists, so its first frame brings a stay.
    tw.Frame();
    EXPECT_EQ(groundRec.Count("CollisionStay"), 1);
    ASSERT_FALSE(groundRec.collisions.empty());
    EXPECT_NEAR(groundRec.collisions.back().contacts.at(0).normal.y, -1.f, 0.01f);
    // Lifted off: one exit.
    crate.attachedRigidbody()->MovePosition({0, 10, 0});
    // With gravity off and the speed cleared, the crate hovers at its new height and cannot land
    // again and add events.
    crate.attachedRigidbody()->useGravity = false;
    crate.attachedRigidbody()->SetVelocity({0, 0, 0});
    tw.Frames(3);
    EXPECT_EQ(rec.Count("CollisionExit"), 1);
}

TEST(Rigidbody, KinematicBodiesOnlyMoveWhenMoved) {
    testing_support::TestWorld tw(0.02f);
    auto& crate = Crate({0, 5, 0});
    auto* rb = crate.attachedRigidbody();
    rb->isKinematic = true;
    tw.Frames(10);
    EXPECT_EQ(crate.transform().position(), glm::vec3(0, 5, 0));
    rb->MovePosition({1, 5, 0});
    EXPECT_EQ(crate.transform().position(), glm::vec3(0, 5, 0));  // at the next step
    tw.Frame();
    EXPECT_NEAR(crate.transform().position().x, 1.f, 1e-5f);
    // A kinematic body's velocity follows from its move: 1 unit in 0.02 s is 50 units/s.
    EXPECT_NEAR(rb->velocity().x, 1.f / 0.02f, 0.5f);
    // Back to dynamic: it falls.
    rb->isKinematic = false;
    tw.Frames(10);
    EXPECT_LT(crate.transform().position().y, 5.f);
}

// The game's terminal fall speed: 1.8 units per step.
constexpr float kFallSpeed = 90.f;

// The target is a callback because it has to be built inside the world of the current case, which
// does not exist yet when the table is filled.
struct FastTarget {
    const char* name;
    std::function<void()> build;  // something whose top lies at y = 0 around the origin
};

// At 1.8 units per step a body can jump across the whole 1-unit box between two steps, so checking
// only the end positions would miss it.
TEST(Rigidbody, AFastBodyStopsOnThinTargetsFromEveryStartHeight) {
    const std::vector<FastTarget> targets = {
        {"1-unit box",
         [] {
             // Centred at -0.5 with height 1, so the top face lies at y = 0.
             Box("Box", {0, -0.5f, 0}, {1, 1, 1});
         }},
        {"height field",
         [] {
             Spawn<TerrainCollider>("Field", {-5, 0, -5}, [](TerrainCollider& t) {
                 t.resolutionX = t.resolutionZ = 11;
                 // One height per grid point: 11 * 11 = 121.
                 t.heights.assign(121, 0.f);
             });
         }},
    };
    const std::vector<std::pair<const char*, std::function<void(GameObject&)>>> bodies = {
        {"sphere 0.25", [](GameObject& o) { o.AddComponent<SphereCollider>().radius = 0.25f; }},
        {"box 0.5", [](GameObject& o) { o.AddComponent<BoxCollider>().size = glm::vec3(0.5f); }},
        {"capsule standing on its origin",
         [](GameObject& o) {
             auto& c = o.AddComponent<CapsuleCollider>();
             c.radius = 0.3f;
             c.height = 1.5f;
             // A centre at half the height puts the capsule's lowest point exactly on the object's
             // origin.
             c.center = {0, 0.75f, 0};
         }},
    };
    for (const auto& target : targets) {
        for (const auto& [bodyName, addShape] : bodies) {
            // Start heights spread over one step's travel, so every phase of the step is met.
            for (int k = 0; k < 10; ++k) {
                // Ten offsets of 0.18 cover 1.8 units, from 3.0 up to 4.62.
                const float start = 3.f + 0.18f * float(k);
                SCOPED_TRACE(std::string(target.name) + ", " + bodyName + ", from " +
                             std::to_string(start));
                testing_support::TestWorld tw(0.02f);
                target.build();
                Template falling{"Falling", [&](GameObject& root) {
                                     addShape(root);
                                     // Gravity stays off so that the speed remains at kFallSpeed
                                     // until the impact.
                                     root.AddComponent<Rigidbody>().useGravity = false;
                                 }};
                GameObject& o =
                    *tw->Instantiate(falling, {0.1f, start, 0.2f}, glm::quat(1, 0, 0, 0));
                o.GetComponent<Rigidbody>()->SetVelocity({0, -kFallSpeed, 0});
                // Unhindered, ten steps would cover 18 units, so a body that slipped through would
                // end far below the target.
                tw.Frames(10);
                // Stopped on the top, not in the air above it and not through it.
                const float bottom = o.GetComponent<Collider>()->bounds().min().y;
                EXPECT_GT(bottom, -0.05f);
                EXPECT_LT(bottom, 0.05f);
            }
        }
    }
}

TEST(Rigidbody, DragChangedAtAnyTimeOrKeptThroughARebuildSlowsTheBody) {
    testing_support::TestWorld tw(0.02f);
    Template t{"puck", [](GameObject& root) {
                   root.AddComponent<SphereCollider>().radius = 0.5f;
                   auto& rb = root.AddComponent<Rigidbody>();
                   rb.useGravity = false;
                   rb.drag = 2.f;
               }};
    auto& rb = *tw->Instantiate(t, {0, 10, 0}, glm::quat(1, 0, 0, 0))->GetComponent<Rigidbody>();
    auto speedAfterASecond = [&] {
        rb.SetVelocity({10, 0, 0});
        tw.Frames(50);
        return glm::length(rb.velocity());
    };
    const float dragged = speedAfterASecond();
    EXPECT_LT(dragged, 5.f);
    rb.drag = 0.f;
    EXPECT_NEAR(speedAfterASecond(), 10.f, 1e-3f);
    rb.drag = 2.f;
    EXPECT_FLOAT_EQ(speedAfterASecond(), dragged);
    // A mass change rebuilds the Bullet body; its drag stays.
    rb.mass = 3.f;
    EXPECT_FLOAT_EQ(speedAfterASecond(), dragged);
    rb.isKinematic = true;
    tw.Frames(2);
    rb.isKinematic = false;
    EXPECT_FLOAT_EQ(speedAfterASecond(), dragged);
}

}  // namespace
