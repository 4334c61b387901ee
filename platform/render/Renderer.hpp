// Draws its object's mesh with its own material.
#pragma once

#include "platform/core/Component.hpp"
#include "platform/render/Material.hpp"

namespace platform {

class Renderer : public Component {
  public:
    // This renderer's own copy, made when its object is built: a template that sets it gives
    // every instance a separate one, so tinting one renderer recolours no other.
    Material material;
};

}  // namespace platform
