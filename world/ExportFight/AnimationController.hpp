// The idle loop a fight enemy plays while it waits, frozen, for the player.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/anim/Animation.hpp"
#include "platform/core/World.hpp"

namespace game {

class AnimationController : public platform::Component {
  public:
    platform::Ref<platform::Animation> animationComponent;
    std::vector<std::string> animationNames;
    int32_t idleIndex = 6;
    int32_t walkIndex = 1;
    int32_t roarIndex = 2;

    void OnCreate() override;

    void PlayAnimationByIndex(int32_t index);

    static void Messages(platform::MessageTable& t);
};

}  // namespace game
