#include "platform/services/AdSdk.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/AdSdkBanner.hpp"
#include "platform/services/AdSdkInterstitial.hpp"
#include "platform/services/AdSdkRewardedAd.hpp"
#include "tests/support/TestWorld.hpp"

using platform::AdSdk;
using platform::AdSdkError;
using platform::AdSdkReward;
using platform::AdSdkRewardedAd;
using Kind = platform::AdSdk::AdKind;

namespace {

// Counts the frames the game really plays and notes what runs in them.
class Probe : public platform::Component {
  public:
    // Points at the fixture's trace. While it is null, updates are still counted but not noted.
    std::vector<std::string>* trace = nullptr;
    int updates = 0;
    void OnUpdate() override {
        ++updates;
        if (trace) trace->push_back("update");
    }
};

struct AdSdkTest : testing::Test {
    // 1/8 s frames, exact in binary: a 0.3 s latency is three frames, a 2 s ad sixteen.
    testing_support::TestWorld tw{0.125f};
    // Declared after tw, so the world is already built when Get() runs.
    AdSdk& sdk = AdSdk::Get();
    std::vector<std::string> trace;
    Probe* probe = nullptr;

    void SetUp() override {
        sdk.settings.loadLatencySeconds = 0.3f;
        sdk.settings.fullScreenSeconds = 2.f;
        probe = &testing_support::MakeObject("probe").AddComponent<Probe>();
        probe->trace = &trace;
        // Plays one frame with the new probe, then empties the trace, so a test sees only entries
        // from frames it plays itself.
        tw.Frame();
        trace.clear();
    }

    // Plays frames until the load answers and returns the ad, or null if the load brought none.
    // With a 0.3 s latency the answer is due on the third frame; the limit of ten frames (1.25 s)
    // keeps a load that stays silent from looping for ever.
    std::shared_ptr<AdSdkRewardedAd> LoadRewarded(const AdSdkError** errorOut = nullptr) {
        std::shared_ptr<AdSdkRewardedAd> loaded;
        bool answered = false;
        // Static because errorOut hands the caller a pointer to this copy after the function has
        // returned. The next failed load overwrites it.
        static AdSdkError lastError;
        AdSdkRewardedAd::Load("unit-r",
                              [&](std::shared_ptr<AdSdkRewardedAd> ad, const AdSdkError* error) {
                                  answered = true;
                                  loaded = std::move(ad);
                                  if (error) lastError = *error;
                                  if (errorOut) *errorOut = error ? &lastError : nullptr;
                              });
        for (int i = 0; i < 10 && !answered; ++i) tw.Frame();
        EXPECT_TRUE(answered);
        return loaded;
    }
};

TEST_F(AdSdkTest, InitialisationAnswersOnTheMainLoop) {
    bool done = false;
    sdk.Initialize([&] { done = true; });
    // No frame has run yet, so this fails if the callback is called from inside Initialize.
    EXPECT_FALSE(done);
    EXPECT_FALSE(sdk.initialized());
    tw.Frame();
    EXPECT_TRUE(done);
    EXPECT_TRUE(sdk.initialized());
}

TEST_F(AdSdkTest, RewardedLoadAnswersAdOrErrorAfterTheLatencyBeforeTheFrameUpdates) {
    std::vector<std::string> answers;
    auto note = [&](std::shared_ptr<AdSdkRewardedAd> ad, const AdSdkError* error) {
        answers.push_back(ad ? "ad " + ad->GetResponseInfo().ToString()
                             : "error " + (error ? error->ToString() : std::string("none")));
        trace.push_back("answer");
    };
    AdSdkRewardedAd::Load("unit-r", note);
    // Changed while the first load is still waiting. That load is expected to bring its ad all the
    // same, so the outcome is settled when Load is called, not when the answer arrives.
    sdk.settings.rewardedFills = false;
    sdk.settings.rewardedNoFillMessage = "No fill here.";
    AdSdkRewardedAd::Load("unit-r", note);
    EXPECT_TRUE(answers.empty());  // never inside the call
    // Two frames make 0.25 s, still under the 0.3 s latency. The third reaches 0.375 s and brings
    // both answers, in the order of the calls.
    tw.Frames(2);
    EXPECT_TRUE(answers.empty());
    // Drops the updates of the two waiting frames, so the comparison below covers the answering
    // frame alone.
    trace.clear();
    tw.Frame();
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0], "ad { ResponseId: stand-in-1, Adapter: StandInAdapter }");
    EXPECT_EQ(answers[1], "error No fill here.");
    EXPECT_EQ(trace, (std::vector<std::string>{"answer", "answer", "update"}));
}

