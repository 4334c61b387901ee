#include "AdsManager/AdsManager.hpp"

#include <optional>
#include <string>
#include <utility>

#include "AdsManager/GamesClientManager.hpp"
#include "AdsManager/RewardedAdController.hpp"
#include "platform/core/Log.hpp"
#include "platform/net/HttpClient.hpp"
#include "platform/services/AdSdkBanner.hpp"
#include "platform/storage/Prefs.hpp"
#include "state/StringKeys.hpp"

namespace game {

// The strings are the names the methods are called by; "ShowBannerAd" and "EligibleAgain" are also
// passed to Invoke in this file, so a rename has to change both places.
void AdsManager::Messages(platform::MessageTable& t) {
    t.Add("ShowBannerAd", &AdsManager::ShowBannerAd);
    t.Add("InitEligibility", &AdsManager::InitEligibility);
    t.Add("EligibleAgain", &AdsManager::EligibleAgain);
    t.Add("ShowinterstitialAd", &AdsManager::ShowinterstitialAd);
    t.Add("ShowMenuInterstitialAd", &AdsManager::ShowMenuInterstitialAd);
    t.Add("ShowRewardedVideoAd", &AdsManager::ShowRewardedVideoAd);
    t.Add("UpgradeTypeRewardedVideoAd", &AdsManager::UpgradeTypeRewardedVideoAd);
    t.Add("LoadRewardedVideoAd", &AdsManager::LoadRewardedVideoAd);
    t.Add("HideBanner", &AdsManager::HideBanner);
}

void AdsManager::OnStart() {
    instance = *this;
    // Resolved before the routine starts, because FetchGame reads this reference at its first
    // step.
    gamesClientManager = GetComponent<GamesClientManager>();
    StartRoutine(FetchGame());
    interstitialController = GetComponent<platform::AdSdkInterstitial>();
    rewardedAdController = GetComponent<RewardedAdController>();
    if (RewardedAdController* rewarded = rewardedAdController.Get())
        rewarded->LoadAd();
    else
        platform::Log::Error("AdsManager: no rewarded-ad controller on its object.");
    if (platform::AdSdkInterstitial* ad = interstitialController.Get())
        ad->LoadAd();
    else
        platform::Log::Error("AdsManager: no interstitial controller on its object.");
    // If the catalogue has not answered by then, isAllowed is still false and this call shows
    // nothing.
    Invoke("ShowBannerAd", 10.f);
    InitEligibility();
}

platform::Routine AdsManager::FetchGame() {
    std::optional<Game> game;
    if (GamesClientManager* client = gamesClientManager.Get()) {
        // A failure of the request (an answer that is not a record) ends the fetch here with its
        // line; ads stay disallowed for this scene.
        std::string failure;
        try {
            game = co_await client->GetGame(id);
        } catch (const std::exception& e) {
            failure = e.what();
        } catch (...) {
            failure = "an unknown failure";
        }
        if (!failure.empty()) {
            platform::Log::Error("AdsManager: the catalogue request failed: " + failure);
            co_return;
        }
    } else {
        platform::Log::Error("AdsManager: no GamesClientManager on its object.");
    }
    if (!game) {
        platform::Log::Error("Failed to fetch game.");
        co_return;
    }
    // The answer resumes this in the middle of a frame, after the per-frame step read the flag:
    // it takes effect at the next frame's start, so every reader sees one value a frame.
    const bool allowed = game->Status == 1;
    // The name is the server's text: no line breaks or escape codes of its own in the log.
    std::string name = platform::LogSafeText(game->GameName.value_or(""));
    platform::World::Current().Post(
        [self = platform::Ref<AdsManager>(*this), allowed, name = std::move(name)] {
            AdsManager* ads = self.Get();
            if (!ads) return;
            ads->isAllowed = allowed;
            platform::Log::Info("Game Name: " + name);
            platform::Log::Info(std::string("isAllowed: ") + (allowed ? "True" : "False"));
        });
}

void AdsManager::ShowBannerAd() {
    if (!isAllowed || !isShowBanner) return;
    platform::AdSdkBanner* banner = GetComponent<platform::AdSdkBanner>();
    if (!banner) {
        platform::Log::Error("AdsManager: no banner controller on its object.");
        return;
    }
    banner->LoadAd();
    banner->ShowAd();
}

void AdsManager::HideBanner() {
    if (platform::AdSdkBanner* banner = GetComponent<platform::AdSdkBanner>())
        banner->HideAd();
    else
        platform::Log::Error("AdsManager: no banner controller on its object.");
}

void AdsManager::OnUpdate() {
    if (!isAllowed || isMission) return;
    timer += platform::World::Current().deltaTime();
    // The timer restarts even when the cool-down turns the call away: if a fight's interstitial
    // ran at 20 s, the try at 30 s is refused and the next one comes about 30 s later.
    if (timer >= 30.f) {
        ShowinterstitialAd();
        timer = 0.f;
    }
}

void AdsManager::ShowMenuInterstitialAd() {
    // The stored value defaults to 0, so a device that has not written 1 there shows no menu
    // interstitial. ISELIGIBLE and timer are left untouched.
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

void AdsManager::ShowRewardedVideoAd(int32_t rtype) {
    RewardedAdController* rewarded = rewardedAdController.Get();
    if (!rewarded) {
        platform::Log::Error("AdsManager: no rewarded-ad controller to show a rewarded video.");
        return;
    }
    rewarded->ShowAd(rtype);
    rewarded->LoadAd();
}

void AdsManager::UpgradeTypeRewardedVideoAd(int32_t type) {
    if (RewardedAdController* rewarded = rewardedAdController.Get())
        rewarded->upgradeType = type;
    else
        platform::Log::Error(
            "AdsManager: no rewarded-ad controller to keep the reward's argument.");
}

void AdsManager::LoadRewardedVideoAd() {
    if (RewardedAdController* rewarded = rewardedAdController.Get())
        rewarded->LoadAd();
    else
        platform::Log::Error("AdsManager: no rewarded-ad controller to load a rewarded ad.");
}

}  // namespace game
