// Every reward type against the main scene, paid out by the stand-in SDK.
#include <gtest/gtest.h>

#include "AdsManager/RewardedAdsButton.hpp"
#include "menus/BorrowHelper.hpp"
#include "menus/CarGarageHandler.hpp"
#include "menus/DailyRewardHandler.hpp"
#include "menus/MenuManager.hpp"
#include "menus/RexUpgradeManager.hpp"
#include "menus/UpgradeHandler.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/UiModule.hpp"
#include "state/CashShow.hpp"
#include "state/StringKeys.hpp"
#include "tests/ads/rewards/RewardsScene.hpp"

using platform::LogCapture;
using platform::LogLevel;
using platform::Prefs;

namespace ads_test {
namespace {

// Type 5 pays 100 coins and type 4 one gem, each written to its text as well.
TEST_F(RewardsTest, CoinsAndGemsReachTheWalletAndItsTexts) {
    Load();
    const int32_t coins = Wallet().coins, gems = Wallet().gems;
    LogCapture log;
    Watch(5);
    // The SDK reports 10 coins, as the log line says, yet the wallet gains 100: the type decides
    // the grant, not the SDK's amount.
    EXPECT_EQ(Wallet().coins, coins + 100);
    EXPECT_EQ(game::CashShow::instance->CoinsText->text, std::to_string(coins + 100));
    EXPECT_EQ(log.Count(LogLevel::Info, PayOutLine()), 1u);
    Watch(4);
    EXPECT_EQ(Wallet().gems, gems + 1);
    EXPECT_EQ(game::CashShow::instance->gemsText->text, std::to_string(gems + 1));
    // A caught grant failure turns this label on, so its being off means that both grants went
    // through.
    EXPECT_FALSE(Controller().DebugText->gameObject().activeSelf());
}

TEST_F(RewardsTest, ARevivingAdStopsTheCountdownBehindItAndRevivesWhenPlayResumes) {
    Load();
    Play();
    Die();
    // 64 frames of 1/64 s. The countdown has to be visibly under way before the ad covers it.
    tw.Frames(64);  // a second of the countdown
    const float left = Hud()->SaveMeTime;
    game::AdsManager::instance->ShowRewardedVideoAd(2);
    // The ad lasts 64 frames, and this runs 63 of them, so the ad is still up for the checks
    // below. The times can be compared exactly because the countdown must not have moved at all.
    tw.Frames(static_cast<int>(kAdSeconds / kFrame) - 1);
    EXPECT_EQ(Hud()->SaveMeTime, left);  // the phone's second passed, the game's did not
    EXPECT_TRUE(Hud()->isDead);
    // The 64th frame closes the ad, and the revival happens in that same frame.
    tw.Frame();
    EXPECT_FALSE(Hud()->isDead);
    EXPECT_FALSE(Hud()->issaveme);
    // This flag is what sets type 2 apart from the free revive of type 3, which leaves it false.
    EXPECT_TRUE(game::HungerManger::instance->isRewardClaimed);
    EXPECT_TRUE(Hud()->FreeReviveButton->activeSelf());  // type 2 leaves it
}

TEST_F(RewardsTest, TheFreeReviveButtonShowsTheAdAndIsHiddenByItsReward) {
    Load();
    Play();
    Die();
    platform::Button* button = Hud()->FreeReviveButton->GetComponent<platform::Button>();
    ASSERT_TRUE(button);
    ASSERT_TRUE(button->gameObject().GetComponent<game::RewardedAdsButton>());
    // The click is only queued here; the next frame delivers it, so RewardType is read after that
    // frame.
    tw->Module<platform::UiModule>().QueueClick(*button);
    tw.Frame();
    EXPECT_EQ(Controller().RewardType, 3);
    AfterAd();
    EXPECT_FALSE(Hud()->isDead);
    // Type 3 hides its own button, so the free revive is not offered again, and it does not set
    // isRewardClaimed.
    EXPECT_FALSE(Hud()->FreeReviveButton->activeSelf());
    EXPECT_FALSE(game::HungerManger::instance->isRewardClaimed);
}

// The button pressed in the countdown's last frame: the countdown ends in that frame, behind the
// ad, and the pay-out finds no one to revive.
TEST_F(RewardsTest, ARevivePaidOutAfterTheCountdownEndedIsACaughtFailure) {
    Load();
    Play();
    Die();
    // Half a frame is 1/128 s, less than the 1/64 s the next frame takes off, so the countdown is
    // sure to run out in the frame that also delivers the click.
    Hud()->SaveMeTime = kFrame / 2;
    tw->Module<platform::UiModule>().QueueClick(
        *Hud()->FreeReviveButton->GetComponent<platform::Button>());
    LogCapture log;
    tw.Frame();
    EXPECT_FALSE(Hud()->issaveme);  // the results are up
    AfterAd();
    // The late pay-out must not pull the player back out of the results.
    EXPECT_TRUE(game::data::ResultsShown());
    EXPECT_TRUE(Controller().DebugText->gameObject().activeSelf());
    EXPECT_EQ(Controller().DebugText->text,
              "game::RewardTargetGone: the save-me countdown has ended; there is no one to "
              "revive");
    // The SDK did pay out, so its line is written even though the grant behind it failed.
    EXPECT_EQ(log.Count(LogLevel::Info, PayOutLine()), 1u);
}

// The type belongs to the show that was accepted. A second request while the ad is up is refused
// but still overwrites RewardType, so a grant that read the field at pay-out would give a gem
// instead of 100 coins.
TEST_F(RewardsTest, EachShowGrantsTheTypeItWasAskedFor) {
    Load();
    const int32_t coins = Wallet().coins, gems = Wallet().gems;
    // No frame runs between the two requests, so this ad is still showing when the second one
    // comes.
    game::AdsManager::instance->ShowRewardedVideoAd(5);
    LogCapture log;
    game::AdsManager::instance->ShowRewardedVideoAd(4);  // no ad ready behind the shown one
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Rewarded ad is not ready yet."));
    EXPECT_EQ(Controller().RewardType, 4);
    AfterAd();
    EXPECT_EQ(Wallet().coins, coins + 100);
    EXPECT_EQ(Wallet().gems, gems);
}

TEST_F(RewardsTest, TheHuntRewardIsPaidTwice) {
    Load();
    Play();
    Hud()->DoubleRewarPanelShow(150);
    // Read once the panel is up, so the difference below is what the ad's pay-out adds by itself:
    // the hunt's 150, twice.
    const int32_t coins = Wallet().coins;
    Watch(6);
    EXPECT_EQ(Wallet().coins, coins + 300);
    EXPECT_FALSE(Hud()->DoubleRewardPanel->activeSelf());
}

// The same reward as above, but reached through the panel's own button, which checks that the
// scene wires it to type 6.
TEST_F(RewardsTest, ThePanelsDoubleItButtonShowsTheAdThatPaysTheHuntTwice) {
    Load();
    Play();
    Hud()->DoubleRewarPanelShow(150);
    const int32_t coins = Wallet().coins;
    // Found by its name under the panel, so renaming the object in the scene breaks this lookup.
    platform::Transform* doubleIt = Hud()->DoubleRewardPanel->transform().Find("DoubleItButton");
    ASSERT_TRUE(doubleIt);
    tw->Module<platform::UiModule>().QueueClick(
        *doubleIt->gameObject().GetComponent<platform::Button>());
    tw.Frame();
    EXPECT_EQ(Controller().RewardType, 6);
    AfterAd();
    EXPECT_EQ(Wallet().coins, coins + 300);
    EXPECT_FALSE(Hud()->DoubleRewardPanel->activeSelf());
}

TEST_F(RewardsTest, TheDailyPrizeIsClaimedTwice) {
    Load();
    game::DailyRewardHandler* daily = game::DailyRewardHandler::instance.Get();
    ASSERT_TRUE(daily);
    const int32_t coins = Wallet().coins;
    Watch(0);
    EXPECT_EQ(Wallet().coins, coins + 200);  // day 1's 100, twice
    // The doubling flag is down again after the claim, or the next ordinary claim would be doubled
    // too.
    EXPECT_FALSE(daily->isDouble);
    EXPECT_FALSE(Controller().DebugText->gameObject().activeSelf());

    // Nothing left to claim today: the claim's failure is caught and shown.
    LogCapture log;
    // The day's prize was taken by the first ad, so this claim looks up day 0, which the list does
    // not hold.
    Watch(0);
    EXPECT_EQ(Wallet().coins, coins + 200);
    EXPECT_TRUE(Controller().DebugText->gameObject().activeSelf());
    EXPECT_EQ(Controller().DebugText->text,
              "std::out_of_range: DailyRewardHandler: no prize for day 0 (the list has 7)");
    EXPECT_EQ(log.Count(LogLevel::Info, PayOutLine()), 1u);
}

TEST_F(RewardsTest, AFreeUpgradeRaisesTheNamedAbility) {
    Load();
    // The upgrade handler is looked up after the garage has been opened and has had its frames.
    game::MenuManager::instance->PlayButton();  // the garage
    tw.Frames(2);
    game::UpgradeHandler* upgrades = game::UpgradeHandler::instance.Get();
    ASSERT_TRUE(upgrades);
    game::RewardedAdsButton& button =
        testing_support::MakeObject("UpgradeAdButton").AddComponent<game::RewardedAdsButton>();
    // Must come before ShowAd: the pay-out raises whichever ability was named last.
    button.Upgradetype(2);  // speed
    button.ShowAd(1);
    AfterAd();
    game::RexUpgradeManager* levels = upgrades->rexUpgradeManager.Get();
    ASSERT_TRUE(levels);
    // The upgrade applies to the dinosaur on show in the garage, so the key is built from that
    // index and ability 2.
    const int shown = game::CarGarageHandler::instance->current;
    EXPECT_EQ(levels->GetUpgradeLevel(*levels->GetabilityKey(shown, 2)), 1);
}

TEST_F(RewardsTest, BorrowingShowsThePlayButtonForTheLockedDinosaur) {
    Load();
    game::MenuManager::instance->PlayButton();
    tw.Frames(2);
    game::BorrowHelper* borrow = game::BorrowHelper::Instance.Get();
    ASSERT_TRUE(borrow);
    // Hidden first, so that finding it active afterwards can only be the grant's doing.
    borrow->playButton->SetActive(false);
    Watch(7);
    EXPECT_TRUE(borrow->playButton->activeSelf());
    // The list may have empty slots, which are skipped; whatever it does hold must be switched off
    // once the dinosaur is borrowed.
    for (const auto& o : borrow->gameObjects) {
        if (o) {
            EXPECT_FALSE(o->activeSelf()) << o->name();
        }
    }
}

// Type 8 stores the dinosaur's number and reloads the scene, whose garage then starts play with
// it. The second pass sets no number and must get 0, not the 4 left over from the first.
TEST_F(RewardsTest, PlayingALockedDinosaurNowReloadsIntoPlayWithIt) {
    for (const int upgradeType : {4, -1}) {
        SCOPED_TRACE(upgradeType);
        Load();
        if (upgradeType >= 0) game::AdsManager::instance->UpgradeTypeRewardedVideoAd(upgradeType);
        const int expected = upgradeType >= 0 ? upgradeType : 0;  // unset: dinosaur 0
        LogCapture log;
        Watch(8);  // the pay-out's frame ends with the reload
        EXPECT_TRUE(log.Contains(LogLevel::Info, PayOutLine()));
        // The default of -1 tells a key that was never written from a stored 0.
        EXPECT_EQ(Prefs::GetInt(game::StringKeys::Key_ChangeNumber, -1), expected);
        tw.Frames(30);
        // The new scene's garage took the request and went straight into play.
        EXPECT_EQ(Prefs::GetInt(game::StringKeys::Key_ChangeTo, -1), 0);
        ASSERT_TRUE(game::MenuManager::instance);
        EXPECT_TRUE(game::MenuManager::instance->GameContant->activeSelf());
        EXPECT_EQ(game::PlayerManager::instance->playerLevel, expected);
    }
}

// The scene goes while the ad shows: its controller and managers are gone when the pay-out lands.
TEST_F(RewardsTest, APayOutAfterTheSceneWasReloadedIsLoggedAndGrantsNothing) {
    Load();
    const int32_t coins = Wallet().coins;
    game::AdsManager::instance->ShowRewardedVideoAd(5);
    // Replaces the scene at once, with the ad still open. The SDK outlives the scene, so its
    // pay-out later finds no controller.
    tw->LoadSceneNow(game::data::kMainScene);
    LogCapture log;
    AfterAd();
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "Rewarded ad paid out after its controller was gone (reward type "
                             "5); nothing granted."));
    tw.Frame();
    // Wallet() now finds the new scene's manager, so this compares what was carried over with the
    // balance before the ad.
    EXPECT_EQ(Wallet().coins, coins);
}

}  // namespace
}  // namespace ads_test
