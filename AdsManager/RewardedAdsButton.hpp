// What scene buttons call to ask for a rewarded video; every grant goes through the ad.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/World.hpp"

namespace game {

class RewardedAdsButton : public platform::Component {
  public:
    int32_t casenum = 0;  // recorded by the two-argument ShowAd, read by nothing
    int32_t amount = 0;

    void ShowAd(int32_t casenum);
    void Upgradetype(int32_t casenum);
    void ShowAd(int32_t casenum, int32_t amount);

    // Ad-listener operations of the button: they do nothing.
    void OnAdLoaded(std::string) {}
    void OnAdShowStart(std::string) {}
    void OnAdShowClick(std::string) {}

    static void Messages(platform::MessageTable& t);
};

}  // namespace game
