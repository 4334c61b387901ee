// Scales its object by the length of the selected dinosaur's size vector.
#pragma once

#include "platform/core/World.hpp"

namespace game {

class PlayerScaler : public platform::Component {
  public:
    float minScale = 0.5f;
    float maxScale = 2.f;
    float scaleFactor = 0.1f;  // scale per unit of the size vector's length

    void OnStart() override;
};

}  // namespace game
