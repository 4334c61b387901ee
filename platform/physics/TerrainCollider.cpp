/*
 * Turns a grid of heights into a Bullet height field and answers height lookups on the same grid.
 * BuildShape copies the heights and records their range; the shape reads that copy and LocalBounds
 * that range, so both keep the last successful build's heights. SampleHeight reads the public
 * heights instead and sees edits at once.
 */
#include "platform/physics/TerrainCollider.hpp"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.hpp"
#include "platform/core/Log.hpp"

namespace platform {

TerrainCollider::TerrainCollider() = default;

TerrainCollider::~TerrainCollider() {
    // The shape reads our copy of the heights; it must go first.
    ReleaseBullet();
}

// All checks come before the first member is written, so a refused build returns null and leaves
// the earlier copy and range alone.
std::unique_ptr<btCollisionShape> TerrainCollider::BuildShape(const glm::vec3& scale,
                                                              glm::vec3& offset) {
    auto fail = [&](const std::string& why) {
        Log::Error("TerrainCollider on " + gameObject().name() + ": " + why +
                   "; it takes no part in physics.");
        return std::unique_ptr<btCollisionShape>();
    };
    if (resolutionX < 2 || resolutionZ < 2)
        return fail("resolution " + std::to_string(resolutionX) + "x" +
                    std::to_string(resolutionZ) + " is below 2x2");
    // Written as negations so that NaN is refused as well.
    if (!(cellSizeX > 0.f) || !(cellSizeZ > 0.f)) return fail("cell sizes must be positive");
    const size_t count = size_t(resolutionX) * size_t(resolutionZ);
    if (heights.size() != count)
        return fail(std::to_string(heights.size()) + " heights for " + std::to_string(count) +
                    " samples");
    for (float h : heights)
        if (!std::isfinite(h)) return fail("a height is not finite");
    builtHeights_ = heights;
    const auto [lo, hi] = std::minmax_element(builtHeights_.begin(), builtHeights_.end());
    minHeight_ = *lo;
    maxHeight_ = *hi;
    // Bullet centres the field on its box; our origin is the first sample's corner.
    offset = glm::vec3((resolutionX - 1) * cellSizeX * 0.5f, (minHeight_ + maxHeight_) * 0.5f,
                       (resolutionZ - 1) * cellSizeZ * 0.5f);
    // The 1 makes y the up axis, and false picks the diagonal that SampleHeight follows; changing
    // it would part the two surfaces.
    auto shape = std::make_unique<btHeightfieldTerrainShape>(
        resolutionX, resolutionZ, builtHeights_.data(), minHeight_, maxHeight_, 1, false);
    const glm::vec3 s = glm::abs(scale);
    // Bullet's samples lie one unit apart, so the cell size goes into the scaling; heights take
    // only the object's scale.
    shape->setLocalScaling(btVector3(cellSizeX * s.x, s.y, cellSizeZ * s.z));
    return shape;
}

Bounds TerrainCollider::LocalBounds() const {
    const glm::vec3 lo(0.f, minHeight_, 0.f);
    const glm::vec3 hi((resolutionX - 1) * cellSizeX, maxHeight_, (resolutionZ - 1) * cellSizeZ);
    // With a resolution still at 0 the far corner would fall below the near one; the max flattens
    // the box instead.
    return Bounds::FromMinMax(lo, glm::max(lo, hi));
}

float TerrainCollider::SampleHeight(const glm::vec3& world) const {
    if (resolutionX < 2 || resolutionZ < 2 || heights.size() != size_t(resolutionX) * resolutionZ ||
        !(cellSizeX > 0.f) || !(cellSizeZ > 0.f))
        return 0.f;
    const glm::vec3 local = transform().InverseTransformPoint(world);
    const float gx = local.x / cellSizeX, gz = local.z / cellSizeZ;
    if (gx < 0.f || gz < 0.f || gx > float(resolutionX - 1) || gz > float(resolutionZ - 1))
        return 0.f;
    // A point on the far edge belongs to the last cell: with 3 samples, gx = 2 gives x = 1 and fx
    // = 1, keeping x + 1 in range.
    const int x = std::min(int(gx), resolutionX - 2), z = std::min(int(gz), resolutionZ - 2);
    const float fx = gx - float(x), fz = gz - float(z);
    auto h = [&](int i, int j) { return heights[size_t(j) * resolutionX + size_t(i)]; };
    // Same split as the collision triangles: the diagonal from (x+1, z) to (x, z+1).
    float y;
    // Each half is a plane through three corners. Heights 0, 1 and 2 at (x, z), (x+1, z) and (x,
    // z+1) give 1.25 at fx = 0.25, fz = 0.5.
    if (fx + fz <= 1.f)
        y = h(x, z) + (h(x + 1, z) - h(x, z)) * fx + (h(x, z + 1) - h(x, z)) * fz;
    else
        y = h(x + 1, z + 1) + (h(x, z + 1) - h(x + 1, z + 1)) * (1.f - fx) +
            (h(x + 1, z) - h(x + 1, z + 1)) * (1.f - fz);
    return transform().TransformPoint(glm::vec3(local.x, y, local.z)).y;
}

}  // namespace platform
