// A rich text label (markup, font size).
#pragma once

#include <string>

#include "platform/core/Component.hpp"
#include "platform/math/Color.hpp"

namespace platform {

class StyledText : public Component {
  public:
    std::string text;
    Color color = Color::white;
    float fontSize = 36.f;
};

}  // namespace platform
