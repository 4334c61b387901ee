/*
 * Reacts to the player crossing the area's border. Walking in hides the listed objects, wakes the
 * fight unless this is a tutorial area, and hands the fight to the player's controller; walking
 * out only shows the objects again and leaves the fight as it is.
 */
#include "world/ExportFight/FightAreaTrigger.hpp"

#include "platform/core/Log.hpp"
#include "platform/physics/Collider.hpp"
#include "world/ExportFight/FightManager.hpp"
#include "world/ExportFight/PlayerFightController.hpp"

namespace game {

void FightAreaTrigger::OnCreate() {
    fightManager = gameObject().GetComponentInParent<FightManager>();
    if (!fightManager)
        platform::Log::Warning("FightAreaTrigger on " + gameObject().name() +
                               ": no FightManager among its parents; the area wakes nothing.");
}

void FightAreaTrigger::OnTriggerEnter(platform::Collider& other) {
    platform::GameObject& player = other.gameObject();
    // The tag is checked on the object that holds the collider, while the controller below may
    // also sit on one of its parents.
    if (!player.CompareTag("Player")) return;
    for (const platform::Ref<platform::GameObject>& entry : objectsToActivate) {
        if (platform::GameObject* o = entry.Get()) o->SetActive(false);
        // Once per object, as the scene lists them: waking twice changes nothing.
        if (!isTurturial)
            if (FightManager* fight = fightManager.Get()) fight->PlayerEnter();
    }
    if (auto* controller = player.GetComponentInParent<PlayerFightController>())
        controller->AssignFightManager(fightManager);
    else
        platform::Log::Warning("FightAreaTrigger on " + gameObject().name() + ": " + player.name() +
                               " has no PlayerFightController.");
    // OnTriggerExit does not hide this object again; it stays shown after the player has left.
    if (isTurturial)
        if (platform::GameObject* shown = tuturialObjects.Get()) shown->SetActive(true);
}

void FightAreaTrigger::OnTriggerExit(platform::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    for (const platform::Ref<platform::GameObject>& entry : objectsToActivate)
        if (platform::GameObject* o = entry.Get()) o->SetActive(true);
}

}  // namespace game
