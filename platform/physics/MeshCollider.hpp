// A static triangle mesh collider (local space, scaled by the object's scale), for ground and
// walls.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/physics/Collider.hpp"

class btTriangleIndexVertexArray;

namespace platform {

class MeshCollider : public Collider {
  public:
    MeshCollider();
    ~MeshCollider() override;

    std::vector<glm::vec3> vertices;
    std::vector<uint32_t> indices;  // three per triangle

    // A surface has no inside.
    bool ContainsPoint(const glm::vec3&) const override { return false; }

  protected:
    std::unique_ptr<btCollisionShape> BuildShape(const glm::vec3& scale,
                                                 glm::vec3& offset) override;
    Bounds LocalBounds() const override;
    bool isConcave() const override { return true; }

  private:
    // Bullet reads the triangles from these copies for the shape's whole life.
    std::vector<float> builtVertices_;
    std::vector<int> builtIndices_;
    std::unique_ptr<btTriangleIndexVertexArray> triangles_;
    Bounds localBounds_;
};

}  // namespace platform
