/*
 * Runs a chain of guards from the touch rig through the controls to the super power, then queues a
 * click on the first button that is active and interactable. The singletons are looked up afresh
 * on each call, so a scene change leaves no stale pointer here.
 */
#include "app/AutoPlayRoar.hpp"

#include "platform/ui/Button.hpp"
#include "platform/ui/UiModule.hpp"
#include "player/SuperPowerManager.hpp"
#include "player/TrexButtonController.hpp"
#include "run/UIManager.hpp"

namespace app {

bool RoarWhenReady(platform::World& world) {
    const game::UIManager* hud = game::UIManager::instance.Get();
    const platform::GameObject* rig = hud ? hud->TouchRig.Get() : nullptr;
    if (!rig || !rig->activeInHierarchy()) return false;
    const game::TrexButtonController* controls = game::TrexButtonController::instance.Get();
    // No dinosaur on screen, or one roaring already: nothing to roar with.
    if (!controls || !controls->Player || controls->abilityStatus) return false;
    const game::SuperPowerManager* power = game::SuperPowerManager::instance.Get();
    if (!power) return false;
    for (const platform::Ref<platform::GameObject>& o : power->superPowerButtons) {
        const platform::GameObject* object = o.Get();
        if (!object || !object->activeInHierarchy()) continue;
        platform::Button* button = object->GetComponent<platform::Button>();
        if (!button || !button->IsInteractable()) continue;
        // Returning straight after the click gives one tap per call, even when two buttons are
        // usable.
        world.Module<platform::UiModule>().QueueClick(*button);
        return true;
    }
    return false;
}

}  // namespace app
