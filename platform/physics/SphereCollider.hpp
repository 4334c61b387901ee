// A sphere collider: centre in the object's space and a radius scaled by the largest axis.
#pragma once

#include "platform/physics/Collider.hpp"

namespace platform {

class SphereCollider : public Collider {
  public:
    glm::vec3 center{0.f};
    float radius = 0.5f;

    bool ContainsPoint(const glm::vec3& world) const override;

  protected:
    std::unique_ptr<btCollisionShape> BuildShape(const glm::vec3& scale,
                                                 glm::vec3& offset) override;
    Bounds LocalBounds() const override;
    Bounds WorldBounds() const override;
};

}  // namespace platform
