// What the NavMesh*.cpp files share: Detour's mesh, query and crowd, and the limits and checks
// their code uses.
#pragma once

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <cmath>
#include <glm/glm.hpp>
#include <vector>

#include "platform/math/Vector.hpp"
#include "platform/nav/NavMesh.hpp"

namespace platform {

namespace nav_detail {

constexpr int kMaxPathPolys = 256;
constexpr int kMaxNodes = 4096;
constexpr int kMaxStraight = 64;
constexpr int kVertsPerPoly = 6;
constexpr unsigned short kWalkFlag = 1;

// A non-negative finite value, else the fallback.
inline float Sane(float v, float fallback) {
    return std::isfinite(v) && v >= 0.f ? v : fallback;
}

// Recast's context without its log and timers: failures are reported by the build itself.
class QuietContext : public rcContext {
  public:
    QuietContext() : rcContext(false) {}
};

}  // namespace nav_detail

struct NavMesh::Impl {
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtCrowd* crowd = nullptr;
    dtQueryFilter filter;
    nav_detail::QuietContext ctx;
    int tiles = 0, polys = 0;
    // Reused per tile.
    std::vector<float> tileVerts;
    std::vector<int> tileTris;
    std::vector<unsigned char> areas;
    dtPolyRef path[nav_detail::kMaxPathPolys];
    float straight[nav_detail::kMaxStraight * 3];

    Impl() {
        filter.setIncludeFlags(nav_detail::kWalkFlag);
        filter.setExcludeFlags(0);
    }
    ~Impl() { Free(); }
    void Free() {
        dtFreeCrowd(crowd);
        crowd = nullptr;
        dtFreeNavMeshQuery(query);
        query = nullptr;
        dtFreeNavMesh(mesh);
        mesh = nullptr;
        tiles = polys = 0;
    }
    // Recast lays the mesh one voxel above the surface it stands for: the mesh's points are
    // that much higher than the ground the objects stand on.
    float lift = 0.f;
    glm::vec3 Ground(const float* meshPoint) const {
        return glm::vec3(meshPoint[0], meshPoint[1] - lift, meshPoint[2]);
    }
    // Nearest polygon to the ground point `p` within `extent` (its point `onMesh` in the mesh's
    // own heights); 0 when none.
    dtPolyRef Nearest(const glm::vec3& p, const glm::vec3& extent, glm::vec3& onMesh) const {
        if (!query) return 0;
        dtPolyRef ref = 0;
        float nearest[3];
        const glm::vec3 q(p.x, p.y + lift, p.z);
        if (dtStatusFailed(query->findNearestPoly(&q.x, &extent.x, &filter, &ref, nearest)) || !ref)
            return 0;
        onMesh = glm::vec3(nearest[0], nearest[1], nearest[2]);
        return ref;
    }
};

}  // namespace platform
