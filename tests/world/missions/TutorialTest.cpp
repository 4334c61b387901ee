// The tutorial: its steps shown one at a time while the meter and the radar stand still, and one
// completion key read and written everywhere.
#include <gtest/gtest.h>

#include "tests/world/missions/MissionScene.hpp"

namespace {

using mission_test::MissionTest;
using platform::Prefs;

// NextStep is pressed three times for three steps: the first two presses move the shown step on,
// and the third passes the last step and ends the tutorial.
TEST_F(MissionTest, TheStepsFreezeMeterAndRadarUntilTheLastIsPassed) {
    BuildMissions();
    game::TutorialManager& t = Tutorial(3);
    tw.Frame();
    EXPECT_TRUE(t.TutorialPanel->activeSelf());
    EXPECT_TRUE(t.tutorialSteps[0]->activeSelf());
    EXPECT_FALSE(t.tutorialSteps[1]->activeSelf());
    EXPECT_TRUE(meter->istuturial);
    EXPECT_TRUE(radar->istuturial);
    // The reading is taken after the opening frame and compared three seconds later, so a drain
    // during the tutorial would show as a difference.
    const float held = meter->Current;
    Seconds(3.f);
    EXPECT_FLOAT_EQ(meter->Current, held);

    t.NextStep();
    EXPECT_FALSE(t.tutorialSteps[0]->activeSelf());
    EXPECT_TRUE(t.tutorialSteps[1]->activeSelf());
    t.NextStep();
    EXPECT_TRUE(t.tutorialSteps[2]->activeSelf());
    // Showing the last step does not count as completion; the mark is written only by the press
    // that passes it.
    EXPECT_EQ(Prefs::GetInt("TutorialCompleted", 0), 0);
    t.NextStep();
    EXPECT_TRUE(t.tutorialCompleted);
    EXPECT_EQ(Prefs::GetInt("TutorialCompleted", 0), 1);
    EXPECT_FALSE(t.TutorialPanel->activeSelf());
    EXPECT_FALSE(t.tutorialSteps[2]->activeSelf());
    EXPECT_FALSE(t.gameObject().activeSelf());
    EXPECT_FALSE(meter->istuturial);
    EXPECT_FALSE(radar->istuturial);
}

// The mark is stored before the scene is built, so it is already there when the tutorial first
// reads it.
TEST_F(MissionTest, AStoredMarkSwitchesTheTutorialOffAtStart) {
    Prefs::SetInt("TutorialCompleted", 1);
    BuildMissions();
    game::TutorialManager& t = Tutorial(3);
    tw.Frame();
    EXPECT_FALSE(t.gameObject().activeSelf());
    EXPECT_FALSE(t.TutorialPanel->activeSelf());
    EXPECT_FALSE(meter->istuturial);
}

TEST_F(MissionTest, ASceneKeyIsTheOneReadAndWritten) {
    Prefs::SetInt("TutorialCompleted", 1);  // another key's mark: not this tutorial's
    BuildMissions();
    game::TutorialManager& t = Tutorial(1, "FirstHunt");
    tw.Frame();
    EXPECT_TRUE(t.gameObject().activeSelf());
    t.NextStep();
    EXPECT_EQ(Prefs::GetInt("FirstHunt", 0), 1);
    // Cleared so that a stray write to the default key by the second completion below would show
    // up as 1.
    Prefs::SetInt("TutorialCompleted", 0);
    // Completing switched the object off, so it is switched on again before the last step is
    // passed a second time.
    t.gameObject().SetActive(true);
    t.NextStep();
    EXPECT_EQ(Prefs::GetInt("TutorialCompleted", 0), 0);
}

// Unlike passing the last step, this call only stores the mark: the panel stays up and the meter
// keeps its tutorial flag.
TEST_F(MissionTest, TuturialOffStoresTheMarkAndLeavesTheRunFrozen) {
    BuildMissions();
    game::TutorialManager& t = Tutorial(2);
    tw.Frame();
    t.TuturialOff();
    EXPECT_EQ(Prefs::GetInt("TutorialCompleted", 0), 1);
    EXPECT_TRUE(t.TutorialPanel->activeSelf());
    EXPECT_TRUE(meter->istuturial);
}

TEST_F(MissionTest, AStartIndexBeyondTheStepsShowsNoneAndTheFirstNextCompletes) {
    BuildMissions();
    // Made inactive so that the start index and the steps are in place before the component
    // starts.
    platform::GameObject& o = Obj("Late", nullptr, false);
    auto& t = o.AddComponent<game::TutorialManager>();
    t.currentStepIndex = 5;
    for (int i = 0; i < 2; ++i) t.tutorialSteps.emplace_back(Obj("S", nullptr));
    o.SetActive(true);
    tw.Frame();
    for (const auto& s : t.tutorialSteps) EXPECT_FALSE(s->activeSelf());
    t.NextStep();
    EXPECT_TRUE(t.tutorialCompleted);
}

}  // namespace
