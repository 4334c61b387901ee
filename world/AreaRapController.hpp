// Places one mission monster each time its object is switched on; holds a roar-ending countdown.
#pragma once

#include <vector>

#include "platform/core/World.hpp"

namespace game {

class AreaRapController : public platform::Component {
  public:
    std::vector<const platform::Template*> Monsters;
    platform::Ref<platform::Transform> monstersPoints;  // its children are the points
    platform::Ref<platform::GameObject> SphereCam;
    platform::Ref<platform::GameObject> SphereCanvas;
    bool IsTimer = false;
    float TimerGet = 4.f;  // seconds
    platform::Ref<platform::GameObject> Spear;

    void OnEnable() override { SpawnAMonster(); }
    void OnUpdate() override;

    void SpawnAMonster();

    static void Messages(platform::MessageTable& t);
};

}  // namespace game
