// The head aim: the solver's aim transform faces the pin, its target follows the aim's target
// while found and rests on the aim's own object otherwise.
#include <gtest/gtest.h>

#include "platform/services/AimIK.hpp"
#include "player/AimController.hpp"
#include "tests/support/TestWorld.hpp"

namespace {

using platform::GameObject;
using testing_support::MakeObject;

struct AimScene {
    testing_support::TestWorld tw;
    GameObject& neck = MakeObject("Neck");
    GameObject& head = MakeObject("Head", &neck.transform());
    GameObject& pin = MakeObject("Pin");
    platform::AimIK& solver = neck.AddComponent<platform::AimIK>();
    game::AimController& aim = neck.AddComponent<game::AimController>();

    AimScene() {
        neck.transform().SetPosition({0, 2, 0});
        head.transform().SetLocalPosition({0, 0, 0.5f});
        pin.transform().SetPosition({5, 2, 0});
        solver.aimTransform = head.transform();
        solver.weight = 0.f;  // the pose the game sets stays visible
        aim.aimIK = solver;
        aim.pin = pin.transform();
    }
};

TEST(HeadAim, FacesThePinAndAimsAtTheTargetWhileFound) {
    AimScene s;
    GameObject& prey = MakeObject("Prey");
    prey.transform().SetPosition({0, 0, 9});
    s.aim.updateTargetTransform(prey.transform());
    s.tw.Frame();
    EXPECT_EQ(s.solver.targetPosition, s.neck.transform().position());  // not found yet
    EXPECT_TRUE(s.tw->CallOperation(s.aim, "SetFound", true));
    s.tw.Frame();
    EXPECT_EQ(s.solver.targetPosition, glm::vec3(0, 0, 9));
    const glm::vec3 toPin =
        glm::normalize(s.pin.transform().position() - s.head.transform().position());
    EXPECT_NEAR(glm::dot(s.head.transform().forward(), toPin), 1.f, 1e-4f);
    prey.transform().SetPosition({1, 0, 9});
    s.tw.Frame();
    EXPECT_EQ(s.solver.targetPosition, glm::vec3(1, 0, 9));
}

TEST(HeadAim, ADestroyedTargetFallsBackToRestOnTheNextFrame) {
    AimScene s;
    GameObject& prey = MakeObject("Prey");
    prey.transform().SetPosition({0, 0, 9});
    s.aim.target = prey.transform();
    s.aim.find = true;
    s.tw.Frame();
    platform::Destroy(prey);  // eaten
    s.tw.Frame();             // freed at the end of this frame
    s.tw.Frame();
    EXPECT_FALSE(s.aim.find);
    EXPECT_EQ(s.solver.targetPosition, s.neck.transform().position());
}

}  // namespace
