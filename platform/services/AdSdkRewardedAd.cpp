#include "platform/services/AdSdkRewardedAd.hpp"

#include <cstdint>
#include <utility>

namespace platform {

std::string AdSdkResponseInfo::ToString() const {
    if (responseId.empty() && adapter.empty()) return {};
    return "{ ResponseId: " + responseId + ", Adapter: " + adapter + " }";
}

AdSdkRewardedAd::AdSdkRewardedAd(std::string adUnitId, AdSdkResponseInfo response, bool showable)
    : adUnitId_(std::move(adUnitId)), response_(std::move(response)), showable_(showable) {}

void AdSdkRewardedAd::Load(const std::string& adUnitId, LoadCallback callback) {
    AdSdk& sdk = AdSdk::Get();
    // Fill, message and showable are the network's answer: read when the request is made.
    const std::string noFill = sdk.settings.rewardedNoFillMessage;
    const bool showable = sdk.settings.rewardedShowable;
    const uint64_t n = sdk.NextResponseNumber();
    sdk.RequestAd(AdSdk::AdKind::Rewarded, [adUnitId, callback = std::move(callback), noFill,
                                            showable, n](bool filled) {
        if (!callback) return;
        if (!filled) {
            const AdSdkError error{noFill};
            callback(nullptr, &error);
            return;
        }
        auto ad = std::make_shared<AdSdkRewardedAd>(
            adUnitId, AdSdkResponseInfo{"stand-in-" + std::to_string(n), "StandInAdapter"},
            showable);
        callback(std::move(ad), nullptr);
    });
}

bool AdSdkRewardedAd::CanShowAd() const {
    return !destroyed_ && !shown_ && showable_;
}

void AdSdkRewardedAd::Fire(const std::function<void()>& event) const {
    if (destroyed_ || !event) return;
    // A handler may replace itself or let go of the ad: run a copy.
    const std::function<void()> run = event;
    run();
}

void AdSdkRewardedAd::Show(std::function<void(AdSdkReward)> onPaid) {
    AdSdk& sdk = AdSdk::Get();
    // Every event reaches the holder on the main loop, after this call; by then the holder may
    // have let go of the ad, and a released ad tells nothing.
    std::weak_ptr<AdSdkRewardedAd> self = weak_from_this();
    if (!CanShowAd()) {
        sdk.Post([self] {
            auto ad = self.lock();
            if (!ad || ad->destroyed_ || !ad->OnAdFullScreenContentFailed) return;
            const std::function<void(const AdSdkError&)> failed = ad->OnAdFullScreenContentFailed;
            failed(AdSdkError{"The ad can not be shown."});
        });
        return;
    }
    shown_ = true;
    const bool pays = sdk.settings.rewardedPaysOut;
    AdSdkReward reward{sdk.settings.rewardAmount, sdk.settings.rewardType};
    sdk.Post([self] {
        if (auto ad = self.lock()) ad->Fire(ad->OnAdFullScreenContentOpened);
        if (auto ad = self.lock()) ad->Fire(ad->OnAdImpressionRecorded);
    });
    // The pay-out does not depend on the ad object: its holder may release it right away.
    sdk.ShowFullScreen(AdSdk::AdKind::Rewarded, adUnitId_,
                       [pays, reward = std::move(reward), onPaid = std::move(onPaid), self] {
                           if (pays) {
                               if (auto ad = self.lock()) ad->Fire(ad->OnAdPaid);
                               if (onPaid) onPaid(reward);
                           }
                           if (auto ad = self.lock()) ad->Fire(ad->OnAdFullScreenContentClosed);
                       });
}

void AdSdkRewardedAd::Destroy() {
    destroyed_ = true;
}

}  // namespace platform
