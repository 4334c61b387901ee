/*
 * Checks what outlasts a single run: achievement marks, distance totals, the flag that opens the
 * menu interstitial, and the tutorial mark. Each test builds the shared scene, calls a game
 * component, then reads the recorded service requests, the ad count or the preferences. Requests
 * to the games and ad services are answered on a later frame, so a frame run between two checks is
 * what separates "asked" from "answered". Values a component should find at its start are stored
 * before the scene is built. The distance tests add their own tracker, which the scene does not
 * contain.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Log.hpp"
#include "platform/services/AdSdk.hpp"
#include "run/AchievementIds.hpp"
#include "run/DistanceManager.hpp"
#include "state/StringKeys.hpp"
#include "tests/run/RunScene.hpp"

using game::AchievementIds;
using game::DistanceManager;
using platform::AdSdk;
using platform::Prefs;
using run_test::RunTest;
using Kind = platform::GamesService::RequestKind;

namespace {

// The stored number decides eligibility: up to and including 100 an achievement may still be
// reported, and 101 is the first value refused. That is why a successful report is marked with 101
// and not 100. A key that was never stored counts as eligible.
TEST_F(RunTest, EligibleUntilTheReportedMark) {
    Build();
    const std::pair<int, bool> cases[] = {{0, true}, {1, true}, {100, true}, {101, false}};
    for (auto [stored, eligible] : cases) {
        Prefs::SetInt("SomeAchievement", stored);
        EXPECT_EQ(achievements->EliglbilityCheck("SomeAchievement"), eligible) << stored;
    }
    EXPECT_TRUE(achievements->EliglbilityCheck("NeverStored"));
}

TEST_F(RunTest, UnlockReportsOnceAndMarksOnTheAnswer) {
    Build();
    tw.Frame();
    ASSERT_TRUE(signIn->isAutherrized);
    achievements->UnlockAchievement(AchievementIds::BabyFeast);
    EXPECT_EQ(Reports(Kind::AchievementProgress, AchievementIds::BabyFeast), 1u);
    EXPECT_EQ(platform::GamesService::Get().requests().back().progress, 100.0);
    EXPECT_EQ(Prefs::GetInt(AchievementIds::BabyFeast), 0);  // not before the answer
    // This frame delivers the answer, which writes 101 and flushes it. The second unlock then
    // finds the mark and makes no request, so the count stays at 1.
    tw.Frame();
    EXPECT_EQ(CommittedInt(AchievementIds::BabyFeast), 101);
    achievements->UnlockAchievement(AchievementIds::BabyFeast);
    EXPECT_EQ(Reports(Kind::AchievementProgress, AchievementIds::BabyFeast), 1u);
}

// A refused report leaves no mark, so the next unlock reports again.
TEST_F(RunTest, RefusedReportIsMadeAgain) {
    Build();
    tw.Frame();
    // Set before the unlock, since the answer to that request is what has to fail.
    platform::GamesService::Get().settings.reportsSucceed = false;
    achievements->UnlockAchievement(AchievementIds::ZapMaster);
    tw.Frame();
    // Tests for the key itself, as a read with the default 0 could not tell a missing mark from a
    // stored 0.
    EXPECT_FALSE(Prefs::HasKey(AchievementIds::ZapMaster));
    EXPECT_TRUE(achievements->EliglbilityCheck(AchievementIds::ZapMaster));
    platform::GamesService::Get().settings.reportsSucceed = true;
    achievements->UnlockAchievement(AchievementIds::ZapMaster);
    // The count covers requests, not successes: the refused one and the repeated one make 2.
    EXPECT_EQ(Reports(Kind::AchievementProgress, AchievementIds::ZapMaster), 2u);
    tw.Frame();
    EXPECT_EQ(CommittedInt(AchievementIds::ZapMaster), 101);
}

TEST_F(RunTest, SignedOutNothingIsReportedOrMarked) {
    Build({.signedIn = false});
    tw.Frame();
    ASSERT_FALSE(signIn->isAutherrized);
    achievements->UnlockAchievement(AchievementIds::BabyFeast);
    // Gives an answer time to arrive, so the missing mark below is not just a check made too
    // early.
    tw.Frame();
    EXPECT_EQ(Reports(Kind::AchievementProgress), 0u);
    EXPECT_FALSE(Prefs::HasKey(AchievementIds::BabyFeast));
}

TEST_F(RunTest, AchievementAndLeaderboardScreens) {
    Build();
    tw.Frame();
    achievements->ShowAchivementsui();
    achievements->ShowLeaderBoard();
    EXPECT_EQ(Reports(Kind::ShowAchievements), 1u);
    EXPECT_EQ(Reports(Kind::ShowLeaderboard, game::AchivementManger::leaderboardId), 1u);
}

// Adds a distance tracker to the scene on request. The static Instance is reset after each test so
// that the next one does not meet a tracker from an earlier world.
class DistanceTest : public RunTest {
  protected:
    DistanceManager& Tracker() {
        auto& d = Obj("Distance", nullptr).AddComponent<DistanceManager>();
        // The tracker starts in this frame and picks up the stored totals and the chosen dinosaur,
        // so preferences must be set before Tracker() is called.
        tw.Frame();
        return d;
    }
    void TearDown() override { DistanceManager::Instance.Reset(); }
};

TEST_F(DistanceTest, StepsAddUpAndAreStoredWithTheirHistory) {
    Build();
    DistanceManager& d = Tracker();
    for (int i = 0; i < 3; ++i) d.UpdateDistance(1.5f);
    EXPECT_FLOAT_EQ(d.currentDistance, 4.5f);
    // The history holds the running distance after each step, not the step lengths: three steps of
    // 1.5 give 1.50, 3.00 and 4.50, each followed by a space.
    EXPECT_EQ(d.distanceHistory, "1.50 3.00 4.50 ");
    // A second store opened on the same file sees only what was committed, not values still held
    // in memory. The default of -1 would expose a key that was not written.
    platform::PreferencesStore committed(file());
    EXPECT_FLOAT_EQ(committed.GetFloat("TotalDistance", -1.f), 4.5f);
    EXPECT_FLOAT_EQ(committed.GetFloat("HighestDistance", -1.f), 4.5f);
    EXPECT_EQ(committed.GetString("DistanceHistory", ""), "1.50 3.00 4.50 ");
    d.UpdateUI();  // no label: nothing
    auto& label = Obj("DistanceText", nullptr).AddComponent<platform::StyledText>();
    d.distanceText = label;
    d.UpdateUI();
    EXPECT_EQ(label.text,
              "Current Distance: 4.50\nTotal Distance: 4.50\nHighest Distance: 4.50\n"
              "Distance History: 1.50 3.00 4.50 ");
}

TEST_F(DistanceTest, StoredTotalsGrowAndTheLongestIsKept) {
    Prefs::SetFloat("TotalDistance", 100.f);
    Prefs::SetFloat("HighestDistance", 50.f);
    Prefs::SetString("DistanceHistory", "50.00 ");
    Build();
    DistanceManager& d = Tracker();
    d.UpdateDistance(2.f);
    // The total grows from the stored 100 to 102, while the longest stays 50 because this run has
    // covered only 2. The new entry goes behind the stored history.
    EXPECT_FLOAT_EQ(d.totalDistance, 102.f);
    EXPECT_FLOAT_EQ(d.highestDistance, 50.f);
    EXPECT_EQ(d.distanceHistory, "50.00 2.00 ");
}

// Index 0's threshold is 500: asked for at the first step above it, and not again once marked.
TEST_F(DistanceTest, AchievementAboveTheThreshold) {
    Build();
    tw.Frame();
    DistanceManager& d = Tracker();
    EXPECT_EQ(d.PlayerAchivementKey, AchievementIds::DinoDomination);
    // Reaching exactly 500 asks for nothing; the next half step makes 500.5, which is above the
    // threshold.
    d.UpdateDistance(500.f);
    EXPECT_EQ(Reports(Kind::AchievementProgress), 0u);
    d.UpdateDistance(0.5f);
    EXPECT_EQ(Reports(Kind::AchievementProgress, AchievementIds::DinoDomination), 1u);
    // The answer arrives here and marks the achievement, so the further step to 501.5 makes no
    // second request.
    tw.Frame();
    d.UpdateDistance(1.f);
    EXPECT_EQ(Reports(Kind::AchievementProgress), 1u);
}

// A second tracker leaves the first in place; the first takes the dinosaur handed over for the
// run at its next step.
TEST_F(DistanceTest, OneTrackerLivesOnAndFollowsTheDinosaur) {
    Build({.dinosaur = 2});
    DistanceManager& first = Tracker();
    first.UpdateDistance(3.f);
    players->playerLevel = 5;
    Obj("Distance2", nullptr).AddComponent<DistanceManager>();
    tw.Frame();
    tw.Frame();
    EXPECT_EQ(DistanceManager::Instance.Get(), &first);
    // The level is already 5, but the key still belongs to dinosaur 2: frames alone do not switch
    // it, only the next step does. The distance is kept across the switch, 3 plus 1 giving 4.
    EXPECT_EQ(first.PlayerAchivementKey, AchievementIds::GlacialExplorer);
    first.UpdateDistance(1.f);
    EXPECT_EQ(first.PlayerAchivementKey, AchievementIds::AvianExplorer);
    EXPECT_FLOAT_EQ(first.PlayerAchivementDistance, 10000.f);
    EXPECT_FLOAT_EQ(first.currentDistance, 4.f);
}

TEST_F(DistanceTest, BrokenStepIsIgnored) {
    Build();
    DistanceManager& d = Tracker();
    d.UpdateDistance(1.f);
    // Adding a NaN would turn the total into NaN for good, as any later sum with it stays NaN. The
    // total must therefore still be 1.
    d.UpdateDistance(std::nanf(""));
    EXPECT_FLOAT_EQ(d.totalDistance, 1.f);
}

// The menu interstitial: only after a coin-paying kill on this device and while ads are allowed;
// shown at once, with the next requested straight away.
TEST_F(RunTest, MenuInterstitial) {
    Build();
    // The first interstitial finishes loading by the end of this frame, so the refusals below come
    // from the two conditions and not from a missing ad.
    tw.Frame();
    ASSERT_TRUE(interstitial->IsLoaded());
    auto shown = [] { return AdSdk::Get().CountShown(AdSdk::AdKind::Interstitial); };
    ads->isAllowed = true;
    ads->ShowMenuInterstitialAd();
    EXPECT_EQ(shown(), 0u);  // no coin-paying kill yet
    Prefs::SetInt(game::StringKeys::Key_GamePlay_Complete, 1);
    ads->isAllowed = false;
    ads->ShowMenuInterstitialAd();
    EXPECT_EQ(shown(), 0u);
    ads->isAllowed = true;
    ads->ShowMenuInterstitialAd();
    EXPECT_EQ(shown(), 1u);
    EXPECT_EQ(interstitial->state(), platform::AdSdkInterstitial::State::Loading);
    EXPECT_FALSE(ads->ISELIGIBLE);  // no cool-down involved

    // Not ready: an error line, nothing shown.
    platform::LogCapture log;
    ads->ShowMenuInterstitialAd();
    EXPECT_EQ(shown(), 1u);
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "Interstitial ad is not ready yet."));
    // The ad requested by the previous show is loaded in this frame, which makes the second show
    // possible.
    tw.Frame();
    ads->ShowMenuInterstitialAd();
    EXPECT_EQ(shown(), 2u);
}

TEST_F(RunTest, InterstitialWithoutFill) {
    Build();
    // Changed after the build, so a fresh load is requested to meet the new setting. Both other
    // conditions are then opened, leaving the failed load as the reason that nothing is shown.
    AdSdk::Get().settings.interstitialFills = false;
    interstitial->LoadAd();
    tw.Frame();
    EXPECT_EQ(interstitial->state(), platform::AdSdkInterstitial::State::Failed);
    Prefs::SetInt(game::StringKeys::Key_GamePlay_Complete, 1);
    ads->isAllowed = true;
    ads->ShowMenuInterstitialAd();
    EXPECT_EQ(AdSdk::Get().CountShown(AdSdk::AdKind::Interstitial), 0u);
}

TEST_F(RunTest, TutorialReadsItsMark) {
    // Stored before the build, because the tutorial has already read its mark by the time Build
    // returns.
    Prefs::SetInt("TutorialCompleted", 1);
    Build();
    EXPECT_EQ(game::TutorialManager::instance.Get(), tutorial);
    EXPECT_TRUE(tutorial->tutorialCompleted);
}

}  // namespace
