#include "world/EnemyPredators.hpp"

#include <glm/geometric.hpp>

#include "player/HungerManger.hpp"
#include "world/EnemyDemageHandler.hpp"

namespace game {

void EnemyPredators::Messages(platform::MessageTable& t) {
    t.Add("EndAttack", &EnemyPredators::EndAttack);
}

void EnemyPredators::EndAttack() {
    // Its death fades in over the attack clip, whose end still comes: a dead predator bites no
    // more.
    const EnemyDemageHandler* life = GetComponent<EnemyDemageHandler>();
    if (!life) life = gameObject().GetComponentInChildren<EnemyDemageHandler>(true);
    if (life && life->Life <= 0) return;
    // The dinosaur may have spawned since the last bite, or been replaced after a revive.
    if (!Player || !Player->activeInHierarchy()) {
        platform::GameObject* found = gameObject().world().FindWithTag("Player");
        Player = found;
        if (!found) return;
    }
    HungerManger* meter = HungerManger::instance.Get();
    if (!meter) return;
    const float d = glm::distance(transform().position(), Player->transform().position());
    if (d < kBiteReach) meter->Current -= DamageAmount;
}

}  // namespace game
