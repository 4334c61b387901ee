// Experience and the player level: a bar and a label, a level-up at 2500 points with its pop-up,
// and both numbers kept in the save kit's file whenever they change.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <sstream>
#include <string>

#include "data/Missions.hpp"
#include "platform/core/Log.hpp"
#include "tests/world/missions/MissionScene.hpp"

namespace {

using mission_test::MissionTest;
using platform::LogCapture;
using platform::LogLevel;

TEST_F(MissionTest, AFreshSaveShowsLevelOneAndAnEmptyBar) {
    BuildMissions();
    // The label shows the stored level plus one: level 0 reads "1".
    EXPECT_EQ(levelLabel->text, "1");
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.f);
}

TEST_F(MissionTest, ThreeFightsLevelUpOnceAndDropThePointsOverTheThreshold) {
    BuildMissions();
    levels->AddExperience(1000);
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.4f);
    levels->AddExperience(1000);
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.8f);
    LogCapture log;
    // 2000 + 1000 = 3000 passes 2500, but the 500 left over are not carried into the next level.
    levels->AddExperience(1000);
    EXPECT_EQ(levels->playerLevel, 1);
    EXPECT_EQ(levels->experiencePoints, 0);  // not 500
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.f);
    EXPECT_EQ(levelLabel->text, "2");
    EXPECT_EQ(Popup(), "Level Up!New Item Unlock Check Progress");
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Level Up! Current Level: 1"));
    tw.Frame();
    // The fallback of -1 tells a missing key from a stored 0, which matters most for the points.
    EXPECT_EQ(platform::SaveKit::LoadInt("PlayerLevel", -1), 1);
    EXPECT_EQ(platform::SaveKit::LoadInt("ExperiencePoints", -1), 0);
}

// from is the stored level before the step, one below the number on the label.
struct LevelUpText {
    int from;
    const char* popup;
};

void PrintTo(const LevelUpText& c, std::ostream* os) {
    *os << "from=" << c.from;
}

class LevelUpPopups : public MissionTest, public testing::WithParamInterface<LevelUpText> {};

TEST_P(LevelUpPopups, NameTheUnlocksUpToLevelNine) {
    BuildMissions();
    levels->playerLevel = GetParam().from;
    // The switch acts in the next frame and clears itself, so one setting gives exactly one level.
    levels->isTestLevelUp = true;
    tw.Frame();
    EXPECT_FALSE(levels->isTestLevelUp);
    EXPECT_EQ(levels->playerLevel, GetParam().from + 1);
    EXPECT_EQ(Popup(), GetParam().popup);
}
// The cases sit at the edge: 8 to 9 still announces an unlock, 9 to 10 does not. The trailing
// space belongs to the last text.
INSTANTIATE_TEST_SUITE_P(Levels, LevelUpPopups,
                         testing::Values(LevelUpText{2, "Level Up!New Item Unlock Check Progress"},
                                         LevelUpText{8, "Level Up!New Item Unlock Check Progress"},
                                         LevelUpText{9, "Level Up! "}));

TEST_F(MissionTest, ExperienceSurvivesASceneRebuild) {
    BuildMissions();
    levels->AddExperience(1000);
    levels->AddExperience(1000);
    tw.Frame();
    // The next run's scene: a new manager loads what the file holds.
    platform::Destroy(levels->gameObject());
    tw.Frame();
    // Closing and opening again makes the new manager read the file rather than values still held
    // in memory.
    platform::SaveKit::Close();
    platform::SaveKit::Open(tw.dataDir() / platform::SaveKit::kFileName);
    // Created switched off, so the bar and the label are wired before the manager starts and shows
    // what it loaded.
    platform::GameObject& again = Obj("PlayerLevelAgain", nullptr, false);
    auto& next = again.AddComponent<game::PlayerLevelManager>();
    auto& nextBar = Obj("Bar", &again.transform()).AddComponent<platform::Image>();
    auto& nextLabel = Obj("Label", &again.transform()).AddComponent<platform::Text>();
    next.experienceBar = nextBar;
    next.textlvl = nextLabel;
    again.SetActive(true);
    tw.Frame();
    EXPECT_EQ(next.experiencePoints, 2000);
    EXPECT_EQ(next.playerLevel, 0);
    EXPECT_FLOAT_EQ(nextBar.fillAmount(), 0.8f);
    EXPECT_EQ(nextLabel.text, "1");
    // The third fight of the next run levels up.
    next.AddExperience(1000);
    // Loaded points count like earned ones: 2000 + 1000 passes 2500.
    EXPECT_EQ(next.playerLevel, 1);
    EXPECT_EQ(next.experiencePoints, 0);
}

TEST_F(MissionTest, StoredNumbersBelowZeroAreRefusedAndAHugeAwardStillLevelsUp) {
    // Written before BuildMissions because the manager loads at its start. The fixture's
    // constructor has already opened the save.
    platform::SaveKit::SaveInt("PlayerLevel", -3);
    platform::SaveKit::SaveInt("ExperiencePoints", -700);
    LogCapture log;
    BuildMissions();
    EXPECT_EQ(levels->playerLevel, 0);
    EXPECT_EQ(levels->experiencePoints, 0);
    EXPECT_EQ(levelLabel->text, "1");
    EXPECT_TRUE(log.Contains(
        LogLevel::Warning, "PlayerLevelManager: stored PlayerLevel -3 is below zero; keeping 0."));
    EXPECT_TRUE(
        log.Contains(LogLevel::Warning,
                     "PlayerLevelManager: stored ExperiencePoints -700 is below zero; keeping 0."));
    levels->AddExperience(1000);
    // 1000 plus the largest int32 does not fit in an int32. A wrapped sum would be negative and
    // miss the threshold; the level must rise by one instead.
    levels->AddExperience(std::numeric_limits<int32_t>::max());
    EXPECT_EQ(levels->playerLevel, 1);
    EXPECT_EQ(levels->experiencePoints, 0);
}

// A stored level at the int's limit is shown one higher, in full, by the label and by the
// runner's state line; a level-up keeps it there.
TEST_F(MissionTest, AStoredLevelAtItsLimitIsShownOneHigher) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    platform::SaveKit::SaveInt("PlayerLevel", kMax);
    BuildMissions();
    EXPECT_EQ(levels->playerLevel, kMax);
    EXPECT_EQ(levelLabel->text, "2147483648");
    std::ostringstream state;
    game::data::DescribeMissions(state);
    EXPECT_NE(state.str().find("player level: 2147483648, experience 0 of 2500\n"),
              std::string::npos)
        << state.str();
    levels->AddExperience(2500);
    EXPECT_EQ(levels->playerLevel, kMax);
    EXPECT_EQ(levelLabel->text, "2147483648");
    EXPECT_EQ(Popup(), "Level Up! ");
}

TEST_F(MissionTest, TheResetSwitchSavesLevelZeroAndKeepsThePoints) {
    BuildMissions();
    levels->playerLevel = 4;
    // 700 lies below the threshold, so no level-up can interfere, and it differs from both 0 and
    // the -1 fallback.
    levels->experiencePoints = 700;
    levels->ResetTestLevelUp = true;
    tw.Frames(2);
    EXPECT_EQ(levels->playerLevel, 0);
    EXPECT_EQ(platform::SaveKit::LoadInt("PlayerLevel", -1), 0);
    EXPECT_EQ(platform::SaveKit::LoadInt("ExperiencePoints", -1), 700);
}

}  // namespace