TEST_F(AdSdkTest, RewardedShowHoldsTheClockThenPaysOutWhenPlayResumes) {
    sdk.settings.rewardAmount = 2.5;
    sdk.settings.rewardType = "gems";
    std::shared_ptr<AdSdkRewardedAd> ad = LoadRewarded();
    ASSERT_TRUE(ad);
    ASSERT_TRUE(ad->CanShowAd());
    std::vector<std::string> events;
    ad->OnAdFullScreenContentOpened = [&] { events.push_back("opened"); };
    ad->OnAdImpressionRecorded = [&] { events.push_back("impression"); };
    ad->OnAdPaid = [&] { events.push_back("paid"); };
    ad->OnAdFullScreenContentClosed = [&] { events.push_back("closed"); };
    std::optional<AdSdkReward> reward;
    // Taken just before Show, as the values that must stand still while the ad covers the game.
    const float gameTime = tw->time();
    const uint64_t frames = tw->frameCount();
    const int updates = probe->updates;
    ad->Show([&](AdSdkReward r) {
        reward = r;
        trace.push_back("pay-out");
    });
    EXPECT_FALSE(ad->CanShowAd());  // an ad shows once
    EXPECT_EQ(sdk.CountShown(Kind::Rewarded), 1u);
    EXPECT_TRUE(sdk.fullScreenShowing());
    tw.Frames(15);  // 1.875 s of the phone's time: the game stands still
    EXPECT_EQ(tw->time(), gameTime);
    EXPECT_EQ(tw->frameCount(), frames);
    EXPECT_EQ(probe->updates, updates);
    EXPECT_FALSE(reward);
    trace.clear();
    tw.Frame();  // 2 s: the ad closes and this frame plays, the pay-out first
    EXPECT_FALSE(sdk.fullScreenShowing());
    ASSERT_TRUE(reward);
    EXPECT_EQ(reward->Amount, 2.5);
    EXPECT_EQ(reward->Type, "gems");
    EXPECT_EQ(trace, (std::vector<std::string>{"pay-out", "update"}));
    // OnAdPaid is an event of its own, apart from the reward callback given to Show, and is
    // expected between the impression and the close.
    EXPECT_EQ(events, (std::vector<std::string>{"opened", "impression", "paid", "closed"}));
    // Only the closing frame's 0.125 s is added. The time spent under the ad must not arrive
    // afterwards as one long step.
    EXPECT_FLOAT_EQ(tw->time(), gameTime + 0.125f);
}

TEST_F(AdSdkTest, PayOutArrivesAfterTheAdIsDestroyedButItsEventsDoNot) {
    std::shared_ptr<AdSdkRewardedAd> ad = LoadRewarded();
    ASSERT_TRUE(ad);
    int paid = 0, closed = 0;
    ad->OnAdFullScreenContentClosed = [&] { ++closed; };
    std::weak_ptr<AdSdkRewardedAd> watch = ad;
    ad->Show([&](AdSdkReward) { ++paid; });
    ad->Destroy();
    ad.reset();  // the holder lets go at once, as the controller does
    // Nothing else holds the ad, so the pay-out below has to come from a callback kept apart from
    // the ad object.
    EXPECT_TRUE(watch.expired());
    // 20 frames are 2.5 s, past the end of the 2 s ad.
    tw.Frames(20);
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(closed, 0);
}

