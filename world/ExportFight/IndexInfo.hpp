// The record a mission fight keeps on each enemy it places: its place in the spawning loop and
// whether it still counts as alive.
#pragma once

#include <cstdint>

#include "platform/core/World.hpp"

namespace game {

class IndexInfo : public platform::Component {
  public:
    int32_t Index = 0;
    bool IsLive = false;
};

}  // namespace game
