#include "platform/nav/NavMesh.hpp"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <glm/gtc/quaternion.hpp>
#include <string>

#include "platform/core/GameObject.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/World.hpp"
#include "platform/nav/NavMeshAgent.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/BulletConvert.hpp"
#include "platform/physics/CharacterController.hpp"
#include "platform/physics/MeshCollider.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/physics/TerrainCollider.hpp"

namespace platform {

namespace {

constexpr int kMaxPathPolys = 256;
constexpr int kMaxNodes = 4096;
constexpr int kMaxStraight = 64;
constexpr int kVertsPerPoly = 6;
constexpr unsigned short kWalkFlag = 1;

bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// A non-negative finite value, else the fallback.
float Sane(float v, float fallback) {
    return std::isfinite(v) && v >= 0.f ? v : fallback;
}

// Triangles in world space with the box around each source, so a tile skips what it misses.
struct Soup {
    std::vector<float> verts;
    std::vector<int> tris;
    struct Source {
        int firstTri, triCount;
        glm::vec3 lo, hi;
    };
    std::vector<Source> sources;

    void Begin() {
        sources.push_back({int(tris.size() / 3), 0, glm::vec3(1e30f), glm::vec3(-1e30f)});
    }
    int Vertex(const glm::vec3& p) {
        Source& s = sources.back();
        s.lo = glm::min(s.lo, p);
        s.hi = glm::max(s.hi, p);
        verts.insert(verts.end(), {p.x, p.y, p.z});
        return int(verts.size() / 3) - 1;
    }
    // Counter-clockwise seen from above for an upward face, as Recast expects.
    void Tri(int a, int b, int c) {
        tris.insert(tris.end(), {a, b, c});
        ++sources.back().triCount;
    }
};

struct TerrainSource {
    const TerrainCollider* collider;
    glm::vec3 lo, hi;
};

// Recast's context without its log and timers: failures are reported by the build itself.
class QuietContext : public rcContext {
  public:
    QuietContext() : rcContext(false) {}
};

// Everything one tile's build allocates, freed on every way out.
struct TileScratch {
    rcHeightfield* hf = nullptr;
    rcCompactHeightfield* chf = nullptr;
    rcContourSet* cset = nullptr;
    rcPolyMesh* pmesh = nullptr;
    rcPolyMeshDetail* dmesh = nullptr;
    ~TileScratch() {
        rcFreeHeightField(hf);
        rcFreeCompactHeightfield(chf);
        rcFreeContourSet(cset);
        rcFreePolyMesh(pmesh);
        rcFreePolyMeshDetail(dmesh);
    }
};

}  // namespace

struct NavMesh::Impl {
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtCrowd* crowd = nullptr;
    dtQueryFilter filter;
    QuietContext ctx;
    int tiles = 0, polys = 0;
    // Reused per tile.
    std::vector<float> tileVerts;
    std::vector<int> tileTris;
    std::vector<unsigned char> areas;
    dtPolyRef path[kMaxPathPolys];
    float straight[kMaxStraight * 3];

