// The navigation module of a world: the level's navigation mesh (Recast), path queries (Detour)
// and the crowd that moves the navigation agents (DetourCrowd).
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "platform/core/EngineModule.hpp"

class dtCrowd;
class dtNavMesh;

namespace platform {

class NavMeshAgent;
class World;

// How the mesh is voxelised and which slopes, steps and clearances count as walkable.
struct NavMeshSettings {
    float cellSize = 0.5f;                // m, horizontal voxel size
    float cellHeight = 0.25f;             // m, vertical voxel size
    float agentHeight = 2.f;              // m, clearance a walkable surface needs
    float agentRadius = 0.5f;             // m, the mesh keeps this far from walls and edges
    float agentMaxClimb = 0.75f;          // m, step height an agent walks up
    float agentMaxSlope = 45.f;           // degrees
    int tileSize = 64;                    // cells along a tile's side
    float maxEdgeLength = 12.f;           // m
    float maxSimplificationError = 1.3f;  // voxels
    int minRegionArea = 64;               // cells² (islands smaller than this are dropped)
    int mergeRegionArea = 400;            // cells²
    float detailSampleDistance = 6.f;     // cells
    float detailSampleMaxError = 1.f;     // cell heights
    // Regions without the distance field: about a third faster to build, longer thinner polygons.
    bool monotoneRegions = false;
    int maxAgents = 256;         // crowd capacity
    float maxAgentRadius = 3.f;  // m, largest agent radius the crowd plans for (larger: clamped)
    // m, how far from the mesh (horizontally, vertically) an agent's object may be to join it
    glm::vec3 joinSearchExtent{2.f, 4.f, 2.f};
    // m, how far from the mesh a destination may be; its nearest mesh point is used
    glm::vec3 destinationSearchExtent{25.f, 25.f, 25.f};
    float arriveDistance = 0.1f;  // m: closer than this (or the stopping distance) ends a path
};

// The mesh is built from the world's static colliders on the layers of `layerMask` (not
// triggers, nothing with a rigid body, character controller or agent on it or above it):
// height-field terrains, boxes (their tops walkable when reachable), meshes, and the bounds of
// other shapes as obstacles. Once per scene load: explicitly through Build() once the level's
// colliders are live (they register as the scene activates, after its builder ran), or else
// lazily at the first physics step or agent call that needs it. A scene unload drops the mesh
// and the crowd; agents kept across it join the next level's mesh.
// The crowd steps with the physics (fixed 0.02 s steps, after the physics-step callbacks):
// the same inputs give the same motion whatever the frame rate.
// Defined in NavMesh.cpp, NavMeshBuild.cpp (the mesh from the colliders) and NavMeshCrowd.cpp
// (the crowd and its agents).
class NavMesh : public EngineModule {
  public:
    explicit NavMesh(World& world);
    ~NavMesh() override;

    NavMeshSettings settings;  // read by Build() and when agents join
    int layerMask = ~0;        // layers of a lazy build; Build() keeps the mask it was given

    // Builds the mesh now from the current static colliders; false (with a log line) when
    // there is no walkable geometry. Agents in the crowd rejoin on the new mesh.
    bool Build(int layerMask = ~0);
    bool isBuilt() const;
    // Wall-clock duration of the last build (a diagnostic; nothing in the game reads it).
    double lastBuildMilliseconds() const { return lastBuildMs_; }
    int tileCount() const;
    int polygonCount() const;
    // Bumped by every build and every unload.
    uint64_t version() const { return version_; }

    // The mesh point nearest `p` within `maxDistance` (horizontally and vertically), on the
    // current world's mesh; false when there is none.
    static bool SamplePosition(const glm::vec3& p, glm::vec3& onMesh, float maxDistance);
    bool Sample(const glm::vec3& p, glm::vec3& onMesh, float maxDistance);

    size_t agentCount() const;  // agents in the crowd
    // Detour's own mesh and crowd (null before a build), for benchmarks that set our costs
    // beside Detour's on the same level.
    dtNavMesh* detourMesh() const;
    dtCrowd* detourCrowd() const;

    void PhysicsStep(float dt) override;
    void SceneUnloaded() override;

  private:
    friend class NavMeshAgent;
    struct Impl;

    // From the agent's callbacks and operations.
    void AgentEnabled(NavMeshAgent& a);
    void AgentDisabled(NavMeshAgent& a);
    void AgentGone(NavMeshAgent& a);     // destroyed: forgets it
    bool EnsureJoined(NavMeshAgent& a);  // builds lazily; false when the agent is off the mesh
    bool SetDestination(NavMeshAgent& a, const glm::vec3& target);
    void ResetPath(NavMeshAgent& a);
    bool Warp(NavMeshAgent& a, const glm::vec3& position);
    float RemainingDistance(const NavMeshAgent& a) const;
    bool EnsureBuilt();
    void Join(NavMeshAgent& a, const glm::vec3& at);
    void Leave(NavMeshAgent& a);
    void ClearCrowd();

    World& world_;
    std::unique_ptr<Impl> impl_;
    std::vector<NavMeshAgent*> agents_;   // by crowd slot; null for a free slot
    std::vector<NavMeshAgent*> known_;    // every agent that holds a pointer to this module
    std::vector<NavMeshAgent*> pending_;  // enabled, waiting for the mesh
    double lastBuildMs_ = 0;
    uint64_t version_ = 1;
    bool lazyTried_ = false;  // a lazy build was tried since the last load
};

}  // namespace platform
