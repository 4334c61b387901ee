// A plain text label.
#pragma once

#include <string>

#include "platform/core/Component.hpp"
#include "platform/math/Color.hpp"

namespace platform {

class Text : public Component {
  public:
    std::string text;
    Color color = Color::white;
};

}  // namespace platform
