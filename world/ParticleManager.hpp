// Hands out the hit effects of huntable dinosaurs and the indexed effects of mission fights.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Routine.hpp"
#include "platform/core/World.hpp"

namespace game {

class ParticleManager : public platform::Component {
  public:
    static inline platform::Ref<ParticleManager> instance;
    // Seconds an effect made by InstantiateParticle lives.
    static constexpr float kIndexedEffectLife = 2.f;

    std::vector<const platform::Template*> Particles;  // hit effects
    // 0: a respawning fight's spawn effect; 1: a caught fight enemy's death effect.
    std::vector<const platform::Template*> indexedParticles;

    void OnCreate() override { instance = *this; }

    // A random hit effect in [0, count - 1): the last one is a spare never handed out. None
    // when the list is empty.
    const platform::Template* ReturnParticles() const;
    // None (with an error line) outside the list.
    const platform::Template* ReturnParticle(int32_t index) const;
    void InstantiateParticle(int32_t index, platform::Ref<platform::Transform> at);
    platform::Routine DestroyAfterTime(platform::Ref<platform::GameObject> target, float delay);
};

}  // namespace game
