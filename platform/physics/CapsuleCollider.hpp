// A capsule collider: centre, radius, total height (caps included) and axis (0 x, 1 y, 2 z).
#pragma once

#include "platform/physics/Collider.hpp"

namespace platform {

class CapsuleCollider : public Collider {
  public:
    glm::vec3 center{0.f};
    float radius = 0.5f;
    float height = 2.f;
    int direction = 1;

    bool ContainsPoint(const glm::vec3& world) const override;
    // World end points of the capsule's inner segment and its world radius.
    void WorldSegment(glm::vec3& a, glm::vec3& b, float& worldRadius) const;

  protected:
    std::unique_ptr<btCollisionShape> BuildShape(const glm::vec3& scale,
                                                 glm::vec3& offset) override;
    Bounds LocalBounds() const override;
    Bounds WorldBounds() const override;
};

}  // namespace platform
