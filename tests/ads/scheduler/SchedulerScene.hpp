// Fixture for the ad scheduler: the ads object as the main scene builds it (catalogue access, the
// rewarded, banner and interstitial controllers, the scheduler), on 1/8 s frames that add up
// exactly, with the stand-in SDK answering in the next frame.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "AdsManager/AdsManager.hpp"
#include "AdsManager/GamesClient.hpp"
#include "AdsManager/GamesClientManager.hpp"
#include "AdsManager/RewardedAdController.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/services/AdSdk.hpp"
#include "platform/services/AdSdkBanner.hpp"
#include "platform/services/AdSdkInterstitial.hpp"
#include "platform/storage/Prefs.hpp"
#include "platform/ui/StyledText.hpp"
#include "tests/support/TestWorld.hpp"

namespace ads_test {

class SchedulerTest : public testing::Test {
  protected:
    static constexpr float kFrame = 0.125f;

    SchedulerTest() : tw(kFrame) {
        platform::Prefs::Open(tw.dataDir() / "prefs.db");
        sdk().settings.loadLatencySeconds = 0.f;
        sdk().settings.fullScreenSeconds = 0.f;  // timings here are the game's clock
    }

    static platform::AdSdk& sdk() { return platform::AdSdk::Get(); }

    // `isAllowed`: scene data may allow ads before the catalogue answers; `catalogue`: the
    // client's base address (empty: none).
    void Build(bool isAllowed = false, bool isShowBanner = true, std::string catalogue = {}) {
        platform::GameObject& obj = testing_support::MakeObject("AdsManager");
        client = &obj.AddComponent<game::GamesClient>();
        client->baseUrl = catalogue;
        obj.AddComponent<game::GamesClientManager>().gamesClient = *client;
        rewarded = &obj.AddComponent<game::RewardedAdController>();
        platform::GameObject& label = testing_support::MakeObject("DebugText", &obj.transform());
        label.SetActive(false);
        debugText = &label.AddComponent<platform::StyledText>();
        rewarded->DebugText = *debugText;
        banner = &obj.AddComponent<platform::AdSdkBanner>();
        interstitial = &obj.AddComponent<platform::AdSdkInterstitial>();
        ads = &obj.AddComponent<game::AdsManager>();
        ads->isAllowed = isAllowed;
        ads->isShowBanner = isShowBanner;
    }

    // Frames until `seconds` of game time have passed since the world began.
    void Until(float seconds) {
        while (tw->time() + kFrame / 2 < seconds) tw.Frame();
    }
    size_t Interstitials() const { return sdk().CountShown(platform::AdSdk::AdKind::Interstitial); }
    size_t Rewarded() const { return sdk().CountShown(platform::AdSdk::AdKind::Rewarded); }

  private:
    // Declared before the world: closes the store after the world's destroy callbacks ran.
    struct Closer {
        ~Closer() { platform::Prefs::Close(); }
    } closer_;

  protected:
    testing_support::TestWorld tw;
    game::GamesClient* client = nullptr;
    game::RewardedAdController* rewarded = nullptr;
    platform::StyledText* debugText = nullptr;
    platform::AdSdkBanner* banner = nullptr;
    platform::AdSdkInterstitial* interstitial = nullptr;
    game::AdsManager* ads = nullptr;
};

}  // namespace ads_test
