// A predator's bite on the player: its attack clip's end lowers the meter when the player is near.
#pragma once

#include "platform/core/World.hpp"

namespace game {

class EnemyPredators : public platform::Component {
  public:
    // Closer than this (world units) the bite lands.
    static constexpr float kBiteReach = 4.f;

    // Looked up by tag when first needed: the dinosaur spawns frames after the level's predators.
    platform::Ref<platform::GameObject> Player;
    float DamageAmount = 10.f;

    // Animation event at the end of the attack clip.
    void EndAttack();

    static void Messages(platform::MessageTable& t);
};

}  // namespace game
