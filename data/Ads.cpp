/*
 * Puts the ad components together on one scene object and ties two existing HUD buttons to
 * rewarded ads. BuildAds copies the ad unit ids and the record id from the current catalogue
 * settings into the components it adds, then returns the manager. BindRewardedButtons runs
 * separately, on a HUD that already exists: it looks up each button and passes it, or null, to
 * BindRewarded.
 */
#include "data/Ads.hpp"

#include <string>

#include "AdsManager/AdsInit.hpp"
#include "AdsManager/AdsManager.hpp"
#include "AdsManager/CatalogueSettings.hpp"
#include "AdsManager/GamesClient.hpp"
#include "AdsManager/GamesClientManager.hpp"
#include "AdsManager/RewardedAdController.hpp"
#include "AdsManager/RewardedAdsButton.hpp"
#include "data/Builders.hpp"
#include "platform/core/Log.hpp"
#include "platform/services/AdSdkBanner.hpp"
#include "platform/services/AdSdkInterstitial.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/StyledText.hpp"
#include "run/UIManager.hpp"

namespace game::data {

namespace {

// A null button and an object without a Button component end alike: an error naming `what` is
// logged and nothing is added. The click reaches ShowAd by its name as text, so a rename there
// must be repeated here.
void BindRewarded(platform::GameObject* button, int reward, const char* what) {
    platform::Button* click = button ? button->GetComponent<platform::Button>() : nullptr;
    if (!click) {
        platform::Log::Error(std::string("Ads: no ") + what + " on the HUD to bind.");
        return;
    }
    auto& rewarded = button->AddComponent<RewardedAdsButton>();
    click->onClick.AddBinding(platform::Ref<platform::Component>(rewarded), "ShowAd", reward);
}

}  // namespace

// Without a UIManager both bindings log an error; without the panel or its child only the
// double-it button does.
void BindRewardedButtons(platform::GameObject& gameContent) {
    UIManager* ui = gameContent.GetComponentInChildren<UIManager>(true);
    BindRewarded(ui ? ui->FreeReviveButton.Get() : nullptr, kFreeReviveReward,
                 "free-revive button");
    platform::GameObject* panel = ui ? ui->DoubleRewardPanel.Get() : nullptr;
    platform::Transform* doubleIt = panel ? panel->transform().Find("DoubleItButton") : nullptr;
    BindRewarded(doubleIt ? &doubleIt->gameObject() : nullptr, kDoubleHuntReward,
                 "double-it button on the double-reward panel");
}

AdsManager& BuildAds(platform::World& w) {
    const CatalogueSettings& settings = CatalogueSettings::Current();
    w.CreateObject("AdsInit").AddComponent<AdsInit>();

    platform::GameObject& ads = w.CreateObject("AdsManager");
    auto& client = ads.AddComponent<GamesClient>();
    ads.AddComponent<GamesClientManager>().gamesClient = client;
    auto& rewarded = ads.AddComponent<RewardedAdController>();
    rewarded._adUnitId = settings.rewardedAdUnitId;
    // Hidden until a grant fails; drawn over the view, near the bottom-left corner.
    platform::GameObject& canvas = Child(ads, "DebugCanvas");
    canvas.AddComponent<platform::Canvas>();
    platform::GameObject& debug = Child(canvas, "DebugText", false);
    debug.transform().SetPosition({20.f, 80.f, 0.f});
    rewarded.DebugText = debug.AddComponent<platform::StyledText>();
    ads.AddComponent<platform::AdSdkBanner>().adUnitId = settings.bannerAdUnitId;
    ads.AddComponent<platform::AdSdkInterstitial>().adUnitId = settings.interstitialAdUnitId;
    auto& manager = ads.AddComponent<AdsManager>();
    // Set once AddComponent has returned, so nothing that runs inside that call can see these two
    // values.
    manager.id = settings.recordId;
    manager.isShowBanner = true;
    return manager;
}

}  // namespace game::data
