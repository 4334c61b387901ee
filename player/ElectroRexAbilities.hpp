// The effects of dinosaur index 6: the full-ability glow while the super power is ready.
#pragma once

#include "platform/core/World.hpp"

namespace game {

class ElectroRexAbilities : public platform::Component {
  public:
    static inline platform::Ref<ElectroRexAbilities> instance;  // set at start

    platform::Ref<platform::GameObject> ParticleAbilityfull;  // shown while the power is ready
    platform::Ref<platform::GameObject> ParticleAbility;

    void OnStart() override;

    void abilityFullActive(bool val);
    void abilityActive(bool abilityComplete);

    static void Messages(platform::MessageTable& t);
};

}  // namespace game
