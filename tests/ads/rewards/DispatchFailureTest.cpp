// The dispatch's own rules, on the ads object alone: no grant's target is in this scene.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/core/Log.hpp"
#include "tests/ads/scheduler/SchedulerScene.hpp"

using platform::LogCapture;
using platform::LogLevel;

namespace ads_test {
namespace {

class DispatchTest : public SchedulerTest {
  protected:
    void SetUp() override {
        sdk().settings.fullScreenSeconds = 1.f;
        sdk().settings.rewardAmount = 10;
        sdk().settings.rewardType = "coins";
        Build();
        tw.Frames(2);
        ASSERT_TRUE(rewarded->_rewardedAd);
    }
    // Shows a rewarded video for `type` and plays until the ad has closed.
    void Watch(int type) {
        ads->ShowRewardedVideoAd(type);
        tw.Frames(10);
    }
};

// Every type but 8 finds no target here: each is a caught failure whose kind and
// message players see, its trace in the log; the ad's line is still written.
TEST_F(DispatchTest, AGrantWithoutItsTargetIsACaughtFailureOnTheDebugLabel) {
    struct Case {
        int type;
        const char* shown;
    };
    const Case cases[] = {
        {0, "game::RewardTargetGone: no DailyRewardHandler in this scene"},
        {1, "game::RewardTargetGone: no UpgradeHandler in this scene"},
        {2, "game::RewardTargetGone: no UIManager in this scene"},
        {3, "game::RewardTargetGone: no UIManager in this scene"},
        {4, "game::RewardTargetGone: no FinancialManager in this scene"},
        {5, "game::RewardTargetGone: no FinancialManager in this scene"},
        {6, "game::RewardTargetGone: no UIManager in this scene"},
        {7, "game::RewardTargetGone: no BorrowHelper in this scene"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        debugText->gameObject().SetActive(false);
        debugText->text.clear();
        LogCapture log;
        Watch(c.type);
        EXPECT_TRUE(debugText->gameObject().activeSelf());
        EXPECT_EQ(debugText->text, c.shown);
        EXPECT_TRUE(log.Contains(LogLevel::Error, std::string("RewardedAdController: ") + c.shown +
                                                      "\n  at RewardedAdController reward type " +
                                                      std::to_string(c.type) + " on AdsManager"));
        EXPECT_TRUE(log.Contains(LogLevel::Info, "Rewarded ad granted a reward: 10 coins"));
    }
}

TEST_F(DispatchTest, OtherTypesGrantNothingAndStillLogThePayOut) {
    sdk().settings.rewardAmount = 0.5;
    sdk().settings.rewardType = "gems";
    for (int type : {9, -1}) {
        LogCapture log;
        Watch(type);
        EXPECT_TRUE(log.Contains(LogLevel::Info, "Rewarded ad granted a reward: 0.5 gems"));
        EXPECT_FALSE(debugText->gameObject().activeSelf());
    }
}

TEST_F(DispatchTest, NoAdReadyOrAnEarlyCloseGrantsNothing) {
    sdk().settings.rewardedFills = false;
    ads->ShowRewardedVideoAd(5);  // the loaded one; the next finds no fill
    tw.Frames(10);
    LogCapture log;
    ads->ShowRewardedVideoAd(5);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Rewarded ad is not ready yet."));
    tw.Frame();
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "Rewarded ad failed to load an ad with error : No fill."));

    sdk().settings.rewardedFills = true;
    sdk().settings.rewardedPaysOut = false;
    ads->LoadRewardedVideoAd();
    tw.Frame();
    log.Clear();
    debugText->gameObject().SetActive(false);
    Watch(5);
    EXPECT_EQ(sdk().CountShown(platform::AdSdk::AdKind::Rewarded), 2u);
    EXPECT_FALSE(log.Contains(LogLevel::Info, "Rewarded ad granted a reward: 10 coins"));
    EXPECT_FALSE(debugText->gameObject().activeSelf());  // no grant was tried
}

TEST_F(DispatchTest, ALoadAnswerFromAnOlderRequestStillBecomesTheAd) {
    // Two loads in flight, the older one answered last: whichever answer comes last is the
    // current ad.
    sdk().settings.loadLatencySeconds = 1.f;
    rewarded->LoadAd();  // the network's answer stand-in-2, in a second
    sdk().settings.loadLatencySeconds = 0.f;
    rewarded->LoadAd();  // stand-in-3, in the next frame
    LogCapture log;
    tw.Frame();
    ASSERT_TRUE(rewarded->_rewardedAd);
    EXPECT_EQ(rewarded->_rewardedAd->GetResponseInfo().responseId, "stand-in-3");
    tw.Seconds(1.f);
    ASSERT_TRUE(rewarded->_rewardedAd);
    EXPECT_EQ(rewarded->_rewardedAd->GetResponseInfo().responseId, "stand-in-2");
    const auto loaded = [](const LogCapture& l) {
        std::vector<std::string> out;
        for (const std::string& t : l.Texts(LogLevel::Info))
            if (t.rfind("Rewarded ad loaded with response : ", 0) == 0) out.push_back(t);
        return out;
    };
    EXPECT_EQ(loaded(log),
              (std::vector<std::string>{
                  "Rewarded ad loaded with response : { ResponseId: stand-in-3, Adapter: "
                  "StandInAdapter }",
                  "Rewarded ad loaded with response : { ResponseId: stand-in-2, Adapter: "
                  "StandInAdapter }"}));
}

// The network's amount in full, however large or fine.
TEST_F(DispatchTest, ThePayOutLineGivesTheAmountInFull) {
    const std::pair<double, const char*> cases[] = {
        {1234567, "1234567"},           {0.1, "0.1"}, {10, "10"},
        {123456789.25, "123456789.25"}, {-3, "-3"},   {1e300, "1e+300"},
    };
    for (const auto& [amount, text] : cases) {
        SCOPED_TRACE(text);
        sdk().settings.rewardAmount = amount;
        LogCapture log;
        Watch(9);
        EXPECT_EQ(log.Count(LogLevel::Info,
                            std::string("Rewarded ad granted a reward: ") + text + " coins"),
                  1u);
    }
}

}  // namespace
}  // namespace ads_test
