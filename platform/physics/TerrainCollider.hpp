// A height field collider: a grid of heights from the object's position along +x and +z.
#pragma once

#include <vector>

#include "platform/physics/Collider.hpp"

namespace platform {

class TerrainCollider : public Collider {
  public:
    TerrainCollider();
    ~TerrainCollider() override;

    int resolutionX = 0;  // samples along x
    int resolutionZ = 0;  // samples along z
    float cellSizeX = 1.f;
    float cellSizeZ = 1.f;
    std::vector<float> heights;  // row-major, x fastest: heights[z * resolutionX + x]

    // Height of the surface at a world point's x/z (bilinear over the cell), 0 outside.
    float SampleHeight(const glm::vec3& world) const;
    bool ContainsPoint(const glm::vec3&) const override { return false; }

  protected:
    std::unique_ptr<btCollisionShape> BuildShape(const glm::vec3& scale,
                                                 glm::vec3& offset) override;
    Bounds LocalBounds() const override;
    bool isConcave() const override { return true; }

  private:
    std::vector<float> builtHeights_;  // Bullet reads the samples in place
    float minHeight_ = 0.f, maxHeight_ = 0.f;
};

}  // namespace platform
