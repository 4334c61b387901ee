// Motions, velocities, forces and poses that are not finite are refused before they reach the
// simulation, and a caller that sends one every step gets one line and then a count a second.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/physics/Physics.hpp"
#include "tests/platform/physics/PhysicsTestScene.hpp"
#include "tests/support/TestWorld.hpp"

using namespace platform;
using namespace physics_test;

namespace {

// A NaN compares false with everything, so a limit written as `x > max` lets it through, while an
// infinity does compare but spoils later sums. The tests feed both for that reason.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Every refused call is in the first line or in a count after it.
unsigned long long RefusedCalls(const std::vector<std::string>& lines) {
    if (lines.empty()) return 0;
    // The first line carries no number and stands for one call; the later ones each add their own
    // count.
    unsigned long long total = 1;
    for (size_t i = 1; i < lines.size(); ++i) {
        const size_t at = lines[i].find(" (repeated ");
        EXPECT_NE(at, std::string::npos) << lines[i];
        // The expectation above only records a failure, so this skip is needed: `npos + 11` would
        // wrap round to 10 and parse text that is no count.
        if (at == std::string::npos) continue;
        EXPECT_EQ(lines[i].substr(0, at), lines[0]);
        // The marker " (repeated " is 11 characters long, so the digits start right after it;
        // `stoull` stops at the first character that is not a digit.
        total += std::stoull(lines[i].substr(at + 11));
    }
    return total;
}

// The driver passes its motion to Move in every step, so 150 frames of 0.02 s give 150 refused
// calls. The test checks both how few lines they cost and that the counts in them lose no call.
TEST(NonFinite, ANaNMoveEveryStepIsRefusedAndCountedNotLoggedEachTime) {
    testing_support::TestWorld tw(0.02f);
    Ground();
    auto& cc = Controller({0, 0.08f, 0});
    tw.Frames(5);
    const glm::vec3 before = cc.transform().position();
    LogCapture log;
    DriverOf(cc).motion = {kNaN, 0, 0};
    tw.Frames(150);  // 3 s
    const auto during = log.Texts(LogLevel::Error);
    // An assertion rather than an expectation, since the next check indexes the list.
    ASSERT_EQ(during.size(), 3u);  // the first, then a count at about 1 s and 2 s
    EXPECT_EQ(during[0],
              "CharacterController.Move on Dino got a motion that is not finite; not moving.");
    // A finite motion ends the refused calls. It also presses the controller down, so the checks
    // below show that it still collides and rests where it stood before.
    DriverOf(cc).motion = {0, -0.1f, 0};
    tw.Frames(60);  // it stops: one last count
    const auto lines = log.Texts(LogLevel::Error);
    EXPECT_EQ(lines.size(), 4u);
    // One call for the first line, and the three counts must add up to the other 149.
    EXPECT_EQ(RefusedCalls(lines), 150u);
    EXPECT_NEAR(glm::distance(cc.transform().position(), before), 0.f, 1e-3f);
    EXPECT_TRUE(cc.isGrounded());
}

// Each case repeats one bad call on a crate that drifts at 1 m/s with no gravity. As nothing else
// acts on it, any change of height or speed can only come from a call that was not ignored.
TEST(NonFinite, RigidbodyInputsThatAreNotFiniteAreIgnored) {
    struct Case {
        const char* call;
        std::function<void(Rigidbody&)> make;
    };
    // `call` is pasted into the expected log line, so it must match the method's name exactly.
    // AddForce appears twice to cover the default mode and an impulse.
    const std::vector<Case> cases = {
        {"SetVelocity",
         [](Rigidbody& rb) {
             rb.SetVelocity({kNaN, 0, 0});
         }},
        {"SetAngularVelocity",
         [](Rigidbody& rb) {
             rb.SetAngularVelocity({0, kInf, 0});
         }},
        {"MovePosition",
         [](Rigidbody& rb) {
             rb.MovePosition({0, kNaN, 0});
         }},
        {"MoveRotation", [](Rigidbody& rb) { rb.MoveRotation(glm::quat(kNaN, 0, 0, 0)); }},
        {"AddForce",
         [](Rigidbody& rb) {
             rb.AddForce({kInf, 0, 0});
         }},
        {"AddForce",
         [](Rigidbody& rb) {
             rb.AddForce({0, 0, kNaN}, ForceMode::Impulse);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        testing_support::TestWorld tw(0.02f);
        auto& box = Spawn<BoxCollider>("Crate", {0, 5, 0}, [](BoxCollider& b) {
            auto& rb = b.gameObject().AddComponent<Rigidbody>();
            rb.useGravity = false;
        });
        Rigidbody& rb = *box.attachedRigidbody();
        rb.SetVelocity({1, 0, 0});
        // One step with good input, before the log capture starts, gives the body a motion for the
        // refused calls to leave alone.
        tw.Frame();
        LogCapture log;
        // Ten steps last 0.2 s, less than the second after which a repeat count is due, so only
        // the first line may appear.
        for (int i = 0; i < 10; ++i) {
            c.make(rb);
            tw.Frame();
        }
        const glm::vec3 p = box.transform().position();
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
        EXPECT_NEAR(p.y, 5.f, 1e-4f);
        EXPECT_NEAR(rb.velocity().x, 1.f, 1e-4f);
        const auto errors = log.Texts(LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u);  // the rest are counted
        EXPECT_EQ(errors[0], std::string("Rigidbody.") + c.call +
                                 " on Crate got a value that is not finite; ignored.");
    }
}

// These values are assigned to fields, not passed to a call that could refuse them, so the body
// has to cope when it steps. A replacement value is used and the crate must still fall and land.
TEST(NonFinite, BodyFieldsThatAreNotANumberLeaveTheBodyFiniteWithOneLine) {
    struct Case {
        const char* field;
        std::function<void(Rigidbody&)> make;
        const char* line;
    };
    const std::vector<Case> cases = {
        {"mass", [](Rigidbody& rb) { rb.mass = kNaN; },
         "Rigidbody on Crate has mass nan; using a tiny positive mass."},
        {"drag", [](Rigidbody& rb) { rb.drag = kNaN; },
         "Rigidbody.drag on Crate is not a number; using 0."},
        {"angularDrag", [](Rigidbody& rb) { rb.angularDrag = kNaN; },
         "Rigidbody.angularDrag on Crate is not a number; using 0."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        testing_support::TestWorld tw(0.02f);
        Ground();
        auto& box = Spawn<BoxCollider>(
            "Crate", {0, 2, 0}, [](BoxCollider& b) { b.gameObject().AddComponent<Rigidbody>(); });
        Rigidbody& rb = *box.attachedRigidbody();
        // A spin gives angularDrag something to act on. It is about the vertical axis, so the
        // crate still lands flat.
        rb.SetAngularVelocity({0, 1, 0});
        tw.Frame();
        LogCapture log;
        c.make(rb);
        for (int i = 0; i < 100; ++i) {  // 2 s: it falls and comes to rest on the ground
            rb.AddForce({0, -1, 0}, ForceMode::Acceleration);
            tw.Frame();
        }
        const glm::vec3 p = box.transform().position();
        const glm::vec3 v = rb.velocity();
        EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
        // A crate 1 m high resting on the ground at y = 0 has its centre at 0.5.
        EXPECT_NEAR(p.y, 0.5f, 0.05f);
        std::vector<std::string> lines = log.Texts(LogLevel::Warning);
        // The three fields need not report at the same level, so warnings and errors are joined
        // before the first line is compared.
        for (const std::string& e : log.Texts(LogLevel::Error)) lines.push_back(e);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines[0], c.line);
        EXPECT_LE(lines.size(), 3u);  // the first, then counts
    }
}

TEST(NonFinite, AGravityThatIsNotFiniteIsIgnored) {
    testing_support::TestWorld tw(0.02f);
    auto& box = Spawn<BoxCollider>(
        "Crate", {0, 10, 0}, [](BoxCollider& b) { b.gameObject().AddComponent<Rigidbody>(); });
    LogCapture log;
    // The second vector has a good y but an infinite x: one bad component must reject the whole
    // vector, not just itself.
    for (const glm::vec3& g : {glm::vec3(0, kNaN, 0), glm::vec3(kInf, -9.81f, 0)})
        Physics::SetGravity(g);
    EXPECT_EQ(Physics::gravity(), glm::vec3(0, -9.81f, 0));
    tw.Frames(50);  // 1 s of free fall
    // The exact fall is 4.905 m. Steps that add speed before moving give 9.81 * 0.0004 * 1275 =
    // 5.003 m, which the tolerance allows for.
    EXPECT_NEAR(box.transform().position().y, 10.f - 0.5f * 9.81f, 0.2f);
    // Both refusals are logged in full here, with no count.
    EXPECT_EQ(log.Texts(LogLevel::Warning),
              std::vector<std::string>(2, "Ignoring a gravity that is not finite."));
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
}

TEST(NonFinite, ASkinWidthThatIsNotANumberStillStopsAtWallsAndGround) {
    testing_support::TestWorld tw(0.02f);
    Ground();
    Box("Wall", {3, 1, 0}, {1, 2, 4});
    auto& cc = Controller({0, 0.08f, 0});
    tw.Frames(5);
    LogCapture log;
    cc.skinWidth = kNaN;
    // Pushes into the wall and the ground at once. Unhindered, 100 steps of 0.1 m would carry it
    // to x = 10, far past the wall.
    DriverOf(cc).motion = {0.1f, -0.1f, 0};
    tw.Frames(100);
    const glm::vec3 p = cc.transform().position();
    EXPECT_LT(p.x, 2.01f);  // the wall's face at 2.5, less the radius
    // With the skin taken as 0 the feet come down from 0.08 to the ground itself.
    EXPECT_NEAR(p.y, 0.f, 0.02f);
    const auto errors = log.Texts(LogLevel::Error);
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors[0], "CharacterController.skinWidth on Dino is not a number; using 0.");
    EXPECT_LE(errors.size(), 3u);  // then counts
}

}  // namespace
