#include "AdsManager/AdsManager.hpp"

#include "platform/core/Log.hpp"
#include "platform/storage/Prefs.hpp"
#include "state/StringKeys.hpp"

namespace game {

void AdsManager::OnStart() {
    instance = *this;
    interstitialController = GetComponent<platform::AdSdkInterstitial>();
    if (interstitialController)
        interstitialController->LoadAd();
    else
        platform::Log::Error("AdsManager: no interstitial controller on its object.");
}

void AdsManager::ShowMenuInterstitialAd() {
    if (platform::Prefs::GetInt(StringKeys::Key_GamePlay_Complete, 0) != 1 || !isAllowed) return;
    if (platform::AdSdkInterstitial* ad = interstitialController.Get())
        ad->ShowAd();
    else
        platform::Log::Error(
            "AdsManager: no interstitial controller to show the menu interstitial.");
}

void AdsManager::ShowinterstitialAd() {
    if (!isAllowed || !ISELIGIBLE) return;
    if (platform::AdSdkInterstitial* ad = interstitialController.Get())
        ad->ShowAd();
    else
        platform::Log::Error("AdsManager: no interstitial controller to show an interstitial.");
    ISELIGIBLE = false;
    InitEligibility();
}

void AdsManager::InitEligibility() {
    Invoke("EligibleAgain", 30.f);
}

}  // namespace game
