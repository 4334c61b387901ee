#include <gtest/gtest.h>

#include "platform/core/Log.hpp"
#include "platform/services/LedgeClimber.hpp"
#include "run/DistanceManager.hpp"
#include "tests/player/dinosaur/DinosaurScene.hpp"

namespace {

using dino_test::DinosaurTest;
using platform::LogCapture;
using platform::LogLevel;

struct Bite {
    int32_t rexLevel;
    int32_t force;
};

void PrintTo(const Bite& c, std::ostream* os) {
    *os << "rexLevel=" << c.rexLevel << " force=" << c.force;
}

class BiteTest : public DinosaurTest, public testing::WithParamInterface<Bite> {};

// Classes 0, 1 and 2 give 15, 20 and 30. A class on either side of that range leaves the force at
// 0 and logs one error, without stopping the start.
TEST_P(BiteTest, TheBiteClassSetsTheBiteForce) {
    LogCapture log;
    BuildScene({.rexLevel = GetParam().rexLevel});
    EXPECT_EQ(Body()->BiteForce, GetParam().force);
    const bool valid = GetParam().rexLevel >= 0 && GetParam().rexLevel <= 2;
    EXPECT_EQ(log.Texts(LogLevel::Error).size(), valid ? 0u : 1u);
}

INSTANTIATE_TEST_SUITE_P(Classes, BiteTest,
                         testing::Values(Bite{0, 15}, Bite{1, 20}, Bite{2, 30}, Bite{3, 0},
                                         Bite{-1, 0}));

TEST_F(DinosaurTest, EachStepAddsAQuarterOfTheForwardSpeedToTheDistance) {
    BuildScene({.forwardSpeed = 6.f});
    {
        // The capture has its own block so that it covers only the steps taken before a
        // DistanceManager exists.
        LogCapture log;
        for (int i = 0; i < 3; ++i) Body()->MeterPass();
        EXPECT_EQ(log.Count(LogLevel::Warning,
                            "RexController on Dinosaur 1: no DistanceManager; "
                            "steps are not counted."),
                  1u);
    }
    auto& distance = Make<game::DistanceManager>("distance");
    // The new manager needs a frame before Instance points to it.
    tw.Frame();
    ASSERT_EQ(game::DistanceManager::Instance.Get(), &distance);
    const float before = distance.currentDistance;
    // The walking clips send the step by name.
    EXPECT_TRUE(tw->SendMessage(*Dinosaur(), "MeterPass"));
    // A quarter of the forward speed: 6 / 4 = 1.5.
    EXPECT_FLOAT_EQ(distance.currentDistance - before, 1.5f);
    controls->OnBoastButtonEnter();
    Body()->MeterPass();
    // Boosting raises the speed from 6 to 11, and 11 / 4 = 2.75 comes on top of the first step,
    // 4.25 in all. The step therefore reads the speed at the moment of the call.
    EXPECT_FLOAT_EQ(distance.currentDistance - before, 1.5f + 2.75f);
}

TEST_F(DinosaurTest, DeathAndReviveSetTheirOwnTriggers) {
    BuildScene();
    Body()->OnDeath();
    // The trigger is only consumed when the animator updates, so the state is read after a frame.
    tw.Frame();
    EXPECT_EQ(AnimState(), "Death");
    Body()->Revive();
    tw.Frame();
    EXPECT_EQ(AnimState(), "BackToLife");
}

TEST_F(DinosaurTest, AMissedAttackDropsTheGrabAndDestroysTheTargetOnlyWhenNear) {
    BuildScene();
    game::RexController& body = *Body();
    platform::GameObject& prey = testing_support::MakeObject("prey");
    body.Ally = prey;
    body.isGrabed = true;
    body.AttackMissed();
    tw.Frame();
    // ObjectNear has not been set yet: the miss clears the grab flag but leaves the target alone.
    EXPECT_FALSE(body.ReturnGrabStatus());
    EXPECT_TRUE(body.Ally);

    body.ObjectNear = true;
    body.isGrabed = true;
    body.AttackMissed();
    // The target is checked after a frame, by which time the destruction has taken effect. The
    // prey reference must not be used from here on.
    tw.Frame();
    EXPECT_FALSE(body.isGrabed);
    EXPECT_FALSE(body.Ally);
    // With the target gone a further miss is harmless.
    body.AttackMissed();
}

TEST_F(DinosaurTest, TheAbilityAreaAndTheClimberFollowTheirCalls) {
    BuildScene();
    game::RexController& body = *Body();
    body.ActiveAbilityArea(true);  // none set: nothing to switch
    platform::GameObject& area = testing_support::MakeObject("area", &Dinosaur()->transform());
    // Switched off first, so that the next call has a visible effect.
    area.SetActive(false);
    body.AbilityArea = area.transform();
    body.ActiveAbilityArea(true);
    EXPECT_TRUE(area.activeSelf());
    body.ActiveAbilityArea(false);
    EXPECT_FALSE(area.activeSelf());

    EXPECT_TRUE(tw->SendMessage(*Dinosaur(), "Boast"));
    EXPECT_EQ(Dinosaur()->GetComponent<platform::LedgeClimber>()->moveSpeed, 8.f);
}

TEST_F(DinosaurTest, ADinosaurOutsideARunStillStartsAndNamesWhatIsMissing) {
    LogCapture log;
    // The template holds nothing but the body, and no HUD was built, so each lookup at start comes
    // back empty.
    platform::Template lone{"Lone", [](platform::GameObject& root) {
                                root.AddComponent<game::RexController>().RexLevel = 2;
                            }};
    auto dino = tw->Instantiate(lone);
    tw.Frame();
    EXPECT_EQ(dino->GetComponent<game::RexController>()->BiteForce, 30);
    // The jump clip sends the boost event at every take-off: one line is enough.
    for (int i = 0; i < 3; ++i) tw->SendMessage(*dino, "Boast");
    // The whole list is compared, so the order of the messages counts as well as their text, and
    // any extra line fails the test.
    EXPECT_EQ(log.Texts(LogLevel::Error),
              (std::vector<std::string>{
                  "RexController: the scene has no TrexButtonController.",
                  "RexController: the scene has no UIManager.",
                  "RexController on Lone: no SkinnedMeshRenderer; the starving tint has nothing "
                  "to colour.",
                  "RexController: the scene has no StarvingEffect.",
                  "RexController on Lone: no LedgeClimber; the boost event changes nothing."}));
}

}  // namespace
