// The main scene's missions as the runner plays them: the tutorial leads the first run, one
// mission is on from the start of play, and the autoplay walks into a fight and wins it.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "platform/storage/SaveKit.hpp"
#include "player/HungerManger.hpp"
#include "tests/app/MainSceneFixture.hpp"
#include "world/ExportFight/FightManager.hpp"
#include "world/ExportFight/MissionTextDisplay.hpp"
#include "world/ExportFight/OverallMissionProgress.hpp"
#include "world/ExportFight/PlayerLevelManager.hpp"
#include "world/TutorialManager.hpp"

namespace {

using platform::GameObject;
using platform::LogCapture;
using platform::LogLevel;

class MainSceneMissions : public app_test::MainSceneFixture {
  protected:
    MainSceneMissions() {
        platform::SaveKit::Open(tw.dataDir() / platform::SaveKit::kFileName);
        // A first run: the fixture starts past the tutorial, these tests are about it.
        platform::Prefs::SetInt("TutorialCompleted", 0);
    }
    ~MainSceneMissions() override { platform::SaveKit::Close(); }

    int OnMissions() {
        int on = 0;
        for (const auto& m : game::OverallMissionProgress::Instance->activeMissions)
            on += m && m->activeSelf();
        return on;
    }
};

TEST_F(MainSceneMissions, PlayStartsWithOneMissionAndTheTutorialFrozenMeter) {
    Load();
    Play(0);
    Frame();
    ASSERT_TRUE(game::OverallMissionProgress::Instance);
    EXPECT_EQ(OnMissions(), 1);
    // The respawning arena is the list's spare: never drawn.
    EXPECT_FALSE(game::OverallMissionProgress::Instance->activeMissions.back()->activeSelf());
    auto* tutorial = game::TutorialManager::instance.Get();
    ASSERT_TRUE(tutorial);
    EXPECT_TRUE(tutorial->TutorialPanel->activeSelf());
    EXPECT_TRUE(tutorial->tutorialSteps[0]->activeSelf());
    EXPECT_TRUE(game::HungerManger::instance->istuturial);
    ASSERT_TRUE(game::MissionTextDisplay::instance);
    EXPECT_TRUE(game::MissionTextDisplay::instance->textdisplay->activeSelf());
    EXPECT_FALSE(game::MissionTextDisplay::instance->textComponent->text.empty());
}

TEST_F(MainSceneMissions, AStoredLevelAtItsLimitIsShownOneHigher) {
    platform::SaveKit::SaveInt(game::PlayerLevelManager::kLevelKey,
                               std::numeric_limits<int32_t>::max());
    Load();
    Play(0);
    Frame();
    auto* levels = game::PlayerLevelManager::instance.Get();
    ASSERT_TRUE(levels);
    ASSERT_TRUE(levels->textlvl);
    EXPECT_EQ(levels->textlvl->text, "2147483648");
}

TEST_F(MainSceneMissions, TheAutoplayFinishesTheTutorialAndWinsAMission) {
    Load();
    Play(0, 1e9);
    LogCapture log;
    bool won = false;
    for (int i = 0; i < 64 * 240 && !won; ++i) {
        Frame();
        won = log.Count(LogLevel::Info, "Fight Over!") > 0;
    }
    ASSERT_TRUE(won);
    EXPECT_EQ(platform::Prefs::GetInt("TutorialCompleted", 0), 1);
    EXPECT_FALSE(game::HungerManger::instance->istuturial);
    ASSERT_TRUE(game::PlayerLevelManager::instance);
    EXPECT_EQ(game::PlayerLevelManager::instance->experiencePoints, 1000);
    tw.Frame();
    EXPECT_EQ(platform::SaveKit::LoadInt(game::PlayerLevelManager::kExperienceKey, -1), 1000);
    // The next mission comes 10 s after the end.
    const int before = OnMissions();
    for (int i = 0; i < 64 * 11; ++i) Frame();
    EXPECT_EQ(OnMissions(), before);  // the won one went, another came
    EXPECT_GE(OnMissions(), 1);
}

}  // namespace
