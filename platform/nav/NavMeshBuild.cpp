// The navigation mesh's build: the level's static colliders voxelised tile by tile (Recast),
// the tiles, query and crowd made (Detour), and the agents carried over onto the new mesh.
#include "platform/nav/NavMesh.hpp"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/core/GameObject.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/World.hpp"
#include "platform/nav/NavMeshAgent.hpp"
#include "platform/nav/NavMeshImpl.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/BulletConvert.hpp"
#include "platform/physics/CharacterController.hpp"
#include "platform/physics/MeshCollider.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/physics/TerrainCollider.hpp"

namespace platform {

using namespace nav_detail;

namespace {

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

}  // namespace platform
