// Keyboard test weapon: while Left Control is held, a ray from this object damages "Bullet"
// targets. Only present when the developer settings turn it on.
#pragma once

#include "platform/core/World.hpp"

namespace game {

class SelWeaponeSystem : public platform::Component {
  public:
    static constexpr int kDamage = 10;
    static constexpr float kHitEffectLife = 0.5f;  // seconds

    const platform::Template* RaycastHitEffect = nullptr;

    // Removes itself when the test weapon is off.
    void OnCreate() override;
    void OnUpdate() override;
};

}  // namespace game
