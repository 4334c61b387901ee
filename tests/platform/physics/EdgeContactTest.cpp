// Collisions with a rigid body on one side (the world-edge contact of a walking animal), colliders
// switched off and on, and the unlimited ray of the test weapon.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/platform/physics/PhysicsTestScene.hpp"
#include "tests/support/TestWorld.hpp"

using namespace platform;
using namespace physics_test;

namespace {

enum class Body { None, Kinematic, Dynamic };

// A box or capsule collider, optionally with a gravity-free rigid body, and a recorder.
template <class Shape>
Shape& Part(const std::string& name, glm::vec3 at, Body body) {
    return Spawn<Shape>(name, at, [&](Shape& s) {
        if (body != Body::None) {
            auto& rb = s.gameObject().template AddComponent<Rigidbody>();
            rb.isKinematic = body == Body::Kinematic;
            rb.useGravity = false;
        }
        s.gameObject().template AddComponent<Recorder>();
    });
}

std::vector<std::string> Calls(const Recorder& r) {
    std::vector<std::string> out;
    for (auto& e : r.entries) out.push_back(e.what);
    return out;
}

struct PairCase {
    const char* name;
    Body mover, edge;
    bool reported;
};

void PrintTo(const PairCase& c, std::ostream* os) {
    *os << c.name;
}

class EdgeContact : public testing::TestWithParam<PairCase> {};

// The mover is put against the edge by transform writes (as an agent moves an animal), kept there
// for three steps and taken away again.
TEST_P(EdgeContact, EnterStayExitWhenOneSideIsARigidBody) {
    const PairCase& c = GetParam();
    testing_support::TestWorld tw(0.02f);
    auto& edge = Part<BoxCollider>("Edge", {0, 0, 0}, c.edge);
    edge.gameObject().SetTag("Boundery");
    auto& mover = Part<CapsuleCollider>("Animal", {-5, 0, 0}, c.mover);
    tw.Frames(2);
    mover.transform().SetPosition({-0.9f, 0, 0});  // overlaps the edge by 0.1
    tw.Frames(3);
    const glm::vec3 held = mover.transform().position();
    mover.transform().SetPosition({-5, 0, 0});
    tw.Frames(2);
    const std::vector<std::string> seen{"CollisionEnter", "CollisionStay", "CollisionStay",
                                        "CollisionExit"};
    const std::vector<std::string> none;
    EXPECT_EQ(Calls(RecorderOf(mover)), c.reported ? seen : none);
    EXPECT_EQ(Calls(RecorderOf(edge)), c.reported ? seen : none);
    if (c.reported) {
        ASSERT_FALSE(RecorderOf(mover).entries.empty());
        EXPECT_EQ(RecorderOf(mover).entries[0].other, &edge);
        EXPECT_TRUE(RecorderOf(mover).entries[0].other->gameObject().CompareTag("Boundery"));
    }
    // Only a dynamic body is pushed; a kinematic one reports and stays where it was put.
    if (c.mover == Body::Kinematic) {
        EXPECT_EQ(held, glm::vec3(-0.9f, 0, 0));
    }
    EXPECT_EQ(edge.transform().position(), glm::vec3(0.f));
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, EdgeContact,
    testing::Values(PairCase{"KinematicOnStatic", Body::Kinematic, Body::None, true},
                    PairCase{"KinematicOnKinematic", Body::Kinematic, Body::Kinematic, true},
                    PairCase{"StaticOnKinematic", Body::None, Body::Kinematic, true},
                    PairCase{"PlainOnPlain", Body::None, Body::None, false}),
    [](const testing::TestParamInfo<PairCase>& i) { return std::string(i.param.name); });

TEST(EdgeContact, ADynamicBodyMeetingTheEdgeIsStillPushedBack) {
    testing_support::TestWorld tw(0.02f);
    auto& edge = Part<BoxCollider>("Edge", {0, 0, 0}, Body::None);
    auto& crate = Part<BoxCollider>("Crate", {-3, 0, 0}, Body::Dynamic);
    crate.attachedRigidbody()->SetVelocity({5, 0, 0});
    tw.Frames(40);
    EXPECT_EQ(RecorderOf(crate).Count("CollisionEnter"), 1);
    EXPECT_EQ(RecorderOf(edge).Count("CollisionEnter"), 1);
    EXPECT_LT(crate.transform().position().x, -0.95f);  // it stops at the face, not inside
}

// Switching a collider off takes it out of its contacts and queries; on again brings it back.
template <class Shape>
void SwitchOffAndOn() {
    testing_support::TestWorld tw(0.02f);
    auto& zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, glm::quat(1, 0, 0, 0), true);
    auto& zoneRec = zone.gameObject().AddComponent<Recorder>();
    auto& edge = Part<BoxCollider>("Edge", {0, -1.55f, 0}, Body::None);
    auto& part = Part<Shape>("Part", {0, -0.6f, 0}, Body::Kinematic);  // in the zone, on the edge
    tw.Frames(2);
    EXPECT_EQ(zoneRec.Count("TriggerEnter"), 1);
    EXPECT_EQ(RecorderOf(edge).Count("CollisionEnter"), 1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, -0.6f, -5}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, &part);

    part.SetEnabled(false);
    EXPECT_FALSE(part.isRegistered());
    EXPECT_FALSE(Physics::Raycast({0, -0.6f, -5}, {0, 0, 1}, hit, 10.f));
    tw.Frames(2);
    EXPECT_EQ(zoneRec.Count("TriggerExit"), 1);
    EXPECT_EQ(RecorderOf(edge).Count("CollisionExit"), 1);
    EXPECT_EQ(RecorderOf(part).Count("TriggerExit"), 0);  // the one that left hears nothing

    part.SetEnabled(true);
    EXPECT_TRUE(part.isRegistered());
    tw.Frames(2);
    EXPECT_EQ(zoneRec.Count("TriggerEnter"), 2);
    EXPECT_EQ(RecorderOf(edge).Count("CollisionEnter"), 2);
    ASSERT_TRUE(Physics::Raycast({0, -0.6f, -5}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, &part);
}

