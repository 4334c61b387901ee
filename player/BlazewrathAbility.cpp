/*
 * Switches the flame object on or off by the flag it is given; with no flame assigned, the call
 * does nothing.
 */
#include "player/BlazewrathAbility.hpp"

namespace game {

void BlazewrathAbility::Messages(platform::MessageTable& t) {
    t.Add("abilityActive", &BlazewrathAbility::abilityActive);
}

void BlazewrathAbility::OnStart() {
    instance = *this;
}

void BlazewrathAbility::abilityActive(bool abilityComplete) {
    if (platform::GameObject* flame = ParticleAbility.Get()) flame->SetActive(abilityComplete);
}

}  // namespace game
