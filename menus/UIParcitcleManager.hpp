// The garage stage's ability areas, one per special-ability dinosaur.
#pragma once

#include <cstdint>

#include "platform/core/World.hpp"

namespace game {

class UIParcitcleManager : public platform::Component {
  public:
    static inline platform::Ref<UIParcitcleManager> instance;

    platform::Ref<platform::GameObject> ElectroArea;      // dinosaur 6
    platform::Ref<platform::GameObject> VortexjawArea;    // 7
    platform::Ref<platform::GameObject> AcidspitterArea;  // 8
    platform::Ref<platform::GameObject> BlazewrathArea;   // 9
    platform::Ref<platform::GameObject> SolarflareArea;   // 10
    platform::Ref<platform::GameObject> AlphaRexArea;     // 11

    void OnStart() override { instance = *this; }

    void AllFalse();
    // The area of dinosaur `abl`; any index outside 6..11 changes nothing.
    void AbilityActive(bool val, int32_t abl);

    static void Messages(platform::MessageTable& t);
};

}  // namespace game
