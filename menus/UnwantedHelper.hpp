// Hides and shows a list of objects together.
#pragma once

#include <vector>

#include "platform/core/World.hpp"

namespace game {

class UnwantedHelper : public platform::Component {
  public:
    std::vector<platform::Ref<platform::GameObject>> unwantedList;

    void ToggleObjects(bool enable);

    static void Messages(platform::MessageTable& t);
};

}  // namespace game
