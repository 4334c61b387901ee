// A big prey's side of the aim hand-off: its own head aim looks at the player's bite point.
#pragma once

#include "platform/core/World.hpp"

namespace platform {
class NavMeshAgent;
}

namespace game {

class AimController;

class BigDinoHandler : public platform::Component {
  public:
    static inline platform::Ref<BigDinoHandler> instance;  // the handler started last

    platform::Ref<AimController> aimController;  // among its children, found at start
    platform::Ref<platform::Transform> grabPoint;
    platform::Ref<platform::NavMeshAgent> grabbedAgent;  // among its children, found at start
    bool grabed = false;

    void OnStart() override;

    void OnplayerEnter(platform::Ref<platform::Transform> lookAt);
    void OnGrabed(platform::Ref<platform::Transform>) {}
    void OnReleased() {}
    void OnPlayerCatch() {}
    void OnPlayerReleased() {}

    static void Messages(platform::MessageTable& t);
};

}  // namespace game
