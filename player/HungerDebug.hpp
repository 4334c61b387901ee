// A debug label beside the meter; it shows nothing by itself.
#pragma once

#include "platform/core/World.hpp"
#include "platform/ui/Text.hpp"

namespace game {

class HungerDebug : public platform::Component {
  public:
    platform::Ref<platform::Text> statusLabel;
};

}  // namespace game
