// The SDK's banner controller: a standard banner view at the bottom of the screen.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Component.hpp"

namespace platform {

class AdSdkBanner : public Component {
  public:
    enum class State { Empty, Loading, Loaded, Failed };

    std::string adUnitId;  // a setting of the controller

    // The first load creates the banner view (standard size, bottom of the screen); each load
    // requests an ad for it.
    void LoadAd();
    void ShowAd();  // shows the view
    void HideAd();  // hides it

    bool hasView() const { return hasView_; }
    bool visible() const { return visible_; }
    State state() const { return state_; }
    int loadCount() const { return loads_; }

  private:
    void Answered(uint64_t request, bool filled);

    State state_ = State::Empty;
    uint64_t request_ = 0;
    bool hasView_ = false;
    bool visible_ = false;
    int loads_ = 0;
};

}  // namespace platform
