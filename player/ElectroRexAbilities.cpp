/*
 * Shows or hides two separate effect objects, one per method, following the flag each is given. An
 * effect that is not assigned is skipped, and `instance` names the component that started last.
 */
#include "player/ElectroRexAbilities.hpp"

namespace game {

void ElectroRexAbilities::Messages(platform::MessageTable& t) {
    t.Add("abilityFullActive", &ElectroRexAbilities::abilityFullActive);
    t.Add("abilityActive", &ElectroRexAbilities::abilityActive);
}

void ElectroRexAbilities::OnStart() {
    instance = *this;
}

void ElectroRexAbilities::abilityFullActive(bool val) {
    if (platform::GameObject* glow = ParticleAbilityfull.Get()) glow->SetActive(val);
}

void ElectroRexAbilities::abilityActive(bool abilityComplete) {
    if (platform::GameObject* effect = ParticleAbility.Get()) effect->SetActive(abilityComplete);
}

}  // namespace game
