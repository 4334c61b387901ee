// A burst of rock effects at the garage stage's menu points each time it is enabled.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/World.hpp"

namespace game {

class VertexJawAbilityUi : public platform::Component {
  public:
    static inline platform::Ref<VertexJawAbilityUi> instance;

    platform::Ref<platform::Transform> Point;  // unused
    int32_t particlenumber = 0;                // effect template of EnemyParticleManager
    std::vector<platform::Ref<platform::Transform>> MenuPoints;

    void OnStart() override { instance = *this; }
    void OnEnable() override { FireRock(); }

    void FireRock();

    static void Messages(platform::MessageTable& t);
};

}  // namespace game
