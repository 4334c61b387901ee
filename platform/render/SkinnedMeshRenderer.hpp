// Draws a skinned (animated) mesh, such as a character's body, with its own material.
#pragma once

#include "platform/render/Mesh.hpp"
#include "platform/render/Renderer.hpp"

namespace platform {

class SkinnedMeshRenderer : public Renderer {
  public:
    MeshRef sharedMesh;  // the asset is shared; the material is not
};

}  // namespace platform
