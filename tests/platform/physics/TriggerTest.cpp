/*
 * Checks which trigger callbacks both sides of an overlap receive, in which order and how often.
 * Most tests start from TriggerScene, move or remove one participant, advance frames and compare
 * the Recorder logs. They cover plain colliders, controllers and rigid bodies, along with
 * participants that are deactivated, disabled or destroyed while inside. Further tests move the
 * zone itself, overlap two zones, and send fast movers through a zone too thin to be met reliably
 * at step ends.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/platform/physics/PhysicsTestScene.hpp"
#include "tests/support/TestWorld.hpp"

using namespace platform;
using namespace physics_test;

namespace {

// A trigger volume at the origin and a plain box collider (no rigid body) that visits it.
struct TriggerScene {
    // Must stay the first member: members are initialised in declaration order, and the boxes
    // below are spawned into this world.
    testing_support::TestWorld tw{0.02f};
    BoxCollider& zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, glm::quat(1, 0, 0, 0), true);
    // Spans x from -5.5 to -4.5, well clear of the zone's -1 to 1, so the scene starts without an
    // overlap.
    BoxCollider& visitor = Box("Visitor", {-5, 0, 0}, {1, 1, 1});
    Recorder& zoneRec = zone.gameObject().AddComponent<Recorder>();
    Recorder& visitorRec = visitor.gameObject().AddComponent<Recorder>();

    // Teleports the visitor to the zone's centre and runs one frame, whose physics step delivers
    // TriggerEnter to both sides.
    void Enter() {
        visitor.transform().SetPosition({0, 0, 0});
        tw.Frame();
    }
    // Reduces a log to its callback names so that order and count can be compared in one go.
    std::vector<std::string> Calls(const Recorder& r) const {
        std::vector<std::string> out;
        for (auto& e : r.entries) out.push_back(e.what);
        return out;
    }
};

using Calls = std::vector<std::string>;

TEST(Trigger, EnterOnceStayEveryStepExitOnce) {
    TriggerScene s;
    s.tw.Frames(3);
    EXPECT_TRUE(s.zoneRec.entries.empty());
    s.Enter();
    // Enter() used one frame for TriggerEnter; these three give the three stays. Of the three
    // frames after leaving, only the first may add anything, the exit.
    s.tw.Frames(3);
    s.visitor.transform().SetPosition({5, 0, 0});
    s.tw.Frames(3);
    const Calls expected{"TriggerEnter", "TriggerStay", "TriggerStay", "TriggerStay",
                         "TriggerExit"};
    EXPECT_EQ(s.Calls(s.zoneRec), expected);
    EXPECT_EQ(s.Calls(s.visitorRec), expected);
    for (auto& e : s.zoneRec.entries) EXPECT_EQ(e.other, &s.visitor);
    for (auto& e : s.visitorRec.entries) EXPECT_EQ(e.other, &s.zone);
}

TEST(Trigger, CharacterControllerAndRigidBodyVisitorsCount) {
    TriggerScene s;
    auto& cc = Controller({-3, -1, 0});
    // 0.1 per frame for 60 frames carries it from x = -3 to about 3, across the zone's -1 to 1.
    DriverOf(cc).motion = {0.1f, 0, 0};
    s.tw.Frames(60);  // walks through the zone and out
    const Calls expectedStart{"TriggerEnter", "TriggerStay"};
    auto& rec = RecorderOf(cc);
    ASSERT_GE(rec.entries.size(), 3u);
    EXPECT_EQ(rec.entries[0].what, "TriggerEnter");
    EXPECT_EQ(rec.entries[1].what, "TriggerStay");
    EXPECT_EQ(rec.entries.back().what, "TriggerExit");
    EXPECT_EQ(rec.Count("TriggerEnter"), 1);
    EXPECT_EQ(rec.Count("TriggerExit"), 1);
    // A falling rigid body passing through.
    auto& crate = Spawn<BoxCollider>("Crate", {0, 4, 0}, [](BoxCollider& b) {
        b.size = {0.5f, 0.5f, 0.5f};
        b.gameObject().AddComponent<Rigidbody>();
        b.gameObject().AddComponent<Recorder>();
    });
    // 1.6 s of free fall is about 12.6 units, so the crate drops from y = 4 to well below the
    // zone.
    s.tw.Frames(80);
    EXPECT_EQ(RecorderOf(crate).Count("TriggerEnter"), 1);
    EXPECT_EQ(RecorderOf(crate).Count("TriggerExit"), 1);
}

// One way of taking a collider out of the simulation without destroying it, applied to either side
// of the overlap.
struct Removal {
    const char* name;
    bool removeZone;  // else the visitor goes
    std::function<void(Collider&)> act;
};

TEST(Trigger, LeavingByDeactivationSendsExitToTheSurvivorAtTheNextStep) {
    const std::vector<Removal> cases = {
        {"visitor deactivated", false, [](Collider& c) { c.gameObject().SetActive(false); }},
        {"visitor collider disabled", false, [](Collider& c) { c.SetEnabled(false); }},
        {"zone deactivated", true, [](Collider& c) { c.gameObject().SetActive(false); }},
        {"zone collider disabled", true, [](Collider& c) { c.SetEnabled(false); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TriggerScene s;
        s.Enter();
        Collider& gone = c.removeZone ? static_cast<Collider&>(s.zone) : s.visitor;
        Collider& survivor = c.removeZone ? static_cast<Collider&>(s.visitor) : s.zone;
        Recorder& goneRec = c.removeZone ? s.zoneRec : s.visitorRec;
        Recorder& survivorRec = c.removeZone ? s.visitorRec : s.zoneRec;
        c.act(gone);
        goneRec.Clear();
        survivorRec.Clear();
        EXPECT_TRUE(survivorRec.entries.empty());  // not at once
        s.tw.Frame();
        ASSERT_EQ(survivorRec.entries.size(), 1u);
        EXPECT_EQ(survivorRec.entries[0].what, "TriggerExit");
        EXPECT_EQ(survivorRec.entries[0].other, &gone);
        // The side that left is told nothing, even though it was inside until then.
        EXPECT_TRUE(goneRec.entries.empty());
        // The pair must be forgotten after its exit, so further steps stay silent.
        s.tw.Frames(3);
        EXPECT_EQ(survivorRec.entries.size(), 1u);
        (void)survivor;
    }
}

TEST(Trigger, DestructionInsideSendsExitToTheSurvivorOnly) {
    for (bool destroyZone : {false, true}) {
        SCOPED_TRACE(destroyZone ? "zone destroyed" : "visitor destroyed");
        TriggerScene s;
        s.Enter();
        Collider& gone = destroyZone ? static_cast<Collider&>(s.zone) : s.visitor;
        Recorder& survivorRec = destroyZone ? s.visitorRec : s.zoneRec;
        survivorRec.Clear();
        const Ref<Collider> goneRef(gone);
        // Kept only to compare identity after the object is gone; it must not be dereferenced
        // then.
        Collider* goneAddress = &gone;
        s.tw->Destroy(gone.gameObject());
        s.tw.Frame();  // its last step still sees it inside; it goes at the end of the frame
        EXPECT_FALSE(goneRef);
        ASSERT_FALSE(survivorRec.entries.empty());
        // Looks at the last entry because the destroyed object's final step may log a stay before
        // the exit.
        EXPECT_EQ(survivorRec.entries.back().what, "TriggerExit");
        EXPECT_EQ(survivorRec.entries.back().other, goneAddress);
        EXPECT_EQ(survivorRec.Count("TriggerExit"), 1);
        survivorRec.Clear();
        s.tw.Frames(3);
        EXPECT_TRUE(survivorRec.entries.empty());
    }
}

// Deactivates and destroys its target after the frame's physics step, so no step sees it go.
class Saboteur : public Component {
  public:
    GameObject* target = nullptr;
    void OnUpdate() override {
        // Idle until a target is set, so the component can be added before the victim is chosen.
        if (!target) return;
        target->SetActive(false);
        World::Current().Destroy(*target);
        // Makes it act once and keeps it from holding a pointer to a destroyed object.
        target = nullptr;
    }
};

TEST(Trigger, DeactivatedThenDestroyedBeforeTheNextStep) {
    TriggerScene s;
    s.Enter();
    // Drops the TriggerEnter, leaving exactly one stay and one exit to be counted at the end.
    s.zoneRec.Clear();
    auto& saboteur = s.tw->CreateObject("saboteur").AddComponent<Saboteur>();
    saboteur.target = &s.visitor.gameObject();
    s.tw.Frame();  // stays, then gone at the end of the frame: the exit comes with the destroy
    EXPECT_EQ(s.zoneRec.Count("TriggerStay"), 1);
    EXPECT_EQ(s.zoneRec.Count("TriggerExit"), 1);
    // The exit already came with the destroy, so the following steps must not report it a second
    // time.
    s.tw.Frames(2);
    EXPECT_EQ(s.zoneRec.Count("TriggerExit"), 1);
    EXPECT_EQ(s.zoneRec.entries.size(), 2u);
}

TEST(Trigger, AZoneMovedByTransformWritesFindsWhatItReaches) {
    TriggerScene s;  // the visitor stands still; the zone comes to it
    auto& cc = Controller({20, 0, 0});
    s.tw.Frames(2);
    // The casts give the list a single element type, as a box and a controller share only the base
    // class.
    for (Collider* still : {static_cast<Collider*>(&s.visitor), static_cast<Collider*>(&cc)}) {
        SCOPED_TRACE(still->gameObject().name());
        s.zoneRec.Clear();
        // Aims at the middle of the bounds, so the overlap does not depend on how a collider sits
        // relative to its object's origin.
        s.zone.transform().SetPosition(still->bounds().center);
        s.tw.Frames(3);
        s.zone.transform().SetPosition({0, 50, 0});
        s.tw.Frames(2);
        // Three frames on the target give one enter and two stays; the first frame after moving
        // away gives the exit. The list needs its extra parentheses because the macro would
        // otherwise split it at the commas.
        EXPECT_EQ(s.Calls(s.zoneRec),
                  (Calls{"TriggerEnter", "TriggerStay", "TriggerStay", "TriggerExit"}));
        for (auto& e : s.zoneRec.entries) EXPECT_EQ(e.other, still);
    }
}

TEST(Trigger, AZoneDestroyedAroundARigidBodyGivesItOneExit) {
    TriggerScene s;
    auto& crate = Spawn<BoxCollider>("Crate", {0, 0, 0}, [](BoxCollider& b) {
        b.size = {0.5f, 0.5f, 0.5f};
        // Without gravity the body stays at the zone's centre, so only the destruction can end the
        // overlap.
        b.gameObject().AddComponent<Rigidbody>().useGravity = false;
        b.gameObject().AddComponent<Recorder>();
    });
    s.tw.Frames(2);
    auto& rec = RecorderOf(crate);
    ASSERT_EQ(rec.Count("TriggerEnter"), 1);
    // Taken before the destroy and used afterwards for comparison only.
    const Collider* zone = &s.zone;
    s.tw->Destroy(s.zone.gameObject());
    s.tw.Frames(3);
    EXPECT_EQ(rec.Count("TriggerExit"), 1);
    EXPECT_EQ(rec.entries.back().what, "TriggerExit");
    EXPECT_EQ(rec.entries.back().other, zone);
}

TEST(Trigger, TriggersDoNotTriggerEachOther) {
    TriggerScene s;
    // Spans x from -0.5 to 1.5 and so overlaps the first zone deeply; the silence cannot come from
    // a lack of contact.
    auto& other = Box("Other zone", {0.5f, 0, 0}, {2, 2, 2}, glm::quat(1, 0, 0, 0), true);
    auto& rec = other.gameObject().AddComponent<Recorder>();
    s.tw.Frames(3);
    EXPECT_TRUE(rec.entries.empty());
}

// Moves its kinematic body by `step` in every physics step.
class KinematicDriver : public Component {
  public:
    glm::vec3 step{0.f};
    void OnFixedUpdate() override {
        // Needs a Rigidbody on the same object, since the result is used at once.
        auto* rb = GetComponent<Rigidbody>();
        // Counts from the body's current position, so the steps add up to a steady speed.
        rb->MovePosition(rb->position() + step);
    }
};

// A mover 1 unit tall crossing a 0.1 thick trigger at 1.8 units per step (the game's terminal fall
// speed) ends a step inside it only from some start heights; the swept path finds it from all.
TEST(Trigger, FastMoversEnterAndLeaveAThinTriggerFromEveryStartHeight) {
    // Pairs a label with a factory that spawns the mover in the current world, with its Recorder
    // and whatever drives it.
    struct Mover {
        const char* name;
        std::function<Collider&(glm::vec3)> make;
    };
    const std::vector<Mover> movers = {
        {"controller",
         [](glm::vec3 at) -> Collider& {
             auto& cc = Spawn<CharacterController>("Dino", at, [](CharacterController& c) {
                 c.radius = 0.25f;
                 c.height = 1.f;
                 c.gameObject().AddComponent<Recorder>();
                 c.gameObject().AddComponent<Driver>().motion = {0, -1.8f, 0};
             });
             return cc;
         }},
        {"rigid body",
         [](glm::vec3 at) -> Collider& {
             auto& capsule = Spawn<CapsuleCollider>("Crate", at, [](CapsuleCollider& c) {
                 c.radius = 0.25f;
                 c.height = 1.f;
                 c.gameObject().AddComponent<Rigidbody>().useGravity = false;
                 c.gameObject().AddComponent<Recorder>();
             });
             // 90 units/s * 0.02 s gives the same 1.8 units per step as the other two movers;
             // gravity is off to keep it constant.
             capsule.attachedRigidbody()->SetVelocity({0, -90.f, 0});
             return capsule;
         }},
        {"kinematic body",
         [](glm::vec3 at) -> Collider& {
             auto& capsule = Spawn<CapsuleCollider>("Lift", at, [](CapsuleCollider& c) {
                 c.radius = 0.25f;
                 c.height = 1.f;
                 c.gameObject().AddComponent<Rigidbody>().isKinematic = true;
                 c.gameObject().AddComponent<Recorder>();
                 c.gameObject().AddComponent<KinematicDriver>().step = {0, -1.8f, 0};
             });
             return capsule;
         }},
    };
    // No stay is expected: mover and zone together are 1.1 units tall, less than one step's
    // travel, so no two successive steps can end with an overlap.
    const Calls expected{"TriggerEnter", "TriggerExit"};
    for (const Mover& m : movers) {
        for (int k = 0; k < 10; ++k) {
            const float start = 5.f + 0.18f * float(k);  // every phase of one step's travel
            SCOPED_TRACE(std::string(m.name) + " from " + std::to_string(start));
            testing_support::TestWorld tw(0.02f);
            auto& zone = Box("Zone", {0, 0, 0}, {4, 0.1f, 4}, glm::quat(1, 0, 0, 0), true);
            auto& zoneRec = zone.gameObject().AddComponent<Recorder>();
            Collider& mover = m.make({0.3f, start, -0.2f});
            // Eight steps cover 14.4 units, so even the highest start, 6.62, ends at about -7.8.
            tw.Frames(8);
            ASSERT_LT(mover.bounds().max().y, -1.f);  // well past it
            Calls got;
            for (auto& e : RecorderOf(mover).entries) {
                got.push_back(e.what);
                EXPECT_EQ(e.other, &zone);
            }
            EXPECT_EQ(got, expected);
            Calls zoneGot;
            // The zone must have logged the same sequence, naming the mover as the other side.
            for (auto& e : zoneRec.entries) {
                zoneGot.push_back(e.what);
                EXPECT_EQ(e.other, &mover);
            }
            EXPECT_EQ(zoneGot, expected);
        }
    }
}

TEST(Trigger, AMoveThatStartsInsideAndLeavesExitsAtOnce) {
    TriggerScene s;  // the zone spans x in [-1, 1]
    auto& cc = Spawn<CharacterController>("Dino", {0, -1, 0}, [](CharacterController& c) {
        c.gameObject().AddComponent<Recorder>();
    });
    s.tw.Frame();
    auto& rec = RecorderOf(cc);
    ASSERT_EQ(s.Calls(rec), Calls{"TriggerEnter"});
    // Called between frames, so the next step has to compare the path with the overlap recorded in
    // the previous one.
    cc.Move({5, 0, 0});  // out through the side: nothing new is entered on the way
    s.tw.Frame();
    EXPECT_EQ(s.Calls(rec), (Calls{"TriggerEnter", "TriggerExit"}));
}

}  // namespace
