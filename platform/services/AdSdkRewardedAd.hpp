// The SDK's rewarded ad object: loaded through a callback of ad or error, shown with a pay-out
// callback, destroyed by its holder.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/services/AdSdk.hpp"

namespace platform {

struct AdSdkError {
    std::string message;
    std::string ToString() const { return message; }
};

// What the network says about the answer that filled an ad.
struct AdSdkResponseInfo {
    std::string responseId;
    std::string adapter;
    std::string ToString() const;
};

class AdSdkRewardedAd : public std::enable_shared_from_this<AdSdkRewardedAd> {
  public:
    using LoadCallback = std::function<void(std::shared_ptr<AdSdkRewardedAd>, const AdSdkError*)>;

    // Requests an ad; `callback` runs on the main loop with the ad, or with none and an error.
    static void Load(const std::string& adUnitId, LoadCallback callback);

    bool CanShowAd() const;
    // Shows the ad full screen; `onPaid` runs on the main loop when play resumes, if the player
    // watched it to the end. The pay-out arrives even if the ad object is destroyed meanwhile.
    void Show(std::function<void(AdSdkReward)> onPaid);
    void Destroy();
    bool destroyed() const { return destroyed_; }
    AdSdkResponseInfo GetResponseInfo() const { return response_; }
    const std::string& adUnitId() const { return adUnitId_; }

    // Events of the ad; none after it is destroyed.
    std::function<void()> OnAdPaid;
    std::function<void()> OnAdImpressionRecorded;
    std::function<void()> OnAdClicked;
    std::function<void()> OnAdFullScreenContentOpened;
    std::function<void()> OnAdFullScreenContentClosed;
    std::function<void(const AdSdkError&)> OnAdFullScreenContentFailed;

    AdSdkRewardedAd(std::string adUnitId, AdSdkResponseInfo response, bool showable);

  private:
    void Fire(const std::function<void()>& event) const;

    std::string adUnitId_;
    AdSdkResponseInfo response_;
    bool showable_ = true;
    bool shown_ = false;
    bool destroyed_ = false;
};

}  // namespace platform
