#include <gtest/gtest.h>

#include "platform/core/Log.hpp"
#include "state/StringKeys.hpp"
#include "tests/ads/scheduler/SchedulerScene.hpp"

using platform::LogCapture;
using platform::LogLevel;

namespace ads_test {
namespace {

TEST_F(SchedulerTest, WithoutACatalogueAdsStayOffAndNothingWaits) {
    LogCapture log;
    Build(false);
    platform::Prefs::SetInt(game::StringKeys::Key_GamePlay_Complete, 1);
    tw.Frames(2);  // the start, then the answers
    EXPECT_EQ(log.Count(LogLevel::Error, "Failed to fetch game."), 1u);
    EXPECT_TRUE(interstitial->IsLoaded());
    ASSERT_TRUE(rewarded->_rewardedAd);
    Until(20.f);
    ads->ShowinterstitialAd();
    ads->ShowMenuInterstitialAd();
    Until(130.f);
    ads->ShowinterstitialAd();
    ads->ShowMenuInterstitialAd();
    EXPECT_FALSE(ads->isAllowed);
    EXPECT_FALSE(banner->hasView());  // the banner step found ads disallowed
    EXPECT_EQ(Interstitials(), 0u);
    EXPECT_EQ(ads->timer, 0.f);  // the play timer runs only while ads are allowed
    EXPECT_EQ(log.Count(LogLevel::Error, "Failed to fetch game."), 1u);

    // Rewarded videos are not gated.
    ads->ShowRewardedVideoAd(5);
    EXPECT_EQ(Rewarded(), 1u);
}

TEST_F(SchedulerTest, BannerIsTriedOnceTenSecondsAfterStart) {
    Build(true);
    Until(10.f);
    EXPECT_FALSE(banner->hasView());
    tw.Frame();  // the start ran in the first frame: due at 10.125 s
    EXPECT_TRUE(banner->hasView());
    EXPECT_TRUE(banner->visible());
    tw.Frame();
    EXPECT_EQ(sdk().CountShown(platform::AdSdk::AdKind::Banner), 1u);
    ads->HideBanner();
    EXPECT_FALSE(banner->visible());
    Until(60.f);
    EXPECT_EQ(banner->loadCount(), 1);  // never retried
}

TEST_F(SchedulerTest, AnAllowanceAfterTenSecondsGetsNoBannerButTimedInterstitials) {
    // As a catalogue answer with Status 1 at 12 s would.
    Build(false);
    Until(12.f);
    ads->isAllowed = true;
    Until(300.f);
    EXPECT_FALSE(banner->hasView());
    EXPECT_GT(Interstitials(), 0u);
}

TEST_F(SchedulerTest, BannerNeedsTheSceneToWantIt) {
    Build(true, false);
    Until(20.f);
    EXPECT_FALSE(banner->hasView());
}

// The play timer reaches 30 s in the frame the cool-down ends, before the timers run, so every
// other period finds the cool-down still on; the timer restarts either way.
TEST_F(SchedulerTest, TimedInterstitialsFollowThePlayTimerAndTheCoolDown) {
    Build(true);
    Until(30.f);
    EXPECT_EQ(ads->timer, 0.f);
    EXPECT_FALSE(ads->ISELIGIBLE);
    EXPECT_EQ(Interstitials(), 0u);
    tw.Frame();
    EXPECT_TRUE(ads->ISELIGIBLE);
    Until(59.875f);
    EXPECT_EQ(Interstitials(), 0u);
    tw.Frame();  // 60 s
    EXPECT_EQ(Interstitials(), 1u);
    EXPECT_FALSE(ads->ISELIGIBLE);
    Until(90.f);
    EXPECT_EQ(Interstitials(), 1u);
    Until(120.f);
    EXPECT_EQ(Interstitials(), 2u);
    EXPECT_EQ(ads->timer, 0.f);
}

TEST_F(SchedulerTest, EventInterstitialsKeepTheCoolDown) {
    Build(true);
    Until(20.f);
    ads->ShowinterstitialAd();  // a kill at 20 s: still in the first 30 s
    EXPECT_EQ(Interstitials(), 0u);
    Until(35.f);
    ads->ShowinterstitialAd();
    EXPECT_EQ(Interstitials(), 1u);
    Until(45.f);
    ads->ShowinterstitialAd();  // 10 s later
    EXPECT_EQ(Interstitials(), 1u);
    Until(65.f);
    ads->ShowinterstitialAd();
    EXPECT_EQ(Interstitials(), 2u);
}

TEST_F(SchedulerTest, CoolDownRestartsEvenWhenNoAdWasReady) {
    sdk().settings.interstitialFills = false;
    Build(true);
    Until(35.f);
    LogCapture log;
    ads->ShowinterstitialAd();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Interstitial ad is not ready yet."));
    EXPECT_EQ(Interstitials(), 0u);
    EXPECT_FALSE(ads->ISELIGIBLE);
    Until(64.875f);
    EXPECT_FALSE(ads->ISELIGIBLE);
    tw.Frame();
    EXPECT_TRUE(ads->ISELIGIBLE);
}

TEST_F(SchedulerTest, MenuInterstitialHasNoCoolDownButNeedsACoinPayingKill) {
    Build(true);
    Until(35.f);
    ads->ShowMenuInterstitialAd();  // no coin-paying kill on this device yet
    EXPECT_EQ(Interstitials(), 0u);
    ads->ShowinterstitialAd();
    EXPECT_EQ(Interstitials(), 1u);
    tw.Frame();  // the next interstitial arrives
    platform::Prefs::SetInt(game::StringKeys::Key_GamePlay_Complete, 1);
    ads->ShowMenuInterstitialAd();
    EXPECT_EQ(Interstitials(), 2u);
    EXPECT_FALSE(ads->ISELIGIBLE);  // left as the event interstitial set it
    ads->isAllowed = false;
    tw.Frame();
    ads->ShowMenuInterstitialAd();
    EXPECT_EQ(Interstitials(), 2u);
}

TEST_F(SchedulerTest, AMissionHoldsThePlayTimerButNotTheEventInterstitials) {
    Build(true);
    Until(10.f);
    ads->isMission = true;
    const float held = ads->timer;
    Until(310.f);  // five minutes in the fight
    EXPECT_EQ(ads->timer, held);
    EXPECT_EQ(Interstitials(), 0u);
    ads->ShowinterstitialAd();  // the fight's end
    EXPECT_EQ(Interstitials(), 1u);
    ads->isMission = false;
    tw.Frame();
    EXPECT_EQ(ads->timer, held + kFrame);
}

TEST_F(SchedulerTest, RewardedVideoShowsAndLoadsTheNextAtOnce) {
    Build();
    tw.Frames(2);
    ASSERT_TRUE(rewarded->_rewardedAd);
    const auto first = rewarded->_rewardedAd;
    LogCapture log;
    ads->ShowRewardedVideoAd(4);
    EXPECT_EQ(Rewarded(), 1u);
    EXPECT_EQ(rewarded->RewardType, 4);
    EXPECT_FALSE(rewarded->_rewardedAd);  // released, the next on its way
    EXPECT_TRUE(first->destroyed());
    EXPECT_EQ(log.Texts(LogLevel::Info),
              (std::vector<std::string>{"Showing rewarded ad.", "Destroying rewarded ad.",
                                        "Loading rewarded ad."}));
    tw.Frame();
    EXPECT_TRUE(rewarded->_rewardedAd);
    ads->UpgradeTypeRewardedVideoAd(7);
    EXPECT_EQ(rewarded->upgradeType, 7);
}

}  // namespace
}  // namespace ads_test
