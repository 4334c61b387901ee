// The autoplay's rewarded revive: now and then it watches the ad the save-me panel offers.
#pragma once

#include "app/AutoPlay.hpp"

namespace app {

// An autoplay step: once per death it draws whether to tap the save-me panel's free-revive
// button (half the time), and when, 0.5 to 3 s into the countdown. It never takes the stick.
AutoPlay::Step AdsReviveStep();

}  // namespace app
