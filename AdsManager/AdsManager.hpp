// The ad scheduler: whether ads are allowed, the play timer, the cool-down and the interstitials.
#pragma once

#include <cstdint>

#include "platform/core/World.hpp"
#include "platform/services/AdSdkInterstitial.hpp"

namespace game {

class AdsManager : public platform::Component {
  public:
    static inline platform::Ref<AdsManager> instance;

    bool isAllowed = false;     // the catalogue record allows banner and interstitial ads
    bool isMission = false;     // pauses the play timer
    bool isShowBanner = false;  // this scene wants the banner
    platform::Ref<platform::AdSdkInterstitial> interstitialController;
    float timer = 0.f;        // play timer, seconds
    int32_t id = 1;           // the catalogue record asked for
    bool ISELIGIBLE = false;  // the interstitial cool-down has ended

    void OnStart() override;

    // No cool-down: shown when a coin-paying kill has happened on this device and ads are allowed.
    void ShowMenuInterstitialAd();
    // An event interstitial (after an enemy kill, a fight's end): shown when allowed and out of
    // the 30 s cool-down, which restarts whether or not an ad was ready.
    void ShowinterstitialAd();
    void InitEligibility();  // EligibleAgain 30 s from now
    void EligibleAgain() { ISELIGIBLE = true; }

    static void Messages(platform::MessageTable& t) {
        t.Add("ShowMenuInterstitialAd", &AdsManager::ShowMenuInterstitialAd);
        t.Add("ShowinterstitialAd", &AdsManager::ShowinterstitialAd);
        t.Add("InitEligibility", &AdsManager::InitEligibility);
        t.Add("EligibleAgain", &AdsManager::EligibleAgain);
    }
};

}  // namespace game
