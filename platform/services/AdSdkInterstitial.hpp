// The SDK's interstitial controller: loads one full-screen ad at a time and shows it when ready.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Component.hpp"

namespace platform {

class AdSdkInterstitial : public Component {
  public:
    enum class State { Empty, Loading, Loaded, Failed };

    std::string adUnitId;  // a setting of the controller

    // Releases any ad held or on its way and requests a new one.
    void LoadAd();
    // Shows the loaded ad and at once requests the next; without one, an error line and nothing.
    void ShowAd();
    bool IsLoaded() const { return state_ == State::Loaded; }
    State state() const { return state_; }
    int shownCount() const { return shown_; }

  private:
    void Answered(uint64_t request, bool filled);

    State state_ = State::Empty;
    uint64_t request_ = 0;  // answers to an older request are dropped
    int shown_ = 0;
};

}  // namespace platform
