// Draws its object's mesh with its own material.
#pragma once

#include "platform/core/Component.hpp"
#include "platform/render/Material.hpp"

namespace platform {

class Renderer : public Component {
  public:
    Material material;  // this renderer's own copy; changing it affects no other renderer
};

}  // namespace platform
