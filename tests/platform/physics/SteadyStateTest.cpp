/*
 * Checks that a running physics scene stops allocating memory once it has warmed up. One lambda
 * performs a complete step of controller movement, ray and line casts, debug drawing and
 * simulation. It runs 400 times to let buffers grow, then 400 more under an AllocationCounter that
 * must stay at zero. Tally components prove that events really occurred during the warm-up.
 */
#include <gtest/gtest.h>

#include "platform/render/DebugLines.hpp"
#include "tests/support/alloc/AllocationCounter.hpp"
#include "tests/platform/physics/PhysicsTestScene.hpp"
#include "tests/support/TestWorld.hpp"

using namespace platform;
using namespace physics_test;

namespace {

// Counts callbacks without storing anything.
class Tally : public Component {
  public:
    int triggers = 0, collisions = 0, hits = 0;
    void OnTriggerEnter(Collider&) override { ++triggers; }
    void OnTriggerStay(Collider&) override { ++triggers; }
    void OnTriggerExit(Collider&) override { ++triggers; }
    // Adds one for each callback that carries contacts, not the number of contacts.
    void OnCollisionStay(const Collision& c) override { collisions += c.contactCount() > 0; }
    void OnControllerColliderHit(const ControllerColliderHit&) override { ++hits; }
};

TEST(PhysicsSteadyState, MovesCastsStepsAndEventsAllocateNothing) {
    testing_support::TestWorld tw(0.02f);
    Ground();
    Ramp(20.f, 6.f);
    Box("Wall", {0, 2, 4.5f}, {20, 4, 1});
    auto& zone = Box("Zone", {3, 1, 0}, {2, 2, 2}, glm::quat(1, 0, 0, 0), true);
    auto& crate = Spawn<BoxCollider>("Crate", {-3, 0.6f, 0}, [](BoxCollider& b) {
        b.gameObject().AddComponent<Rigidbody>().freezeRotation = true;
    });
    auto& cc = Spawn<CharacterController>("Dino", {0, 0.1f, 0}, [](CharacterController& c) {
        c.center = {0, 1, 0};
    });
    auto& tally = cc.gameObject().AddComponent<Tally>();
    auto& crateTally = crate.gameObject().AddComponent<Tally>();
    zone.gameObject().AddComponent<Tally>();
    PhysicsWorld& pw = tw->Module<PhysicsWorld>();
    Debug::SetEnabled(true);
    // Shared by both runs, so the measured run continues the path where the warm-up left off.
    int step = 0;
    auto run = [&](int steps) {
        for (int i = 0; i < steps; ++i, ++step) {
            const float a = float(step) * 0.02f;
            // The heading turns 0.02 rad per step, so 400 steps make 8 rad, more than a full turn.
            // The downward part keeps the controller pressed against the floor.
            cc.Move(glm::vec3(std::cos(a), 0, std::sin(a)) * 0.1f + glm::vec3(0, -0.2f, 0));
            RaycastHit hit;
            const glm::vec3 feet = cc.bounds().center - glm::vec3(0, 0.9f, 0);
            for (int r = 0; r < 17; ++r) Physics::Raycast(feet, {0.05f * r, -1, 0}, hit, 2.f);
            Physics::Linecast(feet, feet + glm::vec3(0, -3, 0), hit);
            Debug::DrawRay(feet, {0, -1, 0}, Color::green);
            // Stepped directly instead of through a frame, which keeps the rest of the frame loop
            // out of the count.
            pw.PhysicsStep(0.02f);
            Debug::Clear();
        }
    };
    run(400);  // warm up: every kind of event and contact has happened once
    ASSERT_GT(tally.triggers, 0);
    ASSERT_GT(tally.hits, 0);
    ASSERT_GT(crateTally.collisions, 0);
    // Created only after the warm-up and its assertions, so that neither is counted.
    testing_support::AllocationCounter counter;
    run(400);
    EXPECT_EQ(counter.count(), 0u);
    Debug::SetEnabled(false);
}

}  // namespace
