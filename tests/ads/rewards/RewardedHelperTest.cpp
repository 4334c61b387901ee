// The double-it offer's texts, the button's recording overload and the SDK's start-up.
#include <gtest/gtest.h>

#include "AdsManager/AdsInit.hpp"
#include "AdsManager/RewardedAdsButton.hpp"
#include "AdsManager/RewardedHelper.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/services/AdSdk.hpp"
#include "platform/ui/Text.hpp"
#include "tests/support/TestWorld.hpp"

namespace {

// The two calls are opposites: UpdateText writes the amount and hides the button, ResetUpdateText
// restores the prompt and shows it. The label is green after both.
TEST(RewardedHelperTest, DoubledTextHidesTheOfferAndResetBringsItBack) {
    testing_support::TestWorld tw;
    platform::GameObject& obj = testing_support::MakeObject("Offer");
    auto& helper = obj.AddComponent<game::RewardedHelper>();
    auto& label = testing_support::MakeObject("RewardText").AddComponent<platform::Text>();
    platform::GameObject& button = testing_support::MakeObject("ButtonDoubleit");
    helper.RewardText = label;
    helper.ButtonDoubleit = button;
    // The frame lets the helper go through its start-up before the shared instance is checked.
    tw.Frame();
    EXPECT_EQ(game::RewardedHelper::instance.Get(), &helper);
    const platform::Color green{0.f, 1.f, 0.f, 1.f};
    // The number is written as given: 250 shows as 250, so the caller passes the amount already
    // doubled.
    helper.UpdateText(250);
    EXPECT_EQ(label.text, "Doubled :250");
    EXPECT_EQ(label.color, green);
    EXPECT_FALSE(button.activeSelf());
    helper.ResetUpdateText();
    EXPECT_EQ(label.text, "Double It:");
    EXPECT_EQ(label.color, green);
    EXPECT_TRUE(button.activeSelf());
}

// The overload with two values stores them and shows no ad, unlike the one with a single value.
TEST(RewardedHelperTest, TheButtonsTwoValueShowOnlyRecordsAndAdsInitStartsTheSdk) {
    testing_support::TestWorld tw;
    platform::GameObject& obj = testing_support::MakeObject("Ads");
    obj.AddComponent<game::AdsInit>();
    auto& button = obj.AddComponent<game::RewardedAdsButton>();
    button.ShowAd(6, 300);
    EXPECT_EQ(button.casenum, 6);
    EXPECT_EQ(button.amount, 300);
    EXPECT_EQ(platform::AdSdk::Get().CountShown(platform::AdSdk::AdKind::Rewarded), 0u);
    EXPECT_FALSE(platform::AdSdk::Get().initialized());  // nothing waits for it
    // AdsInit does its work in the first frame, not when it is added.
    tw.Frame();
    EXPECT_TRUE(platform::AdSdk::Get().initialized());
}

}  // namespace
