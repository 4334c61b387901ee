/*
 * Ties the player to one mission fight at a time. AssignFightManager stores the fight and a weak
 * handle on its enemy list; searches and catches then work on that same list, reached through
 * LiveList, so a removal here is seen by the fight too. Once the fight is gone, LiveList yields
 * null and both do nothing to it.
 */
#include "world/ExportFight/PlayerFightController.hpp"

#include <algorithm>
#include <limits>

#include "world/ExportFight/FightManager.hpp"
#include "world/ExportFight/IndexInfo.hpp"

namespace game {

using platform::GameObject;
using platform::Ref;

void PlayerFightController::Messages(platform::MessageTable& t) {
    t.Add("PickActive", &PlayerFightController::PickActive);
    t.Add("PickDeActive", &PlayerFightController::PickDeActive);
    t.Add("PickReActive", &PlayerFightController::PickReActive);
    t.Add("BigAttack", &PlayerFightController::BigAttack);
    t.Add("StartExternalShoot", &PlayerFightController::StartExternalShoot);
}

PlayerFightController::EnemyList* PlayerFightController::LiveList() const {
    if (!fightManager) return nullptr;
    // The fight holds the list; while the fight lives, so does the list.
    return enemyLive.lock().get();
}

// The enemy leaves the shared list before EnemyDied is called, so the fight handles the death with
// a list that no longer holds it. If the fight is already gone, only the target and the assigned
// flag are cleared.
void PlayerFightController::RemoveDeadEnemy(Ref<GameObject> caught) {
    if (targetEnemy == caught) targetEnemy.Reset();
    EnemyList* list = LiveList();
    if (!list) {
        isFightAssign = false;
        return;
    }
    std::erase_if(*list, [&](const Ref<GameObject>& e) { return e == caught; });
    fightManager->EnemyDied(caught);
}

void PlayerFightController::AssignFightManager(Ref<FightManager> fight) {
    fightManager = fight;
    isFightAssign = static_cast<bool>(fight);
    // An empty fight also drops the old list, so LiveList gives null from here on.
    enemyLive = fight ? fight->enemyLive : nullptr;
}

Ref<GameObject> PlayerFightController::FindNearestEnemy() {
    EnemyList* list = LiveList();
    if (!list) return {};
    // The loop runs over a copy because it erases from the shared list, which would invalidate
    // iterators into it.
    const EnemyList entries = *list;
    const glm::vec3 from = transform().position();
    Ref<GameObject> best;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (const Ref<GameObject>& entry : entries) {
        GameObject* enemy = entry.Get();
        const IndexInfo* info = enemy ? enemy->GetComponent<IndexInfo>() : nullptr;
        // Gone enemies and those marked not live are pruned on the way; an enemy without an
        // IndexInfo counts as alive.
        if (!enemy || (info && !info->IsLive)) {
            std::erase_if(*list, [enemy](const Ref<GameObject>& e) { return e.Get() == enemy; });
            continue;
        }
        const float d = glm::distance(from, enemy->transform().position());
        // On equal distance the earlier entry wins: 12, 7, 7 returns the second.
        if (d < bestDistance) {
            bestDistance = d;
            best = entry;
        }
    }
    return best;
}

void PlayerFightController::PickActive() {
    if (GameObject* o = pickupObject.Get()) o->SetActive(true);
}

void PlayerFightController::PickDeActive() {
    if (GameObject* o = pickupObject.Get()) o->SetActive(false);
}

void PlayerFightController::PickReActive() {
    PickActive();
}

}  // namespace game
