// Keeps one loaded rewarded ad, shows it, and grants the reward its show was asked for when the
// ad pays out.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/core/World.hpp"
#include "platform/services/AdSdkRewardedAd.hpp"
#include "platform/ui/StyledText.hpp"

namespace game {

// A grant whose target is not there (any more): a revive after the countdown ended, a manager of
// a scene that is gone.
class RewardTargetGone : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class RewardedAdController : public platform::Component {
  public:
    int32_t RewardType = 0;   // reward type of the last show request
    int32_t upgradeType = 0;  // ability code (type 1) or dinosaur index (type 8); read at pay-out
    platform::Ref<platform::StyledText> DebugText;  // a failed grant's kind and message
    std::string _adUnitId;                          // a setting
    std::shared_ptr<platform::AdSdkRewardedAd> _rewardedAd;

    void LoadAd();
    void ShowAd(int32_t type);
    // The dispatch for RewardType.
    void RewardHelper();
    // The dispatch for the type a show was asked for: a pay-out grants its own show's reward
    // even when a later show changed RewardType.
    void RewardHelper(int32_t rewardType);
    void DestroyAd();
    void Upgradetype(int32_t value) { upgradeType = value; }
    void LogResponseInfo();

    static void Messages(platform::MessageTable& t);

  private:
    void Grant(int32_t rewardType);
    void ShowFailure(const char* step, const std::exception& e);
    void Loaded(std::shared_ptr<platform::AdSdkRewardedAd> ad, const platform::AdSdkError* error);
};

}  // namespace game
