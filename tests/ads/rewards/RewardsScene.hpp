// Fixture for the reward types: the whole main scene, its ads object as the game builds it, the
// stand-in SDK answering at once and covering the game for a second per full-screen ad.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "AdsManager/AdsManager.hpp"
#include "AdsManager/RewardedAdController.hpp"
#include "data/Scenes.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Log.hpp"
#include "platform/services/AdSdk.hpp"
#include "platform/storage/Prefs.hpp"
#include "player/HungerManger.hpp"
#include "run/UIManager.hpp"
#include "state/FinancialManager.hpp"
#include "state/PlayerManager.hpp"
#include "tests/support/TestWorld.hpp"

namespace ads_test {

class RewardsTest : public testing::Test {
  protected:
    // Frames of 1/64 s add up exactly.
    static constexpr float kFrame = 1.f / 64.f;
    static constexpr float kAdSeconds = 1.f;

    RewardsTest() {
        platform::Prefs::Open(tw.dataDir() / platform::Prefs::kFileName);
        game::data::RegisterScenes(tw.world());
        platform::AdSdk& sdk = platform::AdSdk::Get();
        sdk.settings.loadLatencySeconds = 0.f;
        sdk.settings.fullScreenSeconds = kAdSeconds;
        sdk.settings.rewardAmount = 10;
        sdk.settings.rewardType = "coins";
    }

    // The main scene after its first frame: the menu, a rewarded ad loaded. The tutorial is
    // done: its steps would freeze the meter.
    void Load() {
        platform::Prefs::SetInt("TutorialCompleted", 1);
        tw->LoadSceneNow(game::data::kMainScene);
        tw.Frames(2);
        ASSERT_TRUE(game::AdsManager::instance);
        ASSERT_TRUE(Controller()._rewardedAd);
    }
    // Play with `dinosaur` until it stands in the level.
    void Play(int dinosaur = 0) {
        game::PlayerManager::instance->SetPlayerLevel(dinosaur);
        ASSERT_TRUE(game::data::PressPlay(tw.world()));
        for (int i = 0; i < 600 && !(Hud() && Hud()->Player); ++i) tw.Frame();
        ASSERT_TRUE(Hud() && Hud()->Player);
        tw.Frames(2);
    }
    // The meter runs out: the save-me countdown starts.
    void Die() {
        game::HungerManger::instance->Current = 0.f;
        for (int i = 0; i < 10 && !Hud()->issaveme; ++i) tw.Frame();
        ASSERT_TRUE(Hud()->issaveme)
            << "meter " << game::HungerManger::instance->Current
            << (game::HungerManger::instance->isstart ? " started" : "")
            << (game::HungerManger::instance->istuturial ? " tutorial" : "");
    }
    // Shows the rewarded video for `type` and plays until the ad has closed and its frame ran.
    void Watch(int type) {
        game::AdsManager::instance->ShowRewardedVideoAd(type);
        AfterAd();
    }
    void AfterAd() {
        while (platform::AdSdk::Get().fullScreenShowing()) tw.Frame();
        tw.Frame();
    }

    static game::RewardedAdController& Controller() {
        return *game::AdsManager::instance->rewardedAdController;
    }
    static game::UIManager* Hud() { return game::UIManager::instance.Get(); }
    static game::FinancialManager& Wallet() { return *game::FinancialManager::instance; }
    static std::string PayOutLine() { return "Rewarded ad granted a reward: 10 coins"; }

  private:
    // Declared before the world: closes the store after the world's destroy callbacks saved.
    struct Closer {
        ~Closer() { platform::Prefs::Close(); }
    } closer_;

  protected:
    testing_support::TestWorld tw{kFrame, 20261227};
};

}  // namespace ads_test
