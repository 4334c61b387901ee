// The vortex effect of dinosaur indices 7, 8 and 11: a rock burst placed where the roar starts.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/World.hpp"

namespace game {

class VortexjawAbility : public platform::Component {
  public:
    static inline platform::Ref<VortexjawAbility> instance;  // set at start

    platform::Ref<platform::Transform> Point;  // where the effect is placed
    int32_t particlenumber = 0;                // template index in the ability effect list
    std::vector<platform::Ref<platform::Transform>> MenuPoints;  // nothing reads it here

    void OnStart() override;

    // The effect lives as long as its template lets it.
    void FireRock();

    static void Messages(platform::MessageTable& t);
};

}  // namespace game