TEST(ColliderSwitch, ABoxColliderOffAndOn) {
    SwitchOffAndOn<BoxCollider>();
}

TEST(ColliderSwitch, ACapsuleColliderOffAndOn) {
    SwitchOffAndOn<CapsuleCollider>();
}

TEST(ColliderSwitch, OneOfTwoCollidersOfABodyOffLeavesTheOtherInPlay) {
    testing_support::TestWorld tw(0.02f);
    auto& edge = Part<BoxCollider>("Edge", {0, 0, 0}, Body::None);
    auto& box = Part<BoxCollider>("Animal", {-0.9f, 0, 0}, Body::Kinematic);
    auto& capsule = box.gameObject().AddComponent<CapsuleCollider>();
    capsule.center = {0, 0, -3};  // away from the edge
    tw.Frames(2);
    ASSERT_EQ(box.attachedRigidbody()->colliders().size(), 2u);
    box.SetEnabled(false);
    tw.Frames(2);
    EXPECT_EQ(box.attachedRigidbody()->colliders().size(), 1u);
    EXPECT_EQ(RecorderOf(edge).Count("CollisionExit"), 1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({-0.9f, 0, -8}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, &capsule);
}

TEST(Raycast, AnUnlimitedRayPassesTriggersToTheTaggedTargetFarAway) {
    testing_support::TestWorld tw(0.02f);
    auto& volume = Box("AbilityArea", {0, 0, 20}, {6, 6, 6}, glm::quat(1, 0, 0, 0), true);
    auto& target = Box("Target", {0, 0, 800}, {2, 2, 2});
    target.gameObject().SetTag("Bullet");
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, &target);
    EXPECT_TRUE(hit.transform()->gameObject().CompareTag("Bullet"));
    EXPECT_NEAR(hit.distance, 799.f, 0.01f);
    EXPECT_NEAR(hit.point.z, 799.f, 0.01f);
    (void)volume;
}

}  // namespace
