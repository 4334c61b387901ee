/*
 * Tests points against a box in the object's space and builds the matching Bullet shape. Sizes are
 * taken by absolute value throughout, so a negative size acts like its positive twin.
 */
#include "platform/physics/BoxCollider.hpp"

#include <btBulletCollisionCommon.h>
#include <algorithm>

#include "platform/core/Transform.hpp"
#include "platform/physics/BulletConvert.hpp"

namespace platform {

using physics_detail::ToBt;

bool BoxCollider::ContainsPoint(const glm::vec3& world) const {
    const glm::vec3 local = transform().InverseTransformPoint(world) - center;
    const glm::vec3 half = glm::abs(size) * 0.5f;
    return std::abs(local.x) <= half.x && std::abs(local.y) <= half.y &&
           std::abs(local.z) <= half.z;
}

std::unique_ptr<btCollisionShape> BoxCollider::BuildShape(const glm::vec3& scale,
                                                          glm::vec3& offset) {
    offset = center;
    // A flat box keeps a half extent of 1e-4: size (2, 0, 2) at scale 1 gives (1, 1e-4, 1).
    const glm::vec3 half = glm::max(glm::abs(size * scale) * 0.5f, glm::vec3(1e-4f));
    auto box = std::make_unique<btBoxShape>(ToBt(half));
    // The margin sits inside the box; thin boxes need a thinner one.
    box->setMargin(std::min(0.04f, 0.5f * std::min({half.x, half.y, half.z})));
    return box;
}

Bounds BoxCollider::LocalBounds() const {
    return Bounds{center, glm::abs(size) * 0.5f};
}

}  // namespace platform
