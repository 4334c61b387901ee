// A box collider: centre and size in the object's space.
#pragma once

#include "platform/physics/Collider.hpp"

namespace platform {

class BoxCollider : public Collider {
  public:
    glm::vec3 center{0.f};
    glm::vec3 size{1.f};

    bool ContainsPoint(const glm::vec3& world) const override;

  protected:
    std::unique_ptr<btCollisionShape> BuildShape(const glm::vec3& scale,
                                                 glm::vec3& offset) override;
    Bounds LocalBounds() const override;
};

}  // namespace platform
