// A plain text label.
#pragma once

#include <string>

#include "platform/core/Component.hpp"

namespace platform {

class Text : public Component {
  public:
    std::string text;
};

}  // namespace platform