    Impl() {
        filter.setIncludeFlags(kWalkFlag);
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

NavMesh::NavMesh(World& world) : world_(world), impl_(std::make_unique<Impl>()) {}

NavMesh::~NavMesh() {
    for (NavMeshAgent* a : known_) a->mesh_ = nullptr;
}

void NavMesh::AgentGone(NavMeshAgent& a) {
    AgentDisabled(a);
    known_.erase(std::remove(known_.begin(), known_.end(), &a), known_.end());
    a.mesh_ = nullptr;
}

bool NavMesh::isBuilt() const {
    return impl_->mesh != nullptr;
}
int NavMesh::tileCount() const {
    return impl_->tiles;
}
int NavMesh::polygonCount() const {
    return impl_->polys;
}

dtNavMesh* NavMesh::detourMesh() const {
    return impl_->mesh;
}
dtCrowd* NavMesh::detourCrowd() const {
    return impl_->crowd;
}

size_t NavMesh::agentCount() const {
    return size_t(std::count_if(agents_.begin(), agents_.end(), [](auto* a) { return a; }));
}

// ---------------------------------------------------------------- build

bool NavMesh::Build(int mask) {
    const auto started = std::chrono::steady_clock::now();
    layerMask = mask;
    lazyTried_ = true;
    const NavMeshSettings& s = settings;

    // What the crowd was doing, to carry over onto the new mesh.
    struct Carried {
        NavMeshAgent* agent;
        bool hadPath;
    };
    std::vector<Carried> carried;
    for (NavMeshAgent* a : agents_)
        if (a) carried.push_back({a, a->hasPath_});
    ClearCrowd();
    impl_->Free();
    ++version_;
    for (const Carried& c : carried) pending_.push_back(c.agent);

    // The static colliders: no rigid body, not triggers, not controllers, on the mask's layers.
    Soup soup;
    std::vector<TerrainSource> terrains;
    glm::vec3 lo(1e30f), hi(-1e30f);
    auto addBox = [&](const Collider& c, const glm::vec3& center, const glm::vec3& size,
                      bool local) {
        soup.Begin();
        int v[8];
        for (int i = 0; i < 8; ++i) {
            const glm::vec3 corner =
                center +
                size * 0.5f * glm::vec3(i & 1 ? 1.f : -1.f, i & 2 ? 1.f : -1.f, i & 4 ? 1.f : -1.f);
            v[i] = soup.Vertex(local ? c.transform().TransformPoint(corner) : corner);
        }
        // Faces outward; the top (y+) counter-clockwise seen from above.
        static constexpr int kFaces[6][4] = {{2, 6, 7, 3}, {0, 1, 5, 4}, {0, 2, 3, 1},
                                             {4, 5, 7, 6}, {0, 4, 6, 2}, {1, 3, 7, 5}};
        for (const auto& f : kFaces) {
            soup.Tri(v[f[0]], v[f[1]], v[f[2]]);
            soup.Tri(v[f[0]], v[f[2]], v[f[3]]);
        }
        lo = glm::min(lo, soup.sources.back().lo);
        hi = glm::max(hi, soup.sources.back().hi);
    };
    if (PhysicsWorld* physics = world_.FindModule<PhysicsWorld>()) {
        const btCollisionObjectArray& objects = physics->collisionWorld().getCollisionObjectArray();
        for (int i = 0; i < objects.size(); ++i) {
            const btCollisionObject* o = objects[i];
            if (physics_detail::KindOf(o) != physics_detail::ObjectKind::Collider) continue;
            const auto* c = static_cast<const Collider*>(o->getUserPointer());
            if (!c || c->isTrigger || dynamic_cast<const CharacterController*>(c)) continue;
            // Part of something that moves (an animal, the player): not level geometry, even
            // without a body of its own.
            const GameObject& owner = c->gameObject();
            if (owner.GetComponentInParent<NavMeshAgent>() ||
                owner.GetComponentInParent<CharacterController>() ||
                owner.GetComponentInParent<Rigidbody>())
                continue;
            if (!physics_detail::InMask(*c, mask)) continue;
            if (auto* t = dynamic_cast<const TerrainCollider*>(c)) {
                const Bounds b = t->bounds();
                terrains.push_back({t, b.min(), b.max()});
                lo = glm::min(lo, b.min());
                hi = glm::max(hi, b.max());
            } else if (auto* box = dynamic_cast<const BoxCollider*>(c)) {
                addBox(*c, box->center, box->size, true);
            } else if (auto* m = dynamic_cast<const MeshCollider*>(c)) {
                soup.Begin();
                const int base = int(soup.verts.size() / 3);
                for (const glm::vec3& p : m->vertices)
                    soup.Vertex(c->transform().TransformPoint(p));
                const int count = int(m->vertices.size());
                for (size_t k = 0; k + 2 < m->indices.size(); k += 3) {
                    const uint32_t a = m->indices[k], b = m->indices[k + 1], d = m->indices[k + 2];
                    if (a >= uint32_t(count) || b >= uint32_t(count) || d >= uint32_t(count))
                        continue;
                    soup.Tri(base + int(a), base + int(b), base + int(d));
                }
                if (count) {
                    lo = glm::min(lo, soup.sources.back().lo);
                    hi = glm::max(hi, soup.sources.back().hi);
                }
            } else {
                // Spheres, capsules: their box stands in as an obstacle.
                const Bounds b = c->bounds();
                addBox(*c, b.center, b.size(), false);
            }
        }
    }
    if (terrains.empty() && soup.tris.empty()) {
        // Called before the level's colliders came up (inside the scene's build): the first
        // agent that needs the mesh tries again.
        lazyTried_ = false;
        Log::Warning("NavMesh: no walkable geometry among the static colliders of layer mask " +
                     std::to_string(mask) + "; agents stay where they are.");
        lastBuildMs_ = 0;
        return false;
    }
    for (const glm::vec3& v : {lo, hi})
        if (!Finite(v) || std::fabs(v.x) > 1e6f || std::fabs(v.z) > 1e6f || std::fabs(v.y) > 1e6f) {
            Log::Error("NavMesh: the static colliders span no finite area; no mesh built.");
            return false;
        }

    const float cs = std::max(Sane(s.cellSize, 0.5f), 0.05f);
    const float ch = std::max(Sane(s.cellHeight, 0.25f), 0.02f);
    const int tileCells = std::clamp(s.tileSize, 16, 1024);
    const float tileWorld = float(tileCells) * cs;
    const int walkableHeight = int(std::ceil(Sane(s.agentHeight, 2.f) / ch));
    const int walkableClimb = int(std::floor(Sane(s.agentMaxClimb, 0.75f) / ch));
    const int walkableRadius = int(std::ceil(Sane(s.agentRadius, 0.5f) / cs));
    const int border = walkableRadius + 3;
    const int tilesX = std::max(1, int(std::ceil((hi.x - lo.x) / tileWorld)));
    const int tilesZ = std::max(1, int(std::ceil((hi.z - lo.z) / tileWorld)));
    // Poly references hold the tile and the polygon in 22 bits (the rest is the salt).
    int tileBits = 0;
    while ((1 << tileBits) < tilesX * tilesZ) ++tileBits;
    if (tileBits > 14) {
        Log::Error("NavMesh: " + std::to_string(tilesX * tilesZ) +
                   " tiles exceed what the mesh can address; raise the tile size. No mesh built.");
        return false;
    }
    const int polyBits = 22 - tileBits;

    dtNavMeshParams params{};
    params.orig[0] = lo.x;
    params.orig[1] = lo.y;
    params.orig[2] = lo.z;
    params.tileWidth = tileWorld;
    params.tileHeight = tileWorld;
    params.maxTiles = 1 << tileBits;
    params.maxPolys = 1 << polyBits;
    Impl& m = *impl_;
    m.mesh = dtAllocNavMesh();
    if (!m.mesh || dtStatusFailed(m.mesh->init(&params))) {
        Log::Error("NavMesh: Detour refused the mesh parameters; no mesh built.");
        m.Free();
        return false;
    }

    rcConfig cfg{};
    cfg.cs = cs;
    cfg.ch = ch;
    cfg.walkableSlopeAngle = std::clamp(Sane(s.agentMaxSlope, 45.f), 0.f, 89.f);
    cfg.walkableHeight = walkableHeight;
    cfg.walkableClimb = walkableClimb;
    cfg.walkableRadius = walkableRadius;
    cfg.maxEdgeLen = int(Sane(s.maxEdgeLength, 12.f) / cs);
    cfg.maxSimplificationError = Sane(s.maxSimplificationError, 1.3f);
    cfg.minRegionArea = std::max(0, s.minRegionArea);
    cfg.mergeRegionArea = std::max(0, s.mergeRegionArea);
    cfg.maxVertsPerPoly = kVertsPerPoly;
    cfg.tileSize = tileCells;
    cfg.borderSize = border;
    cfg.width = tileCells + border * 2;
    cfg.height = tileCells + border * 2;
    cfg.detailSampleDist =
        Sane(s.detailSampleDistance, 6.f) < 0.9f ? 0.f : cs * s.detailSampleDistance;
    cfg.detailSampleMaxError = ch * Sane(s.detailSampleMaxError, 1.f);

    int builtTiles = 0, builtPolys = 0;
    for (int tz = 0; tz < tilesZ; ++tz)
        for (int tx = 0; tx < tilesX; ++tx) {
            glm::vec3 tmin(lo.x + float(tx) * tileWorld, lo.y - 1.f, lo.z + float(tz) * tileWorld);
            glm::vec3 tmax(tmin.x + tileWorld, hi.y + 1.f, tmin.z + tileWorld);
            tmin.x -= float(border) * cs;
            tmin.z -= float(border) * cs;
            tmax.x += float(border) * cs;
            tmax.z += float(border) * cs;
            rcVcopy(cfg.bmin, &tmin.x);
            rcVcopy(cfg.bmax, &tmax.x);

            // This tile's triangles: terrain cells under it, then the soup's sources it touches.
            std::vector<float>& verts = m.tileVerts;
            std::vector<int>& tris = m.tileTris;
            verts.clear();
            tris.clear();
            for (const TerrainSource& t : terrains) {
                if (t.hi.x < tmin.x || t.lo.x > tmax.x || t.hi.z < tmin.z || t.lo.z > tmax.z)
                    continue;
                const TerrainCollider& tc = *t.collider;
                const Transform& tr = tc.transform();
                glm::vec2 glo(1e30f), ghi(-1e30f);
                for (int k = 0; k < 4; ++k) {
                    const glm::vec3 corner(k & 1 ? tmax.x : tmin.x, 0.f, k & 2 ? tmax.z : tmin.z);
                    const glm::vec3 l = tr.InverseTransformPoint(corner);
                    const glm::vec2 g(l.x / tc.cellSizeX, l.z / tc.cellSizeZ);
                    glo = glm::min(glo, g);
                    ghi = glm::max(ghi, g);
                }
                const int x0 = std::max(0, int(std::floor(glo.x)));
                const int z0 = std::max(0, int(std::floor(glo.y)));
                const int x1 = std::min(tc.resolutionX - 1, int(std::ceil(ghi.x)));
                const int z1 = std::min(tc.resolutionZ - 1, int(std::ceil(ghi.y)));
                if (x1 <= x0 || z1 <= z0) continue;
                const int first = int(verts.size() / 3);
                const int w = x1 - x0 + 1;
                for (int z = z0; z <= z1; ++z)
                    for (int x = x0; x <= x1; ++x) {
                        const float h = tc.heights[size_t(z) * size_t(tc.resolutionX) + size_t(x)];
                        const glm::vec3 p = tr.TransformPoint(
                            glm::vec3(float(x) * tc.cellSizeX, h, float(z) * tc.cellSizeZ));
                        verts.insert(verts.end(), {p.x, p.y, p.z});
                    }
                // The collision's split: the diagonal from (x+1, z) to (x, z+1).
                for (int z = 0; z < z1 - z0; ++z)
                    for (int x = 0; x < x1 - x0; ++x) {
                        const int a = first + z * w + x, b = a + 1, c = a + w, d = c + 1;
                        tris.insert(tris.end(), {a, c, b, d, b, c});
                    }
            }
            const int soupBase = int(verts.size() / 3);
            bool soupUsed = false;
            for (const Soup::Source& src : soup.sources) {
                if (src.hi.x < tmin.x || src.lo.x > tmax.x || src.hi.z < tmin.z ||
                    src.lo.z > tmax.z || src.triCount == 0)
                    continue;
                soupUsed = true;
                for (int k = src.firstTri; k < src.firstTri + src.triCount; ++k)
                    for (int j = 0; j < 3; ++j)
                        tris.push_back(soupBase + soup.tris[size_t(k) * 3 + size_t(j)]);
            }
            if (soupUsed) verts.insert(verts.end(), soup.verts.begin(), soup.verts.end());
            if (tris.empty()) continue;
            const int nv = int(verts.size() / 3), nt = int(tris.size() / 3);

            TileScratch t;
            t.hf = rcAllocHeightfield();
            if (!t.hf || !rcCreateHeightfield(&m.ctx, *t.hf, cfg.width, cfg.height, cfg.bmin,
                                              cfg.bmax, cfg.cs, cfg.ch))
                continue;
            m.areas.assign(size_t(nt), 0);
            rcMarkWalkableTriangles(&m.ctx, cfg.walkableSlopeAngle, verts.data(), nv, tris.data(),
                                    nt, m.areas.data());
            if (!rcRasterizeTriangles(&m.ctx, verts.data(), nv, tris.data(), m.areas.data(), nt,
                                      *t.hf, cfg.walkableClimb))
                continue;
            rcFilterLowHangingWalkableObstacles(&m.ctx, cfg.walkableClimb, *t.hf);
            rcFilterLedgeSpans(&m.ctx, cfg.walkableHeight, cfg.walkableClimb, *t.hf);
            rcFilterWalkableLowHeightSpans(&m.ctx, cfg.walkableHeight, *t.hf);
            t.chf = rcAllocCompactHeightfield();
            if (!t.chf || !rcBuildCompactHeightfield(&m.ctx, cfg.walkableHeight, cfg.walkableClimb,
                                                     *t.hf, *t.chf))
                continue;
            rcFreeHeightField(t.hf);
            t.hf = nullptr;
            if (!rcErodeWalkableArea(&m.ctx, cfg.walkableRadius, *t.chf)) continue;
            const bool regions =
                s.monotoneRegions ? rcBuildRegionsMonotone(&m.ctx, *t.chf, cfg.borderSize,
                                                           cfg.minRegionArea, cfg.mergeRegionArea)
                                  : rcBuildDistanceField(&m.ctx, *t.chf) &&
                                        rcBuildRegions(&m.ctx, *t.chf, cfg.borderSize,
                                                       cfg.minRegionArea, cfg.mergeRegionArea);
            if (!regions) continue;
            t.cset = rcAllocContourSet();
            if (!t.cset || !rcBuildContours(&m.ctx, *t.chf, cfg.maxSimplificationError,
                                            cfg.maxEdgeLen, *t.cset))
                continue;
            if (t.cset->nconts == 0) continue;
            t.pmesh = rcAllocPolyMesh();
            if (!t.pmesh || !rcBuildPolyMesh(&m.ctx, *t.cset, cfg.maxVertsPerPoly, *t.pmesh))
                continue;
            t.dmesh = rcAllocPolyMeshDetail();
            if (!t.dmesh || !rcBuildPolyMeshDetail(&m.ctx, *t.pmesh, *t.chf, cfg.detailSampleDist,
                                                   cfg.detailSampleMaxError, *t.dmesh))
                continue;
            if (t.pmesh->npolys == 0) continue;
            if (t.pmesh->nverts >= 0xffff) {
                Log::Warning("NavMesh: tile " + std::to_string(tx) + "," + std::to_string(tz) +
                             " has too many vertices; it is left out.");
                continue;
            }
            for (int p = 0; p < t.pmesh->npolys; ++p)
                t.pmesh->flags[p] = t.pmesh->areas[p] == RC_WALKABLE_AREA ? kWalkFlag : 0;

            dtNavMeshCreateParams cp{};
            cp.verts = t.pmesh->verts;
            cp.vertCount = t.pmesh->nverts;
            cp.polys = t.pmesh->polys;
            cp.polyAreas = t.pmesh->areas;
            cp.polyFlags = t.pmesh->flags;
            cp.polyCount = t.pmesh->npolys;
            cp.nvp = t.pmesh->nvp;
            cp.detailMeshes = t.dmesh->meshes;
            cp.detailVerts = t.dmesh->verts;
            cp.detailVertsCount = t.dmesh->nverts;
            cp.detailTris = t.dmesh->tris;
            cp.detailTriCount = t.dmesh->ntris;
            cp.walkableHeight = s.agentHeight;
            cp.walkableRadius = s.agentRadius;
            cp.walkableClimb = s.agentMaxClimb;
            cp.tileX = tx;
            cp.tileY = tz;
            cp.tileLayer = 0;
            rcVcopy(cp.bmin, t.pmesh->bmin);
            rcVcopy(cp.bmax, t.pmesh->bmax);
            cp.cs = cfg.cs;
            cp.ch = cfg.ch;
            cp.buildBvTree = true;
            unsigned char* data = nullptr;
            int size = 0;
            if (!dtCreateNavMeshData(&cp, &data, &size)) continue;
            if (dtStatusFailed(m.mesh->addTile(data, size, DT_TILE_FREE_DATA, 0, nullptr))) {
                dtFree(data);
                continue;
            }
            ++builtTiles;
            builtPolys += t.pmesh->npolys;
        }
    m.tileVerts.clear();
    m.tileTris.clear();

    if (builtTiles == 0) {
        Log::Warning(
            "NavMesh: the static colliders have no walkable surface; agents stay where "
            "they are.");
        m.Free();
        lastBuildMs_ = 0;
        return false;
    }
    m.tiles = builtTiles;
    m.lift = cfg.ch;
    m.polys = builtPolys;
    m.query = dtAllocNavMeshQuery();
    m.crowd = dtAllocCrowd();
    const int capacity = std::clamp(s.maxAgents, 1, 4096);
    if (!m.query || dtStatusFailed(m.query->init(m.mesh, kMaxNodes)) || !m.crowd ||
        !m.crowd->init(capacity, std::max(Sane(s.maxAgentRadius, 3.f), 0.1f), m.mesh)) {
        Log::Error("NavMesh: Detour could not make the query or the crowd; no mesh built.");
        m.Free();
        return false;
    }
    // Animals avoid each other roughly: a few samples are plenty, and cost a fraction.
    dtObstacleAvoidanceParams avoid = *m.crowd->getObstacleAvoidanceParams(0);
    avoid.adaptiveDivs = 5;
    avoid.adaptiveRings = 2;
    avoid.adaptiveDepth = 1;
    m.crowd->setObstacleAvoidanceParams(0, &avoid);
    agents_.assign(size_t(capacity), nullptr);
    lastBuildMs_ =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
            .count();
    Log::Info("NavMesh: built " + std::to_string(builtTiles) + " tiles, " +
              std::to_string(builtPolys) + " polygons.");

    // Agents that were in the old crowd rejoin where their objects are now, and head back to
    // where they were going.
    std::vector<NavMeshAgent*> waiting;
    waiting.swap(pending_);
    for (NavMeshAgent* a : waiting) {
        a->pendingJoin_ = false;
        if (!a->isActiveAndEnabled()) continue;
        Join(*a, a->transform().position());
    }
    for (const Carried& c : carried)
        if (c.hadPath && c.agent->slot_ >= 0) SetDestination(*c.agent, c.agent->destination_);
    return true;
}

bool NavMesh::EnsureBuilt() {
    if (impl_->mesh) return true;
    if (lazyTried_) return false;
    Build(layerMask);
    lazyTried_ = true;  // once per load: a level without geometry says so once
    return impl_->mesh != nullptr;
}

void NavMesh::SceneUnloaded() {
    // Agents kept across the load wait for the next scene's mesh.
    for (NavMeshAgent* a : agents_)
        if (a) {
            a->slot_ = -1;
            a->hasPath_ = false;
            a->velocity_ = glm::vec3(0.f);
            a->pendingJoin_ = true;
            pending_.push_back(a);
        }
    agents_.clear();
    impl_->Free();
    ++version_;
    lazyTried_ = false;
}

void NavMesh::ClearCrowd() {
    for (size_t i = 0; i < agents_.size(); ++i)
        if (NavMeshAgent* a = agents_[i]) {
            if (impl_->crowd) impl_->crowd->removeAgent(int(i));
            a->slot_ = -1;
            a->hasPath_ = false;
            a->velocity_ = glm::vec3(0.f);
            a->pendingJoin_ = true;
        }
    agents_.clear();
}

// ---------------------------------------------------------------- queries

bool NavMesh::SamplePosition(const glm::vec3& p, glm::vec3& onMesh, float maxDistance) {
    World* w = World::TryCurrent();
    if (!w) {
        Log::Error("NavMesh::SamplePosition: there is no world.");
        return false;
    }
    return w->Module<NavMesh>().Sample(p, onMesh, maxDistance);
}

bool NavMesh::Sample(const glm::vec3& p, glm::vec3& onMesh, float maxDistance) {
    if (!Finite(p) || !(maxDistance >= 0.f) || std::isnan(maxDistance)) {
        world_.LogRepeated(0, "NavMesh::SamplePosition", LogLevel::Warning,
                           "NavMesh::SamplePosition: ignored a position or distance that is not "
                           "finite.");
        return false;
    }
    if (!EnsureBuilt()) return false;
    const float d = std::min(maxDistance, 1e5f);
    glm::vec3 found;
    if (!impl_->Nearest(p, glm::vec3(d), found)) return false;
    found = impl_->Ground(&found.x);
    if (glm::length(found - p) > d) return false;
    onMesh = found;
    return true;
}

// ---------------------------------------------------------------- agents

void NavMesh::AgentEnabled(NavMeshAgent& a) {
    if (std::find(known_.begin(), known_.end(), &a) == known_.end()) known_.push_back(&a);
    if (std::find(pending_.begin(), pending_.end(), &a) != pending_.end() || a.slot_ >= 0) return;
    if (impl_->mesh) {
        Join(a, a.transform().position());
        return;
    }
    // The scene may still be coming up: the mesh is built at the first need, not here.
    a.pendingJoin_ = true;
    pending_.push_back(&a);
}

void NavMesh::AgentDisabled(NavMeshAgent& a) {
    pending_.erase(std::remove(pending_.begin(), pending_.end(), &a), pending_.end());
    a.pendingJoin_ = false;
    Leave(a);
}

void NavMesh::Join(NavMeshAgent& a, const glm::vec3& at) {
    Impl& m = *impl_;
    if (!m.crowd || a.slot_ >= 0) return;
    glm::vec3 onMesh;
    if (!Finite(at) || !m.Nearest(at, settings.joinSearchExtent, onMesh)) {
        world_.LogRepeated(a.gameObject().id(), "NavMeshAgent", LogLevel::Warning,
                           "NavMeshAgent on " + a.gameObject().name() +
                               ": no navigation mesh near its position; it stays where it is.");
        return;
    }
    dtCrowdAgentParams p{};
    p.radius = std::min(Sane(a.radius, 0.5f), m.crowd->getQueryHalfExtents()[0] * 0.5f);
    p.height = std::max(Sane(a.height, 2.f), 0.01f);
    p.maxAcceleration = Sane(a.acceleration, 0.f);
    p.maxSpeed = a.isStopped ? 0.f : Sane(a.speed, 0.f);
    p.collisionQueryRange = std::max(p.radius, 0.1f) * 12.f;
    p.pathOptimizationRange = std::max(p.radius, 0.1f) * 30.f;
    p.separationWeight = 2.f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                    DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    p.obstacleAvoidanceType = 0;
    p.queryFilterType = 0;
    const int slot = m.crowd->addAgent(&onMesh.x, &p);
    if (slot < 0) {
        world_.LogRepeated(a.gameObject().id(), "NavMeshAgent", LogLevel::Warning,
                           "NavMeshAgent on " + a.gameObject().name() +
                               ": the crowd is full; it stays where it is.");
        return;
    }
    if (size_t(slot) >= agents_.size()) agents_.resize(size_t(slot) + 1, nullptr);
    agents_[size_t(slot)] = &a;
    a.slot_ = slot;
    a.meshVersion_ = version_;
    a.hasPath_ = false;
    a.partial_ = false;
    a.velocity_ = glm::vec3(0.f);
    a.target_ = m.Ground(&onMesh.x);
    a.transform().SetPosition(a.target_);
}

void NavMesh::Leave(NavMeshAgent& a) {
    if (a.slot_ >= 0 && size_t(a.slot_) < agents_.size() && agents_[size_t(a.slot_)] == &a) {
        if (impl_->crowd) impl_->crowd->removeAgent(a.slot_);
        agents_[size_t(a.slot_)] = nullptr;
    }
    a.slot_ = -1;
    a.hasPath_ = false;
    a.partial_ = false;
    a.velocity_ = glm::vec3(0.f);
}

bool NavMesh::EnsureJoined(NavMeshAgent& a) {
    if (a.slot_ >= 0) return true;
    if (!a.isActiveAndEnabled()) return false;
    if (!EnsureBuilt()) return false;
    if (a.slot_ >= 0) return true;  // the build took it in with the others waiting
    pending_.erase(std::remove(pending_.begin(), pending_.end(), &a), pending_.end());
    a.pendingJoin_ = false;
    Join(a, a.transform().position());
    return a.slot_ >= 0;
}

bool NavMesh::SetDestination(NavMeshAgent& a, const glm::vec3& target) {
    Impl& m = *impl_;
    dtCrowdAgent* ag = m.crowd->getEditableAgent(a.slot_);
    glm::vec3 end;
    // Most targets lie on the mesh: a small search first, the wide one only when that misses.
    dtPolyRef endRef = m.Nearest(target, settings.joinSearchExtent, end);
    if (!endRef) endRef = m.Nearest(target, settings.destinationSearchExtent, end);
    if (!endRef) {
        ResetPath(a);
        return false;
    }
    a.destination_ = target;
    // A target that moved a little (a chase) slides the end of the path along the surface:
    // no new search while that reaches it.
    if (a.hasPath_ && !a.partial_ && ag->targetState == DT_CROWDAGENT_TARGET_VALID &&
        !ag->targetReplan && dtVdist2DSqr(ag->targetPos, &end.x) < 25.f &&
        ag->corridor.moveTargetPosition(&end.x, m.query, &m.filter) &&
        ag->corridor.getLastPoly() == endRef &&
        dtVdist2DSqr(ag->corridor.getTarget(), &end.x) < 1e-4f) {
        ag->targetRef = endRef;
        dtVcopy(ag->targetPos, &end.x);
        ag->ncorners = 0;  // stale until the next step finds them
        a.target_ = m.Ground(&end.x);
        return true;
    }
    const dtPolyRef startRef = ag->corridor.getFirstPoly();
    int count = 0;
    const dtStatus status = m.query->findPath(startRef, endRef, ag->npos, &end.x, &m.filter, m.path,
                                              &count, kMaxPathPolys);
    if (dtStatusFailed(status) || count == 0) {
        ResetPath(a);
        return false;
    }
    // A search cut short by its budget is not proof that the target is out of reach: the crowd
    // replans as the agent nears the end of what was found.
    const bool unreachable = m.path[count - 1] != endRef &&
                             !dtStatusDetail(status, DT_OUT_OF_NODES) &&
                             !dtStatusDetail(status, DT_BUFFER_TOO_SMALL);
    glm::vec3 goal = end;
    dtPolyRef goalRef = endRef;
    if (m.path[count - 1] != endRef) {
        goalRef = m.path[count - 1];
        float closest[3];
        if (dtStatusSucceed(m.query->closestPointOnPoly(goalRef, &end.x, closest, nullptr)))
            goal = glm::vec3(closest[0], closest[1], closest[2]);
    }
    ag->corridor.setCorridor(&goal.x, m.path, count);
    ag->ncorners = 0;  // stale until the next step finds them
    ag->boundary.reset();
    ag->targetRef = unreachable ? goalRef : endRef;
    dtVcopy(ag->targetPos, unreachable ? &goal.x : &end.x);
    ag->targetState = DT_CROWDAGENT_TARGET_VALID;
    ag->targetPathqRef = DT_PATHQ_INVALID;
    ag->targetReplan = false;
    ag->targetReplanTime = 0.f;
    ag->partial = m.path[count - 1] != endRef;
    a.partial_ = unreachable;
    a.target_ = m.Ground(unreachable ? &goal.x : &end.x);
    a.hasPath_ = true;
    return !unreachable;
}

void NavMesh::ResetPath(NavMeshAgent& a) {
    if (a.slot_ >= 0 && impl_->crowd) impl_->crowd->resetMoveTarget(a.slot_);
    a.hasPath_ = false;
    a.partial_ = false;
}

bool NavMesh::Warp(NavMeshAgent& a, const glm::vec3& position) {
    if (!a.isActiveAndEnabled() || !EnsureBuilt()) return false;
    glm::vec3 onMesh;
    if (!impl_->Nearest(position, settings.joinSearchExtent, onMesh)) return false;
    pending_.erase(std::remove(pending_.begin(), pending_.end(), &a), pending_.end());
    a.pendingJoin_ = false;
    Leave(a);
    Join(a, impl_->Ground(&onMesh.x));
    return a.slot_ >= 0;
}

float NavMesh::RemainingDistance(const NavMeshAgent& a) const {
    Impl& m = *impl_;
    if (a.slot_ < 0 || !a.hasPath_ || !m.crowd) return 0.f;
    const dtCrowdAgent* ag = m.crowd->getAgent(a.slot_);
    // The corners reach the end: they are the whole rest of the path.
    if (ag->ncorners > 0 && (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END)) {
        float d = dtVdist(ag->npos, ag->cornerVerts);
        for (int i = 1; i < ag->ncorners; ++i)
            d += dtVdist(&ag->cornerVerts[(i - 1) * 3], &ag->cornerVerts[i * 3]);
        return d;
    }
    const dtPathCorridor& c = ag->corridor;
    int n = 0;
    if (dtStatusFailed(m.query->findStraightPath(ag->npos, c.getTarget(), c.getPath(),
                                                 c.getPathCount(), m.straight, nullptr, nullptr, &n,
                                                 kMaxStraight)) ||
        n == 0)
        return dtVdist(ag->npos, c.getTarget());
    float d = dtVdist(ag->npos, m.straight);
    for (int i = 1; i < n; ++i) d += dtVdist(&m.straight[(i - 1) * 3], &m.straight[i * 3]);
    // A path longer than the straight-path buffer: the rest as the crow flies.
    if (n == kMaxStraight) d += dtVdist(&m.straight[(n - 1) * 3], c.getTarget());
    return d;
}

// ---------------------------------------------------------------- step

void NavMesh::PhysicsStep(float dt) {
    if (!pending_.empty() && EnsureBuilt()) {
        std::vector<NavMeshAgent*> waiting;
        waiting.swap(pending_);
        for (NavMeshAgent* a : waiting) {
            a->pendingJoin_ = false;
            if (a->isActiveAndEnabled() && a->slot_ < 0) Join(*a, a->transform().position());
        }
    }
    Impl& m = *impl_;
    if (!m.crowd) return;
    bool any = false;
    for (size_t i = 0; i < agents_.size(); ++i) {
        NavMeshAgent* a = agents_[i];
        if (!a) continue;
        any = true;
        dtCrowdAgent* ag = m.crowd->getEditableAgent(int(i));
        // Fields may change at any time; the crowd hears of it when they do.
        dtCrowdAgentParams p = ag->params;
        p.radius = std::min(Sane(a->radius, 0.5f), m.crowd->getQueryHalfExtents()[0] * 0.5f);
        p.height = std::max(Sane(a->height, 2.f), 0.01f);
        p.maxAcceleration = Sane(a->acceleration, 0.f);
        p.maxSpeed = a->isStopped ? 0.f : Sane(a->speed, 0.f);
        if (p.radius != ag->params.radius || p.height != ag->params.height ||
            p.maxAcceleration != ag->params.maxAcceleration || p.maxSpeed != ag->params.maxSpeed) {
            p.collisionQueryRange = std::max(p.radius, 0.1f) * 12.f;
            p.pathOptimizationRange = std::max(p.radius, 0.1f) * 30.f;
            m.crowd->updateAgentParameters(int(i), &p);
        }
        // Avoidance steers round other agents only (the path already keeps off walls): an
        // agent with no one near skips it.
        if (ag->nneis > 0)
            ag->params.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
        else
            ag->params.updateFlags &= static_cast<unsigned char>(~DT_CROWD_OBSTACLE_AVOIDANCE);
        if (a->isStopped) {
            // Keeps its path, holds its place.
            dtVset(ag->vel, 0.f, 0.f, 0.f);
            dtVset(ag->dvel, 0.f, 0.f, 0.f);
            dtVset(ag->nvel, 0.f, 0.f, 0.f);
        }
    }
    if (!any) return;
    m.crowd->update(dt, nullptr);

    for (size_t i = 0; i < agents_.size(); ++i) {
        NavMeshAgent* a = agents_[i];
        if (!a) continue;
        dtCrowdAgent* ag = m.crowd->getEditableAgent(int(i));
        if (a->isStopped) {
            // Pushed by no one: separation would otherwise slide a stopped agent.
            dtVset(ag->vel, 0.f, 0.f, 0.f);
        }
        const glm::vec3 pos = m.Ground(ag->npos);
        const glm::vec3 vel(ag->vel[0], ag->vel[1], ag->vel[2]);
        a->velocity_ = vel;
        Transform& tr = a->transform();
        if (a->hasPath_) {
            const float stop = std::max(Sane(a->stoppingDistance, 0.f), settings.arriveDistance);
            if (ag->targetState == DT_CROWDAGENT_TARGET_VALID && !ag->targetReplan &&
                ag->ncorners > 0 && (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END) &&
                RemainingDistance(*a) <= stop) {
                m.crowd->resetMoveTarget(int(i));
                dtVset(ag->vel, 0.f, 0.f, 0.f);
                dtVset(ag->dvel, 0.f, 0.f, 0.f);
                dtVset(ag->nvel, 0.f, 0.f, 0.f);
                a->velocity_ = glm::vec3(0.f);
                a->hasPath_ = false;
            } else if (ag->targetState == DT_CROWDAGENT_TARGET_FAILED ||
                       ag->targetState == DT_CROWDAGENT_TARGET_NONE) {
                a->hasPath_ = false;
            }
        }
        // Faces its motion, turning at most its angular speed; the pose is written once.
        const glm::vec2 flat(a->velocity_.x, a->velocity_.z);
        if (a->updateRotation && glm::dot(flat, flat) > 1e-4f) {
            const float want = std::atan2(flat.x, flat.y);
            const glm::vec3 f = tr.forward();
            const float have = std::atan2(f.x, f.z);
            float delta = want - have;
            while (delta > glm::pi<float>()) delta -= 2.f * glm::pi<float>();
            while (delta < -glm::pi<float>()) delta += 2.f * glm::pi<float>();
            const float maxTurn = glm::radians(Sane(a->angularSpeed, 0.f)) * dt;
            delta = std::clamp(delta, -maxTurn, maxTurn);
            const glm::quat turned = glm::angleAxis(have + delta, glm::vec3(0.f, 1.f, 0.f));
            if (Finite(pos))
                tr.SetPositionAndRotation(pos, turned);
            else
                tr.SetRotation(turned);
        } else if (Finite(pos)) {
            tr.SetPosition(pos);
        }
    }
}

}  // namespace platform
