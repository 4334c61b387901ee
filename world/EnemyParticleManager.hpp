// Hands out the ability effects and counts the hand-outs since the last super power ended.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/World.hpp"

namespace game {

class EnemyParticleManager : public platform::Component {
  public:
    static inline platform::Ref<EnemyParticleManager> Instance;

    std::vector<const platform::Template*> Particles;
    int32_t max = 0;  // hand-outs since the last reset

    void OnCreate() override { Instance = *this; }

    // Counts one hand-out; none (with an error line) outside the list.
    const platform::Template* GetParticle(int32_t ind);
    void retsetMax() { max = 0; }
    int32_t ReturnMax() const { return max; }

    static void Messages(platform::MessageTable& t);
};

}  // namespace game
