// A banner that hides its own object after a while: the scene's period first, 2 s after that.
#pragma once

#include "platform/core/World.hpp"

namespace game {

class LevelUpContent : public platform::Component {
  public:
    float time = 2.f;  // seconds left of this showing

    void OnUpdate() override;
};

}  // namespace game
