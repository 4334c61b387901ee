// Removes its own object a set time after it is made (pop-ups, one-shot effects).
#pragma once

#include "platform/core/World.hpp"

namespace game {

class Destroy5 : public platform::Component {
  public:
    float delay = 0.f;  // seconds

    void OnCreate() override;
};

}  // namespace game
