// The boost meter: seconds of boost that drain while the control is held and refill after.
#pragma once

#include "platform/core/World.hpp"
#include "platform/ui/Slider.hpp"

namespace game {

class BoastManger : public platform::Component {
  public:
    static inline platform::Ref<BoastManger> instance;

    float max = 0.f;      // capacity, seconds
    float Current = 0.f;  // seconds left, within 0..max after each frame
    bool isstart = false;
    bool isRelease = false;  // true: refilling; false: draining
    float starwingAmount = 0.f;
    platform::Ref<platform::Slider> BoastBar;

    void OnStart() override;
    void OnUpdate() override;

    void StartBoast(float seconds);
    void BoostEnter() { isRelease = false; }
    void BoostExit() { isRelease = true; }
    float ReturnCurrent() const { return Current; }

    static void Messages(platform::MessageTable& t);
};

}  // namespace game
