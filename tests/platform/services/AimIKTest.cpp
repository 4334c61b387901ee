/*
 * Checks that a solver turns a transform's axis towards a target point by a weighted and limited
 * angle. The first test calls Solve directly for a table of cases, the second uses a local axis
 * with no aim transform set, and the last runs whole frames in which a late update sets the pose
 * that the solver then turns. The expected angles take new objects to stand at the origin facing
 * +z.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/core/GameObject.hpp"
#include "platform/math/Math.hpp"
#include "platform/services/AimIK.hpp"
#include "tests/support/TestWorld.hpp"

using platform::AimIK;
using platform::Transform;

namespace {

// Degrees left between the transform's forward and the line from it to the target; 0 means it aims
// straight at it.
float AimError(const Transform& aim, const glm::vec3& target) {
    return platform::VectorAngle(aim.forward(), target - aim.position());
}

TEST(AimIK, TurnsTheAimTowardsTheTargetByWeightWithinTheLimit) {
    testing_support::TestWorld tw;
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        glm::vec3 target;
        float weight, maxAngle, turned;
        const char* what;
    };
    // The target {10, 0, 10} lies 45 degrees off +z, so weight 0.5 turns 22.5 and a limit of 30
    // stops at 30. A target at the aim itself gives no direction, so nothing turns.
    const Case cases[] = {
        {{10, 0, 10}, 1, 70, 45, "full weight inside the limit: aims straight at it"},
        {{10, 0, 10}, 0.5f, 70, 22.5f, "half weight: half way"},
        {{10, 0, 10}, 1, 30, 30, "limited to 30 degrees"},
        {{0, 0, -10}, 1, 70, 70, "straight behind: turns the limit, about its up"},
        {{0, 10, 0.0001f}, 1, 90, 90, "straight up"},
        {{0, 0, 0}, 1, 70, 0, "target at the aim itself: rests"},
        {{10, 0, 10}, 0, 70, 0, "weight 0: untouched"},
        {{10, 0, 10}, kNaN, 70, 0, "weight not a number: untouched"},
        {{10, 0, 10}, 3, 70, 45, "weight above 1 counts as 1"},
    };
    for (const Case& c : cases) {
        auto& head = testing_support::MakeObject("head");
        auto& ik = testing_support::MakeObject("ik").AddComponent<AimIK>();
        ik.aimTransform = &head.transform();
        ik.targetPosition = c.target;
        ik.weight = c.weight;
        ik.maxAngle = c.maxAngle;
        EXPECT_NEAR(ik.Solve(), c.turned, 1e-3f) << c.what;
        EXPECT_NEAR(platform::VectorAngle(head.transform().forward(), platform::Vec::forward),
                    c.turned, 0.05f)
            << c.what;
        // The turned angle alone would also fit a turn the wrong way, so the error left is
        // checked: 45 - 22.5 leaves 22.5. The bounds pick out the cases that start 45 degrees off.
        if (c.turned > 0 && c.turned < 60) {  // towards the target, not elsewhere
            EXPECT_NEAR(AimError(head.transform(), c.target), 45 - c.turned, 0.05f) << c.what;
        }
        // Straight behind, the shortest turn has no single axis; an up still at +y shows that the
        // turn was made about up.
        if (c.target.z < 0) {
            EXPECT_NEAR(head.transform().up().y, 1.f, 1e-4f) << c.what;
        }
    }
}

TEST(AimIK, ALocalAxisAndAnUnsetAimTransformUseTheSolversOwnObject) {
    testing_support::TestWorld tw;
    auto& go = testing_support::MakeObject("head");
    auto& ik = go.AddComponent<AimIK>();
    ik.axis = platform::Vec::up;  // a bone whose length runs along its local +y
    ik.targetPosition = {5, 0, 0};
    // The target is exactly 90 degrees from the local up, so this limit just lets the turn finish.
    ik.maxAngle = 90;
    ik.Solve();
    EXPECT_NEAR(platform::VectorAngle(go.transform().up(), platform::Vec::right), 0.f, 0.05f);
}

// The head aim poses the aim transform every frame in the late step; the solver turns it after.
class HeadPose : public platform::Component {
  public:
    AimIK* ik = nullptr;
    Transform* pin = nullptr;
    glm::vec3 target{0.f};
    // Sets the pose afresh on each frame, so the solver's turns cannot add up. The ik, its
    // aimTransform and the pin must be set before the first frame.
    void OnLateUpdate() override {
        ik->aimTransform->LookAt(pin->position());
        ik->targetPosition = target;
    }
};

TEST(AimIK, SolvesAfterTheLateStepFromThePoseOfEachFrame) {
    testing_support::TestWorld tw;
    auto& head = testing_support::MakeObject("head");
    auto& pin = testing_support::MakeObject("pin");
    pin.transform().SetPosition({0, 0, 5});
    auto& ik = testing_support::MakeObject("ik").AddComponent<AimIK>();
    ik.aimTransform = &head.transform();
    ik.maxAngle = 30;
    auto& pose = testing_support::MakeObject("pose").AddComponent<HeadPose>();
    pose.ik = &ik;
    pose.pin = &pin.transform();
    pose.target = {10, 0, 0};  // 90 degrees off the pin
    // Were the solver to run before the pose, the head would end on the pin at 0 degrees; were the
    // pose not renewed, the turn would grow from 30 to 60 to 90.
    for (int frame = 0; frame < 5; ++frame) {
        tw.Frame();
        // 30 degrees from the pin every frame: the late step's pose, then one limited turn.
        EXPECT_NEAR(platform::VectorAngle(head.transform().forward(), platform::Vec::forward), 30.f,
                    0.05f)
            << frame;
        EXPECT_NEAR(AimError(head.transform(), pose.target), 60.f, 0.05f) << frame;
    }
    pose.target = head.transform().position();  // resting: the head keeps looking at the pin
    tw.Frame();
    EXPECT_NEAR(AimError(head.transform(), pin.transform().position()), 0.f, 0.05f);
}

}  // namespace
