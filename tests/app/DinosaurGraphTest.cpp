// The dinosaurs' animator graph: which states the triggers and the speed reach, and which clip
// events the body, the sounds and the distance counter hear, in what order.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/DinosaurTables.hpp"
#include "data/Dinosaurs.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/core/Log.hpp"
#include "tests/support/TestWorld.hpp"

namespace {

// Hears every event the graph's clips send.
class Ears : public platform::Component {
  public:
    std::vector<std::string> heard;
    static void Messages(platform::MessageTable& t) {
        for (const char* name :
             {"Step1", "Step2", "MeterPass", "Boast", "TrexBitePlay", "Grabe", "EndAttack",
              "TrexRoarplay", "TrexRoarStop", "TrexDeathRoarplay", "TrexDeathRoarStop"})
            t.AddCustom<Ears>(
                name, 0, [name](Ears& e, const platform::MessageArg&) { e.heard.push_back(name); });
    }
};

class DinosaurGraphTest : public ::testing::Test {
  protected:
    DinosaurGraphTest() {
        platform::GameObject& o = testing_support::MakeObject("Dinosaur00");
        ears = &o.AddComponent<Ears>();
        animator = &o.AddComponent<platform::Animator>(game::data::DinosaurAnimatorGraph(0));
        tw.Frame();
    }
    // Runs `seconds` and returns what was heard meanwhile.
    std::vector<std::string> Hear(float seconds) {
        ears->heard.clear();
        tw.Seconds(seconds);
        return ears->heard;
    }
    std::string State() const { return std::string(animator->currentStateName()); }

    testing_support::TestWorld tw{1.f / 50.f};
    Ears* ears = nullptr;
    platform::Animator* animator = nullptr;
};

using Heard = std::vector<std::string>;

TEST_F(DinosaurGraphTest, StandsStillUntilItMovesAndStepsTwiceACycle) {
    EXPECT_EQ(State(), "Idle");
    EXPECT_EQ(Hear(3.f), Heard{});
    animator->SetFloat("speed", 6.f);
    const float cycle = game::data::kWalkCycle[0];
    tw.Seconds(0.2f);  // the cross-fade in
    EXPECT_EQ(State(), "Movement");
    EXPECT_EQ(Hear(cycle), (Heard{"Step1", "MeterPass", "Step2", "MeterPass"}));
    animator->SetFloat("speed", 0.f);
    tw.Seconds(0.2f);
    EXPECT_EQ(State(), "Idle");
}

TEST_F(DinosaurGraphTest, TheBiteGrabsThenDamagesAndGoesBackToTheStance) {
    animator->SetTrigger("Attack");
    EXPECT_EQ(Hear(1.f), (Heard{"TrexBitePlay", "Grabe", "EndAttack"}));
    tw.Seconds(0.5f);
    EXPECT_EQ(State(), "Idle");  // through the walk, which a standing dinosaur leaves at once

    animator->SetFloat("speed", 6.f);
    tw.Seconds(0.5f);
    animator->SetTrigger("Attack");
    tw.Seconds(1.3f);
    EXPECT_EQ(State(), "Movement");
}

TEST_F(DinosaurGraphTest, DeathHoldsUntilBackToLife) {
    animator->SetFloat("speed", 6.f);
    tw.Seconds(0.5f);
    animator->SetTrigger("Death");
    const Heard dying = Hear(3.f);
    const auto roar = std::find(dying.begin(), dying.end(), "TrexDeathRoarplay");
    EXPECT_NE(roar, dying.end());
    EXPECT_EQ(std::find(roar, dying.end(), "TrexDeathRoarStop"), dying.end() - 1);
    EXPECT_EQ(State(), "Death");
    EXPECT_EQ(Hear(5.f), Heard{});  // the last pose holds; no steps while dead

    animator->SetTrigger("BackToLife");
    tw.Seconds(0.5f);
    EXPECT_EQ(State(), "BackToLife");
    tw.Seconds(1.5f);
    EXPECT_EQ(State(), "Movement");
}

TEST_F(DinosaurGraphTest, TheRoarEndsWithItsStopEvent) {
    animator->SetTrigger("Roar");
    EXPECT_EQ(Hear(2.6f), (Heard{"TrexRoarplay", "TrexRoarStop"}));
}

TEST_F(DinosaurGraphTest, EveryDinosaursGraphHasTheLocomotionStatesAndNoMistakes) {
    platform::LogCapture log;
    for (int i = 0; i < game::data::kDinosaurCount; ++i) {
        platform::GameObject& o = testing_support::MakeObject("Dinosaur");
        auto& a = o.AddComponent<platform::Animator>(game::data::DinosaurAnimatorGraph(i));
        tw.Frame();
        // What the locomotion controller fades to by name, and the floats it sets.
        for (const char* state : {"Movement", "Jump", "DoubleJump", "WallJump"}) {
            a.CrossFade(state, 0.f);
            tw.Frame();
            EXPECT_TRUE(a.IsInState(0, state)) << i << " " << state;
        }
        a.SetFloat("jumpNumber", 2.f);
        a.SetFloat("wallState", 1.f);
    }
    EXPECT_EQ(game::data::DinosaurAnimatorGraph(12), nullptr);
    EXPECT_TRUE(log.Lines().empty()) << ::testing::PrintToString(log.Lines());
}

}  // namespace
