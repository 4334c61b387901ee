// The trigger area of a mission fight: the player walking in wakes the fight (or, in the
// tutorial, shows its objects) and hides the area's objects until the player walks out.
#pragma once

#include <vector>

#include "platform/core/World.hpp"

namespace platform {
class Collider;
}

namespace game {

class FightManager;

class FightAreaTrigger : public platform::Component {
  public:
    std::vector<platform::Ref<platform::GameObject>> objectsToActivate;
    platform::Ref<FightManager> fightManager;  // found among the area's parents at creation
    bool isTurturial = false;
    platform::Ref<platform::GameObject> tuturialObjects;

    void OnCreate() override;
    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;
};

}  // namespace game
