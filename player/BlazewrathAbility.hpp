// The flame effect of dinosaur indices 9 and 10, shown while they roar.
#pragma once

#include "platform/core/World.hpp"

namespace game {

class BlazewrathAbility : public platform::Component {
  public:
    static inline platform::Ref<BlazewrathAbility> instance;  // set at start

    platform::Ref<platform::GameObject> ParticleAbility;  // the flame effect

    void OnStart() override;

    void abilityActive(bool abilityComplete);

    static void Messages(platform::MessageTable& t);
};

}  // namespace game
