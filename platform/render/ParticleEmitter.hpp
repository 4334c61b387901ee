// A burst of coloured particles from its object, as effects show: data only, the front end draws
// it.
#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/math/Color.hpp"

namespace platform {

class ParticleEmitter : public Component {
  public:
    Color color{1.f, 0.8f, 0.3f, 1.f};
    int count = 24;        // particles in the burst
    float speed = 4.f;     // metres per second outwards
    float size = 0.25f;    // metres across at the start
    float lifetime = 1.f;  // seconds a particle lasts; the burst repeats after it
    float gravity = 6.f;   // metres per second squared downwards

    // Unscaled seconds of the world clock when the burst began.
    float startTime() const { return startTime_; }
    void OnEnable() override { startTime_ = gameObject().world().unscaledTime(); }

  private:
    float startTime_ = 0.f;
};

}  // namespace platform
