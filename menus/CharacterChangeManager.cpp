/*
 * Turns one object on or off by message and hands a helper found among its children the opposite
 * state.
 */
#include "menus/CharacterChangeManager.hpp"

#include "menus/UnwantedHelper.hpp"

namespace game {

void CharacterChangeManager::Messages(platform::MessageTable& t) {
    t.Add("SetControlledObjectState", &CharacterChangeManager::SetControlledObjectState);
}

void CharacterChangeManager::OnStart() {
    unwantedHelper = gameObject().GetComponentInChildren<UnwantedHelper>(true);
}

void CharacterChangeManager::SetControlledObjectState(bool enable) {
    platform::GameObject* controlled = controlledObject.Get();
    // Without a controlled object the helper is not toggled either.
    if (!controlled) return;
    controlled->SetActive(enable);
    if (UnwantedHelper* helper = unwantedHelper.Get()) helper->ToggleObjects(!enable);
}

}  // namespace game
