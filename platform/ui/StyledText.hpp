// A rich text label (markup, font size).
#pragma once

#include <string>

#include "platform/core/Component.hpp"

namespace platform {

class StyledText : public Component {
  public:
    std::string text;
    float fontSize = 36.f;
};

}  // namespace platform
