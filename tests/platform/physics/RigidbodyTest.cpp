#include <gtest/gtest.h>

#include "tests/platform/physics/PhysicsTestScene.hpp"
#include "tests/support/TestWorld.hpp"

using namespace platform;
using namespace physics_test;

namespace {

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
    tw.Frames(50);
    auto* rb = falling.attachedRigidbody();
    ASSERT_NE(rb, nullptr);
    EXPECT_NEAR(rb->velocity().y, -9.81f, 0.2f);
    EXPECT_NEAR(falling.transform().position().y, 100.f - 0.5f * 9.81f, 0.3f);
    EXPECT_EQ(floating.transform().position().y, 100.f);
    // Its own velocity carries it; switching gravity on later makes it fall.
    floating.attachedRigidbody()->SetVelocity({2, 0, 0});
    tw.Frames(50);
    EXPECT_NEAR(floating.transform().position().x, 7.f, 0.05f);
    EXPECT_NEAR(floating.attachedRigidbody()->velocity().x, 2.f, 1e-3f);
    floating.attachedRigidbody()->useGravity = false;
    Physics::SetGravity({0, -20, 0});
    falling.attachedRigidbody()->SetVelocity({0, 0, 0});
    tw.Frames(10);
    EXPECT_NEAR(falling.attachedRigidbody()->velocity().y, -20.f * 0.2f, 0.1f);
}

TEST(Rigidbody, RestingOnGroundReportsCollisionStayWithContacts) {
    testing_support::TestWorld tw(0.02f);
    auto& ground = Ground();
    auto& crate = Crate({0, 2, 0});
    tw.Frames(100);
    auto& rec = RecorderOf(crate);
    EXPECT_EQ(rec.Count("CollisionEnter"), 1);
    EXPECT_EQ(rec.Count("CollisionExit"), 0);
    ASSERT_GT(rec.Count("CollisionStay"), 30);
    // Every step while touching, with the other collider and contact points on the ground.
    const uint64_t lastFrame = rec.entries.back().step;
    EXPECT_EQ(lastFrame, tw->frameCount());
    const Collision& c = rec.collisions.back();
    EXPECT_EQ(c.collider, &ground);
    EXPECT_EQ(c.gameObject, &ground.gameObject());
    ASSERT_GE(c.contactCount(), 1);
    for (const auto& p : c.contacts) {
        EXPECT_NEAR(p.normal.y, 1.f, 0.01f);
        EXPECT_NEAR(p.point.y, 0.f, 0.02f);
        EXPECT_EQ(p.thisCollider, &crate);
        EXPECT_EQ(p.otherCollider, &ground);
    }
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.02f);
    // The ground side hears about it too.
    auto& groundRec = ground.gameObject().AddComponent<Recorder>();
    tw.Frame();
    EXPECT_EQ(groundRec.Count("CollisionStay"), 1);
    ASSERT_FALSE(groundRec.collisions.empty());
    EXPECT_NEAR(groundRec.collisions.back().contacts.at(0).normal.y, -1.f, 0.01f);
    // Lifted off: one exit.
    crate.attachedRigidbody()->MovePosition({0, 10, 0});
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
    EXPECT_NEAR(rb->velocity().x, 1.f / 0.02f, 0.5f);
    // Back to dynamic: it falls.
    rb->isKinematic = false;
    tw.Frames(10);
    EXPECT_LT(crate.transform().position().y, 5.f);
}

}  // namespace
