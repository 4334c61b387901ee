// Surface settings of a renderer: for now its main colour.
#pragma once

#include "platform/math/Color.hpp"

namespace platform {

struct Material {
    Color color = Color::white;
};

}  // namespace platform
