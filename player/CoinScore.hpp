// An artefact's pay: the coins a pick-up gives and the sprite its pop-up shows.
#pragma once

#include <cstdint>

#include "platform/core/World.hpp"
#include "platform/ui/Sprite.hpp"

namespace game {

class CoinScore : public platform::Component {
  public:
    int32_t coins = 0;
    platform::Sprite imag;
};

}  // namespace game
