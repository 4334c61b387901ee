// Draws a world's scene with OpenGL 3.3 core: the height fields, every collider as a lit primitive,
// creatures as articulated primitive bodies in their material colour, particle bursts and debug
// lines, seen through the scene's camera under its ambient light and one sun.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Mesh.hpp"

namespace platform {

class Camera;
class GameObject;
class TerrainCollider;
class World;

class GlRenderer {
  public:
    struct Stats {
        int instances = 0;  // primitives drawn
        int drawCalls = 0;
        int creatures = 0;
    };
    // Pixels of the drawable the view goes to, from its bottom-left corner.
    struct Viewport {
        int x = 0, y = 0, width = 1280, height = 720;
    };

    GlRenderer() = default;
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Needs the context current and the entry points loaded; false with a reason on failure.
    bool Init(std::string& error);
    // The camera that shows the scene: the newest enabled one on an active object (none: null).
    static Camera* ViewCamera(World& world);
    void Render(World& world, const Viewport& viewport);
    const Stats& stats() const { return stats_; }

    // The sun: the direction its light travels, and its colour.
    glm::vec3 sunDirection = glm::normalize(glm::vec3(-0.4f, -1.f, 0.3f));
    glm::vec3 sunColor{0.85f, 0.82f, 0.75f};
    // Back faces left out: the meshes are closed, so the picture is the same either way.
    bool cullBackFaces = true;

  private:
    enum MeshKind { kCube, kSphere, kCylinder, kMeshKinds };
    struct Instance {
        glm::mat4 model;
        glm::vec4 color;
    };
    struct GpuMesh {
        unsigned vao = 0, vbo = 0, ebo = 0;
        int indexCount = 0;
    };
    struct Terrain {
        GpuMesh mesh;
        size_t samples = 0;
        uint64_t seenFrame = 0;
    };
    struct Gait {
        glm::vec3 last{0.f};
        float phase = 0.f;
        uint64_t seenFrame = 0;
    };

    void Collect(World& world, GameObject& o);
    void AddColliders(GameObject& o);
    void AddCreature(GameObject& model, const Mesh* mesh, const glm::vec4& color, uint64_t key);
    void AddParticles(GameObject& o);
    bool Visible(const glm::mat4& m) const;
    // A mirroring instance (a negative determinant) turns its faces' winding round, so it is
    // drawn apart with the other face in front.
    void Add(MeshKind kind, const glm::mat4& m, const glm::vec4& c) {
        if (!Visible(m)) return;
        (glm::determinant(glm::mat3(m)) < 0.f ? mirrored_ : batches_)[kind].push_back({m, c});
    }
    void AddCapsule(const glm::vec3& a, const glm::vec3& b, float radius, const glm::vec4& c);
    void AddSegment(const glm::vec3& a, const glm::vec3& b, float radius, const glm::vec4& c);
    Terrain& TerrainFor(const TerrainCollider& field);
    void UploadMesh(GpuMesh& mesh, const std::vector<float>& vertices,
                    const std::vector<uint32_t>& indices, bool instanced);
    void DrawLines();

    bool ready_ = false;
    unsigned litProgram_ = 0, lineProgram_ = 0;
    int uViewProj_ = -1, uAmbient_ = -1, uSunDir_ = -1, uSunColor_ = -1, uEye_ = -1,
        uFogColor_ = -1, uFogDensity_ = -1, uTerrain_ = -1, uTerrainModel_ = -1,
        uLineViewProj_ = -1;
    GpuMesh meshes_[kMeshKinds];
    unsigned instanceVbo_ = 0;
    unsigned lineVao_ = 0, lineVbo_ = 0;
    std::vector<Instance> batches_[kMeshKinds];
    std::vector<Instance> mirrored_[kMeshKinds];
    std::vector<GameObject*> stack_;
    std::vector<GameObject*> roots_;
    std::vector<float> lineData_;
    std::unordered_map<const TerrainCollider*, Terrain> terrains_;
    std::vector<std::pair<const TerrainCollider*, glm::mat4>> visibleTerrains_;
    std::unordered_map<uint64_t, Gait> gaits_;
    uint64_t frame_ = 0;
    glm::vec4 planes_[6];
    glm::vec3 eye_{0.f};
    Stats stats_;
};

}  // namespace platform
