// A dinosaur's level number, kept as scene data.
#pragma once

#include <cstdint>

#include "platform/core/World.hpp"

namespace game {

class DinoLevel : public platform::Component {
  public:
    int32_t levelNumber = 0;
};

}  // namespace game
