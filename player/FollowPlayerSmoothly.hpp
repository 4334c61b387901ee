// Keeps the player's latest position; nothing reads it.
#pragma once

#include <glm/vec3.hpp>

#include "platform/core/World.hpp"

namespace game {

class FollowPlayerSmoothly : public platform::Component {
  public:
    platform::Ref<platform::Transform> player;
    float followSpeed = 5.f;
    glm::vec3 targetPosition{0.f};

    void OnUpdate() override;
};

}  // namespace game
