// The ad scheduler: whether ads are allowed, the play timer, the cool-down, the banner, the
// interstitials and the rewarded-video requests.
#pragma once

#include <cstdint>

#include "platform/core/Routine.hpp"
#include "platform/core/World.hpp"
#include "platform/services/AdSdkInterstitial.hpp"

namespace game {

class GamesClientManager;
class RewardedAdController;

class AdsManager : public platform::Component {
  public:
    static inline platform::Ref<AdsManager> instance;

    // The catalogue record allows banner and interstitial ads; an answer changes it at the
    // start of the frame after it came.
    bool isAllowed = false;
    bool isMission = false;     // pauses the play timer
    bool isShowBanner = false;  // this scene wants the banner
    platform::Ref<platform::AdSdkInterstitial> interstitialController;
    float timer = 0.f;  // play timer, seconds
    platform::Ref<GamesClientManager> gamesClientManager;
    platform::Ref<RewardedAdController> rewardedAdController;
    int32_t id = 1;           // the catalogue record asked for
    bool ISELIGIBLE = false;  // the interstitial cool-down has ended

    void OnStart() override;
    void OnUpdate() override;  // the play timer

    // Asks the catalogue for record `id`; nothing waits for it.
    platform::Routine FetchGame();
    // Tried once, 10 s after start.
    void ShowBannerAd();
    void InitEligibility();  // EligibleAgain 30 s from now
    void EligibleAgain() { ISELIGIBLE = true; }
    // An event interstitial (after an enemy kill, a fight's end): shown when allowed and out of
    // the 30 s cool-down, which restarts whether or not an ad was ready.
    void ShowinterstitialAd();
    // No cool-down: shown when a coin-paying kill has happened on this device and ads are allowed.
    void ShowMenuInterstitialAd();
    // Not gated by the catalogue or the cool-down.
    void ShowRewardedVideoAd(int32_t rtype);
    void UpgradeTypeRewardedVideoAd(int32_t type);
    void LoadRewardedVideoAd();
    void HideBanner();

    static void Messages(platform::MessageTable& t);
};

}  // namespace game
