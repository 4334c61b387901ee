// The point of an enemy that the player's head aim locks onto while the enemy is in reach.
#pragma once

#include "platform/core/World.hpp"

namespace game {

class TargetReturn : public platform::Component {
  public:
    platform::Ref<platform::Transform> AttackPoint;

    platform::Ref<platform::Transform> ReturnAttackpiont() const { return AttackPoint; }
};

}  // namespace game
