/*
 * Turns a capsule's centre, radius, height and axis into a world-space segment with a radius,
 * which both the point test and the world bounds use. The Bullet shape is sized from the scale it
 * is handed instead, through the same helpers, so axis fallback and scaling agree.
 */
#include "platform/physics/CapsuleCollider.hpp"

#include <btBulletCollisionCommon.h>
#include <algorithm>

#include "platform/core/Log.hpp"
#include "platform/core/Transform.hpp"
#include "platform/math/Math.hpp"

namespace platform {

namespace {
int Axis(int direction) {
    return (direction >= 0 && direction <= 2) ? direction : 1;
}

// Radius scale: the larger of the two scales across the axis; length scale: along it.
void Scales(const glm::vec3& scale, int axis, float& radiusScale, float& lengthScale) {
    const glm::vec3 s = glm::abs(scale);
    // For axis 1 the indices are 2 and 0, so scale (2, 3, 1) gives radius scale 2 and length scale
    // 3.
    radiusScale = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    lengthScale = s[axis];
}
}  // namespace

void CapsuleCollider::WorldSegment(glm::vec3& a, glm::vec3& b, float& worldRadius) const {
    const int axis = Axis(direction);
    float rs, ls;
    Scales(transform().lossyScale(), axis, rs, ls);
    worldRadius = std::abs(radius) * rs;
    // Height 2 and radius 0.5 at scale 1 leave 0.5 each way; a height below the diameter collapses
    // to a sphere.
    const float half = std::max(0.f, std::abs(height) * ls * 0.5f - worldRadius);
    glm::vec3 unit(0.f);
    unit[axis] = 1.f;
    const glm::vec3 c = transform().TransformPoint(center);
    const glm::vec3 dir = transform().rotation() * unit;
    a = c - dir * half;
    b = c + dir * half;
}

bool CapsuleCollider::ContainsPoint(const glm::vec3& world) const {
    glm::vec3 a, b;
    float r;
    WorldSegment(a, b, r);
    const glm::vec3 ab = b - a;
    const float len2 = SqrMagnitude(ab);
    // A sphere has a equal to b; t = 0 then avoids dividing by zero.
    const float t = len2 > 0.f ? Clamp(Dot(world - a, ab) / len2, 0.f, 1.f) : 0.f;
    const glm::vec3 d = world - (a + ab * t);
    return SqrMagnitude(d) <= r * r;
}

std::unique_ptr<btCollisionShape> CapsuleCollider::BuildShape(const glm::vec3& scale,
                                                              glm::vec3& offset) {
    offset = center;
    if (direction < 0 || direction > 2)
        Log::Warning("CapsuleCollider direction " + std::to_string(direction) +
                     " is not 0, 1 or 2; using 1 (y).");
    const int axis = Axis(direction);
    float rs, ls;
    Scales(scale, axis, rs, ls);
    const float r = std::max(std::abs(radius) * rs, 1e-4f);
    // Bullet's capsule height excludes the caps, so both radii come off.
    const float cylinder = std::max(0.f, std::abs(height) * ls - 2.f * r);
    if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
    if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
    return std::make_unique<btCapsuleShape>(r, cylinder);
}

Bounds CapsuleCollider::LocalBounds() const {
    const int axis = Axis(direction);
    glm::vec3 e(std::abs(radius));
    e[axis] = std::max(std::abs(radius), std::abs(height) * 0.5f);
    return Bounds{center, e};
}

Bounds CapsuleCollider::WorldBounds() const {
    glm::vec3 a, b;
    float r;
    WorldSegment(a, b, r);
    // Rotation can point the segment either way along a world axis, so its ends are sorted per
    // component.
    return Bounds::FromMinMax(glm::min(a, b) - glm::vec3(r), glm::max(a, b) + glm::vec3(r));
}

}  // namespace platform
