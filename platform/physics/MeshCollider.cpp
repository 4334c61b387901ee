/*
 * Turns the public vertex and index lists into a Bullet triangle shape. BuildShape checks the
 * lists, copies them into private buffers and wraps those for Bullet, so later edits to the lists
 * take effect only at the next build, for example through Refresh(). A failed check returns null,
 * which leaves the collider unregistered.
 */
#include "platform/physics/MeshCollider.hpp"

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

#include <cmath>

#include "platform/core/GameObject.hpp"
#include "platform/core/Log.hpp"

namespace platform {

MeshCollider::MeshCollider() = default;

MeshCollider::~MeshCollider() {
    // The shape reads our triangle copies; it must go first.
    ReleaseBullet();
}

std::unique_ptr<btCollisionShape> MeshCollider::BuildShape(const glm::vec3& scale,
                                                           glm::vec3& offset) {
    offset = glm::vec3(0.f);
    auto fail = [&](const std::string& why) {
        Log::Error("MeshCollider on " + gameObject().name() + ": " + why +
                   "; it takes no part in physics.");
        return std::unique_ptr<btCollisionShape>();
    };
    // Zero is divisible by 3, so an empty list needs its own test.
    if (indices.empty() || indices.size() % 3 != 0)
        return fail("index count " + std::to_string(indices.size()) +
                    " is not a positive multiple of 3");
    for (uint32_t i : indices)
        if (i >= vertices.size())
            return fail("index " + std::to_string(i) + " is past the vertices");
    glm::vec3 lo(INFINITY), hi(-INFINITY);
    builtVertices_.clear();
    builtVertices_.reserve(vertices.size() * 3);
    for (const glm::vec3& v : vertices) {
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
            return fail("a vertex is not finite");
        // The box is taken before scaling because WorldBounds() applies the full matrix: x = 2 at
        // scale 3 goes to Bullet as 6 but stays 2 here.
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
        const glm::vec3 s = v * scale;
        builtVertices_.insert(builtVertices_.end(), {s.x, s.y, s.z});
    }
    localBounds_ = Bounds::FromMinMax(lo, hi);
    builtIndices_.assign(indices.begin(), indices.end());
    // Bullet keeps these raw pointers, so neither vector may be resized while the shape lives.
    triangles_ = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(builtIndices_.size() / 3), builtIndices_.data(), 3 * int(sizeof(int)),
        static_cast<int>(vertices.size()), builtVertices_.data(), 3 * int(sizeof(btScalar)));
    return std::make_unique<btBvhTriangleMeshShape>(triangles_.get(), true);
}

Bounds MeshCollider::LocalBounds() const {
    return localBounds_;
}

}  // namespace platform
