/*
 * Derives a Bullet shape, bounds and a point test from one centre and radius. The absolute radius
 * is multiplied by the largest absolute scale axis, so mirrored or uneven scaling still gives a
 * sphere; only the local bounds leave scale out.
 */
#include "platform/physics/SphereCollider.hpp"

#include <btBulletCollisionCommon.h>
#include <algorithm>

#include "platform/core/Transform.hpp"
#include "platform/math/Math.hpp"

namespace platform {

namespace {
float RadiusScale(const Transform& t) {
    const glm::vec3 s = glm::abs(t.lossyScale());
    return std::max({s.x, s.y, s.z});
}
}  // namespace

bool SphereCollider::ContainsPoint(const glm::vec3& world) const {
    const float r = std::abs(radius) * RadiusScale(transform());
    const glm::vec3 d = world - transform().TransformPoint(center);
    // Comparing squares avoids a root, and a point exactly on the surface counts as inside.
    return SqrMagnitude(d) <= r * r;
}

std::unique_ptr<btCollisionShape> SphereCollider::BuildShape(const glm::vec3& scale,
                                                             glm::vec3& offset) {
    offset = center;
    const glm::vec3 s = glm::abs(scale);
    // Radius 0.5 at scale (1, -3, 2) gives 1.5; the floor keeps the shape from shrinking to
    // nothing.
    const float r = std::max(std::abs(radius) * std::max({s.x, s.y, s.z}), 1e-4f);
    return std::make_unique<btSphereShape>(r);
}

Bounds SphereCollider::LocalBounds() const {
    return Bounds{center, glm::vec3(std::abs(radius))};
}

Bounds SphereCollider::WorldBounds() const {
    const float r = std::abs(radius) * RadiusScale(transform());
    return Bounds{transform().TransformPoint(center), glm::vec3(r)};
}

}  // namespace platform
