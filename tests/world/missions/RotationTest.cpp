// The mission rotation and the banner: one mission on at a time, drawn among the missions still
// there with the last listed a spare, and a banner that needs both of its parts.
#include <gtest/gtest.h>

#include "platform/core/Log.hpp"
#include "tests/world/missions/MissionScene.hpp"

namespace {

using mission_test::MissionTest;
using platform::GameObject;
using platform::LogCapture;
using platform::LogLevel;

TEST_F(MissionTest, TheRotationNeverDrawsTheSpareNorAGoneMission) {
    BuildMissions();
    GameObject& a = MakeFight({.name = "A"});
    GameObject& b = MakeFight({.name = "B"});
    GameObject& c = MakeFight({.name = "C"});
    auto& rotation = Rotation({&a, &b, &c});
    tw.Frame();
    int draws[3] = {0, 0, 0};
    GameObject* all[3] = {&a, &b, &c};
    for (int i = 0; i < 40; ++i) {
        for (GameObject* m : all) m->SetActive(false);
        rotation.InitializeMissions();
        for (int k = 0; k < 3; ++k) draws[k] += all[k]->activeSelf();
    }
    EXPECT_GT(draws[0], 0);
    EXPECT_GT(draws[1], 0);
    EXPECT_EQ(draws[2], 0);
    EXPECT_EQ(draws[0] + draws[1], 40);

    // A is won and gone: the draw lands on B every time.
    for (GameObject* m : all) m->SetActive(false);
    platform::Destroy(a);
    tw.Frame();
    for (int i = 0; i < 10; ++i) {
        b.SetActive(false);
        rotation.InitializeMissions();
        EXPECT_TRUE(b.activeSelf());
    }
    EXPECT_FALSE(c.activeSelf());

    // None left but the spare: nothing is switched on, and it says so.
    platform::Destroy(b);
    tw.Frame();
    LogCapture log;
    rotation.SpawnMissionDelay(10.f);
    Seconds(9.75f);
    EXPECT_FALSE(
        log.Contains(LogLevel::Warning, "OverallMissionProgress: no mission left to switch on."));
    Seconds(0.5f);
    EXPECT_EQ(log.Count(LogLevel::Warning, "OverallMissionProgress: no mission left to switch on."),
              1u);
    EXPECT_FALSE(c.activeSelf());
}

TEST_F(MissionTest, ALongFrameAfterAFightsEndDoesNotDrawThatFightAgain) {
    BuildMissions();
    GameObject& only = MakeFight({.name = "Only", .enemies = 5});
    GameObject& spare = MakeFight({.name = "Spare", .at = {-60.f, 0.f, 100.f}});
    Rotation({&only, &spare});
    tw.Frame();
    game::FightManager& fight = *only.GetComponent<game::FightManager>();
    Enter(fight);
    for (GameObject* e : Enemies(fight)) Catch(*e);
    ASSERT_TRUE(fight.ended());
    // One frame past both the fight's removal and the next draw: the draw must not count the
    // ended fight as a mission still to play.
    LogCapture log;
    tw->Frame(10.5f);
    EXPECT_EQ(log.Count(LogLevel::Warning, "OverallMissionProgress: no mission left to switch on."),
              1u);
    EXPECT_FALSE(spare.activeSelf());
}

TEST_F(MissionTest, WithOneMissionListedItIsTheOneDrawnAtTheStart) {
    BuildMissions();
    GameObject& only = MakeFight({.name = "Only"});
    Rotation({&only});
    tw.Frame();
    EXPECT_TRUE(only.activeSelf());
}

TEST_F(MissionTest, ASecondRotationDestroysItselfAndSwitchesNothingOn) {
    BuildMissions();
    GameObject& a = MakeFight({.name = "A"});
    GameObject& b = MakeFight({.name = "B"});
    auto& first = Rotation({});
    auto& second = Rotation({&a, &b});
    platform::Ref<GameObject> secondObject(second.gameObject());
    tw.Frame();
    EXPECT_EQ(game::OverallMissionProgress::Instance.Get(), &first);
    EXPECT_FALSE(secondObject);
    EXPECT_FALSE(a.activeSelf());
    EXPECT_FALSE(b.activeSelf());
}

TEST_F(MissionTest, TheBannerShowsASpriteAndTextOnlyWithBothParts) {
    BuildMissions();
    banner->UpdateMissionDisplay(platform::Sprite{"Meadow"}, "Catch the herd");
    EXPECT_EQ(banner->imageComponent->sprite.name, "Meadow");
    EXPECT_EQ(banner->textComponent->text, "Catch the herd");
    banner->textdisplayActive(true);
    EXPECT_TRUE(banner->textdisplay->activeSelf());
    banner->textComponent.Reset();
    banner->UpdateMissionDisplay(platform::Sprite{"Ridge"}, "Clear the ridge");
    EXPECT_EQ(banner->imageComponent->sprite.name, "Meadow");

    LogCapture log;
    GameObject& o = Obj("Half", nullptr, false);
    o.AddComponent<game::MissionTextDisplay>().imageComponent = *banner->imageComponent;
    o.SetActive(true);
    EXPECT_EQ(log.Count(LogLevel::Error, "Image or Text component is not assigned!"), 1u);
}

}  // namespace