// The holder's handlers may let go of the ad while it is being shown (checked under ASan); every
// event comes on the main loop, never inside Show.
TEST_F(AdSdkTest, AHandlerThatReleasesTheAdDuringTheShowLeavesTheShowWhole) {
    std::shared_ptr<AdSdkRewardedAd> ad = LoadRewarded();
    ASSERT_TRUE(ad);
    std::vector<std::string> events;
    ad->OnAdFullScreenContentOpened = [&] {
        events.push_back("opened");
        ad.reset();  // the last hold
    };
    std::weak_ptr<AdSdkRewardedAd> watch = ad;
    int paid = 0;
    ad->OnAdImpressionRecorded = [&] { events.push_back("impression"); };
    ad->Show([&](AdSdkReward) { ++paid; });
    EXPECT_TRUE(events.empty());
    tw.Frames(20);
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(events, (std::vector<std::string>{"opened"}));  // released: no impression after
    EXPECT_EQ(paid, 1);

    sdk.settings.rewardedShowable = false;
    std::shared_ptr<AdSdkRewardedAd> stuck = LoadRewarded();
    ASSERT_TRUE(stuck);
    bool failed = false;
    stuck->OnAdFullScreenContentFailed = [&](const AdSdkError&) {
        stuck.reset();
        // Written after the reset, so the handler and what it captured must outlive the ad it has
        // just let go of.
        failed = true;
    };
    stuck->Show([&](AdSdkReward) { ++paid; });
    EXPECT_FALSE(failed);
    tw.Frame();
    EXPECT_TRUE(failed);
}

// Covers the two ways a show ends without a reward: the player leaves early, or the ad refuses to
// open. Both share the paid counter, which must stay at 0 throughout.
TEST_F(AdSdkTest, EarlyCloseAndNotShowable) {
    sdk.settings.rewardedPaysOut = false;
    std::shared_ptr<AdSdkRewardedAd> ad = LoadRewarded();
    ASSERT_TRUE(ad);
    int paid = 0, closed = 0;
    ad->OnAdFullScreenContentClosed = [&] { ++closed; };
    ad->Show([&](AdSdkReward) { ++paid; });
    tw.Frames(25);
    EXPECT_EQ(paid, 0);  // closed before the end: nothing
    EXPECT_EQ(closed, 1);

    sdk.settings.rewardedShowable = false;
    std::shared_ptr<AdSdkRewardedAd> stuck = LoadRewarded();
    ASSERT_TRUE(stuck);
    EXPECT_FALSE(stuck->CanShowAd());
    std::string failed;
    stuck->OnAdFullScreenContentFailed = [&](const AdSdkError& e) { failed = e.ToString(); };
    stuck->Show([&](AdSdkReward) { ++paid; });
    tw.Frame();
    EXPECT_EQ(failed, "The ad can not be shown.");
    EXPECT_FALSE(sdk.fullScreenShowing());
    // The one counted is the earlier ad that was closed early; a refused show adds nothing.
    EXPECT_EQ(sdk.CountShown(Kind::Rewarded), 1u);
    tw.Frames(25);
    EXPECT_EQ(paid, 0);
}

