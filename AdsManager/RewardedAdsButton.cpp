/*
 * Relays a button's requests to the AdsManager behind the static instance; Upgradetype has to get
 * there before the ad pays out, because the reward's argument is read then.
 */
#include "AdsManager/RewardedAdsButton.hpp"

#include "AdsManager/AdsManager.hpp"
#include "platform/core/Log.hpp"

namespace game {

void RewardedAdsButton::Messages(platform::MessageTable& t) {
    // ShowAd is overloaded; the cast picks the form that asks for an ad.
    t.Add("ShowAd", static_cast<void (RewardedAdsButton::*)(int32_t)>(&RewardedAdsButton::ShowAd));
    t.Add("Upgradetype", &RewardedAdsButton::Upgradetype);
}

void RewardedAdsButton::ShowAd(int32_t value) {
    if (AdsManager* ads = AdsManager::instance.Get())
        ads->ShowRewardedVideoAd(value);
    else
        platform::Log::Error("RewardedAdsButton: no AdsManager to show a rewarded video.");
}

void RewardedAdsButton::Upgradetype(int32_t value) {
    if (AdsManager* ads = AdsManager::instance.Get())
        ads->UpgradeTypeRewardedVideoAd(value);
    else
        platform::Log::Error("RewardedAdsButton: no AdsManager to keep the reward's argument.");
}

// Stores the two numbers and asks for no ad.
void RewardedAdsButton::ShowAd(int32_t value, int32_t count) {
    casenum = value;
    amount = count;
}

}  // namespace game
