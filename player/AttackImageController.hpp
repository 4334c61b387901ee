// The attack prompt: a 5-second countdown image shown with the attack button; running out counts
// as a missed attack.
#pragma once

#include "platform/core/World.hpp"

namespace game {

class AttackImageController : public platform::Component {
  public:
    static inline platform::Ref<AttackImageController> instance;

    float imageTime = 5.f;  // seconds left

    void OnEnable() override;
    void OnStart() override;
    void OnUpdate() override;

    void ResetTime() { imageTime = 5.f; }

    static void Messages(platform::MessageTable& t);
};

}  // namespace game
