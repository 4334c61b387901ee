// The autoplay's daily reward: on the main menu, when the notice says a day's prize waits, it
// opens the daily-reward panel and claims it, now and then twice over through the rewarded ad.
#pragma once

#include <cstdint>
#include <ostream>
#include <vector>

#include "app/AutoPlay.hpp"

namespace app {

// A claim the step saw stored, and what it paid into the wallet.
struct DailyClaim {
    int32_t day = 0;
    int32_t paid = 0;      // coins or gems added, doubling included
    bool gems = false;     // paid in gems
    bool doubled = false;  // paid twice over, through the rewarded ad
};

// An autoplay step (it never takes the stick). On the main panel with the daily notice shown it
// taps the daily-reward button at once (before the menu's thumb moves on to the garage); on the
// panel it taps the claim button, or on even days the rewarded ad's double button when an ad is
// ready within kAdWaitSeconds (the plain claim when none is, or when the ad paid nothing). A
// panel with nothing to claim, or left open after the claim, is closed with its back button.
// Each step made starts a fresh list of claims.
AutoPlay::Step DailyRewardStep();

inline constexpr double kAdWaitSeconds = 3.0;     // for the rewarded ad to load
inline constexpr double kClaimWaitSeconds = 2.0;  // for a tapped claim to be stored

// The claims of the step made last, in order.
const std::vector<DailyClaim>& DailyClaims();

// One line for the runner's summary: "daily reward: day 1 claimed, 100 coins", with
// " (doubled by the rewarded ad)" after a doubled one and "; " between claims, or
// "daily reward: nothing claimed".
void DescribeDailyReward(std::ostream& out);

}  // namespace app
