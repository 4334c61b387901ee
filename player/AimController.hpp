// Head aim: drives an aim solver so that a head turns towards a target, or rests.
#pragma once

#include "platform/core/World.hpp"

namespace platform {
class AimIK;
}

namespace game {

class AimController : public platform::Component {
  public:
    platform::Ref<platform::AimIK> aimIK;
    platform::Ref<platform::Transform> pin;  // the solver's aim transform faces it every frame
    platform::Ref<platform::Transform> target;
    bool find = false;  // aim at target (true) or rest

    // After the frame's updates, before the platform's solver runs.
    void OnLateUpdate() override;

    void updateTargetTransform(platform::Ref<platform::Transform> t) { target = t; }
    void SetFound(bool value) { find = value; }

    static void Messages(platform::MessageTable& t);
};

}  // namespace game