// Two ads of 2 s cover 32 frames: the rewarded ad takes 1 to 16 and the interstitial 17 to 32. The
// reward is earned in the first half but paid only on frame 32, the first one the game plays
// again.
TEST_F(AdSdkTest, AdsShownTogetherCoverTheGameOneAfterTheOther) {
    auto& interstitial =
        testing_support::MakeObject("ads").AddComponent<platform::AdSdkInterstitial>();
    // Asked for ahead of the rewarded ad with the same latency, so it has been answered too by the
    // time LoadRewarded returns.
    interstitial.LoadAd();
    std::shared_ptr<AdSdkRewardedAd> ad = LoadRewarded();
    ASSERT_TRUE(interstitial.IsLoaded());
    int paid = 0;
    ad->Show([&](AdSdkReward) { ++paid; });
    interstitial.ShowAd();
    // The next interstitial is asked for at once, but its answer waits for the game's frames.
    EXPECT_EQ(interstitial.state(), platform::AdSdkInterstitial::State::Loading);
    const int updates = probe->updates;
    tw.Frames(31);
    EXPECT_EQ(probe->updates, updates);
    EXPECT_EQ(paid, 0);  // its frame has not come yet: the interstitial still covers it
    tw.Frame();
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(probe->updates, updates + 1);
    EXPECT_EQ(sdk.CountShown(Kind::Interstitial), 1u);
    tw.Frames(3);
    EXPECT_TRUE(interstitial.IsLoaded());
}

// What a front end draws over the game: the ad showing now and the seconds it has left.
TEST_F(AdSdkTest, TheShowingAdsKindAndSecondsLeftAreToldToTheFrontEnd) {
    EXPECT_FALSE(sdk.fullScreenShowing());
    EXPECT_EQ(sdk.fullScreenSecondsLeft(), 0.f);
    auto& interstitial =
        testing_support::MakeObject("ads").AddComponent<platform::AdSdkInterstitial>();
    interstitial.LoadAd();
    std::shared_ptr<AdSdkRewardedAd> ad = LoadRewarded();
    ASSERT_TRUE(interstitial.IsLoaded());
    ad->Show([](AdSdkReward) {});
    interstitial.ShowAd();  // waits behind the rewarded one
    EXPECT_EQ(sdk.fullScreenKind(), Kind::Rewarded);
    EXPECT_EQ(sdk.fullScreenSecondsLeft(), 2.f);
    tw.Frames(4);
    EXPECT_EQ(sdk.fullScreenSecondsLeft(), 1.5f);
    tw.Frames(12);
    EXPECT_EQ(sdk.fullScreenKind(), Kind::Interstitial);
    EXPECT_EQ(sdk.fullScreenSecondsLeft(), 2.f);
    tw.Frames(15);
    EXPECT_EQ(sdk.fullScreenSecondsLeft(), 0.125f);
    tw.Frame();
    EXPECT_FALSE(sdk.fullScreenShowing());
    EXPECT_EQ(sdk.fullScreenSecondsLeft(), 0.f);
}

TEST_F(AdSdkTest, BannerCreatesItsViewOnTheFirstLoadAndShowsAndHides) {
    auto& banner = testing_support::MakeObject("ads").AddComponent<platform::AdSdkBanner>();
    banner.adUnitId = "unit-b";
    banner.ShowAd();  // no view yet
    EXPECT_FALSE(banner.visible());
    banner.LoadAd();
    EXPECT_TRUE(banner.hasView());
    banner.ShowAd();
    EXPECT_TRUE(banner.visible());
    // Visible is only the wish to be seen; the count of shown ads waits for something to show.
    EXPECT_EQ(sdk.CountShown(Kind::Banner), 0u);  // shown once its ad arrives
    tw.Frames(3);
    EXPECT_EQ(banner.state(), platform::AdSdkBanner::State::Loaded);
    EXPECT_EQ(sdk.CountShown(Kind::Banner), 1u);
    EXPECT_EQ(sdk.shown().back().adUnitId, "unit-b");
    banner.HideAd();
    EXPECT_FALSE(banner.visible());
    EXPECT_FALSE(sdk.fullScreenShowing());  // a banner never stops the game

    sdk.settings.bannerFills = false;
    banner.LoadAd();
    tw.Frames(3);
    EXPECT_EQ(banner.state(), platform::AdSdkBanner::State::Failed);
    // The failed load counts as well, while the early ShowAd without a view started none.
    EXPECT_EQ(banner.loadCount(), 2);
}

}  // namespace
