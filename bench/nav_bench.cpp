// Navigation costs on a level-sized scene: the mesh build of a 500 x 500 m height field with 40
// city blocks and its borders, and one crowd step of a level's worth of agents.
#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/core/GameObject.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/World.hpp"
#include "platform/nav/NavMesh.hpp"
#include "platform/nav/NavMeshAgent.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/TerrainCollider.hpp"

namespace {

using namespace platform;

constexpr int kSize = 500;  // m, at 1 m cells
constexpr int kBlocks = 40;

// Rolling hills to the north, a flat stretch to the south where the city stands.
float HeightAt(int x, int z) {
    const float hills = z > 250 ? float(z - 250) / 250.f : 0.f;
    return hills * (6.f * std::sin(float(x) * 0.021f) * std::cos(float(z) * 0.017f) +
                    1.5f * std::sin(float(x + 2 * z) * 0.063f));
}

struct Level {
    World world;
    std::vector<NavMeshAgent*> agents;

    Level() {
        Log::SetStderrLevel(LogLevel::Warning);
        world.Instantiate(Template{"Terrain", [](GameObject& root) {
                                       auto& t = root.AddComponent<TerrainCollider>();
                                       t.resolutionX = t.resolutionZ = kSize + 1;
                                       t.heights.resize(size_t(kSize + 1) * (kSize + 1));
                                       for (int z = 0; z <= kSize; ++z)
                                           for (int x = 0; x <= kSize; ++x)
                                               t.heights[size_t(z) * (kSize + 1) + size_t(x)] =
                                                   HeightAt(x, z);
                                   }});
        auto box = [&](glm::vec3 at, glm::vec3 size) {
            world.Instantiate(Template{"Block",
                                       [size](GameObject& root) {
                                           root.AddComponent<BoxCollider>().size = size;
                                       }},
                              at, glm::quat(1, 0, 0, 0));
        };
        // The city: an 8 x 5 grid of blocks with streets between them.
        for (int i = 0; i < kBlocks; ++i) {
            const float x = 60.f + float(i % 8) * 48.f, z = 40.f + float(i / 8) * 40.f;
            const float h = 6.f + float(i % 5) * 4.f;
            box({x, h * 0.5f, z}, {24.f, h, 20.f});
        }
        // Borders along the edges.
        box({250, 5, -1}, {502, 10, 2});
        box({250, 5, 501}, {502, 10, 2});
        box({-1, 5, 250}, {2, 10, 502});
        box({501, 5, 250}, {2, 10, 502});
    }

    void AddAgents(int count) {
        for (int i = 0; i < count; ++i) {
            const glm::vec3 at(20.f + float((i * 37) % 460), 0.f, 20.f + float((i * 71) % 460));
            Ref<GameObject> o = world.Instantiate(
                Template{"Agent", [](GameObject& root) { root.AddComponent<NavMeshAgent>(); }}, at,
                glm::quat(1, 0, 0, 0));
            agents.push_back(o->GetComponent<NavMeshAgent>());
        }
    }
    // Each agent heads for a point some way off; a new one when it arrives.
    void Wander(size_t i, uint32_t& seed) {
        seed = seed * 1664525u + 1013904223u;
        const glm::vec3 p = agents[i]->transform().position();
        const float dx = float(seed % 80) - 40.f, dz = float((seed >> 8) % 80) - 40.f;
        agents[i]->SetDestination({p.x + dx, p.y, p.z + dz});
    }
};

void BM_NavMeshBuild(benchmark::State& state) {
    Level level;
    NavMesh& mesh = level.world.Module<NavMesh>();
    mesh.settings.monotoneRegions = state.range(0) != 0;
    double ms = 0;
    for (auto _ : state) {
        if (!mesh.Build()) state.SkipWithError("no mesh");
        ms += mesh.lastBuildMilliseconds();
    }
    state.counters["tiles"] = mesh.tileCount();
    state.counters["polygons"] = mesh.polygonCount();
    state.counters["build_ms"] = ms / double(state.iterations());
}
// Arg 0: watershed regions (the default), 1: monotone.
BENCHMARK(BM_NavMeshBuild)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

// One physics step of the crowd with `range(0)` agents wandering the level.
void BM_CrowdStep(benchmark::State& state) {
    Level level;
    level.world.Module<NavMesh>().Build();
    level.AddAgents(int(state.range(0)));
    uint32_t seed = 7;
    for (size_t i = 0; i < level.agents.size(); ++i) level.Wander(i, seed);
    NavMesh& mesh = level.world.Module<NavMesh>();
    for (int i = 0; i < 50; ++i) mesh.PhysicsStep(World::kFixedDeltaTime);  // settle in
    for (auto _ : state) {
        mesh.PhysicsStep(World::kFixedDeltaTime);
        state.PauseTiming();
        for (size_t i = 0; i < level.agents.size(); ++i)
            if (!level.agents[i]->hasPath()) level.Wander(i, seed);
        state.ResumeTiming();
    }
    state.counters["agents"] = double(mesh.agentCount());
}
// The crowd sizes, each for a fixed number of steps, so the crowd and its floor play the same
// stretch of wandering.
void CrowdSizes(benchmark::internal::Benchmark* b) {
    b->Arg(10)->Arg(35)->Arg(40)->Arg(100)->Iterations(20000)->Unit(benchmark::kMicrosecond);
}
BENCHMARK(BM_CrowdStep)->Apply(CrowdSizes);

// The floor of BM_CrowdStep: Detour's crowd alone on the same mesh, with the same agents
// configured as the module configures them (avoidance only for agents with neighbours),
// wandering alike.
void BM_CrowdStepBareDetour(benchmark::State& state) {
    Level level;
    NavMesh& mesh = level.world.Module<NavMesh>();
    mesh.Build();
    level.AddAgents(int(state.range(0)));
    dtCrowd* ours = mesh.detourCrowd();
    dtCrowd* crowd = dtAllocCrowd();
    crowd->init(ours->getAgentCount(), ours->getQueryHalfExtents()[0] * 0.5f, mesh.detourMesh());
    crowd->setObstacleAvoidanceParams(0, ours->getObstacleAvoidanceParams(0));
    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    query->init(mesh.detourMesh(), 2048);
    dtQueryFilter filter;
    std::vector<int> slots;
    for (int i = 0; i < ours->getAgentCount(); ++i) {
        const dtCrowdAgent* a = ours->getAgent(i);
        if (!a->active) continue;
        slots.push_back(crowd->addAgent(a->npos, &a->params));
    }
    uint32_t seed = 7;
    const float extent[3] = {2.f, 4.f, 2.f};
    // As the module's SetDestination: the path is searched at once and handed to the agent, so
    // the step's time is the crowd's alone in both benchmarks.
    std::vector<dtPolyRef> path(256);
    auto wander = [&](int slot) {
        seed = seed * 1664525u + 1013904223u;
        dtCrowdAgent* a = crowd->getEditableAgent(slot);
        const float* p = a->npos;
        const float dx = float(seed % 80) - 40.f, dz = float((seed >> 8) % 80) - 40.f;
        const float want[3] = {p[0] + dx, p[1], p[2] + dz};
        dtPolyRef ref = 0;
        float at[3];
        if (dtStatusFailed(query->findNearestPoly(want, extent, &filter, &ref, at)) || !ref) return;
        int n = 0;
        if (dtStatusFailed(query->findPath(a->corridor.getFirstPoly(), ref, a->npos, at, &filter,
                                           path.data(), &n, int(path.size()))) ||
            n == 0)
            return;
        if (path[size_t(n - 1)] != ref)
            query->closestPointOnPoly(path[size_t(n - 1)], at, at, nullptr);
        a->corridor.setCorridor(at, path.data(), n);
        a->ncorners = 0;
        a->boundary.reset();
        a->targetRef = path[size_t(n - 1)];
        dtVcopy(a->targetPos, at);
        a->targetState = DT_CROWDAGENT_TARGET_VALID;
        a->targetPathqRef = DT_PATHQ_INVALID;
        a->targetReplan = false;
        a->targetReplanTime = 0.f;
        a->partial = path[size_t(n - 1)] != ref;
    };
    // Arrived: within the module's arrive distance of the path's end.
    auto arrived = [&](int slot) {
        const dtCrowdAgent* a = crowd->getAgent(slot);
        return a->targetState == DT_CROWDAGENT_TARGET_NONE ||
               a->targetState == DT_CROWDAGENT_TARGET_FAILED ||
               (a->ncorners > 0 && (a->cornerFlags[a->ncorners - 1] & DT_STRAIGHTPATH_END) &&
                dtVdist2D(a->npos, &a->cornerVerts[(a->ncorners - 1) * 3]) <= 0.1f);
    };
    auto step = [&] {
        for (int slot : slots) {
            dtCrowdAgent* a = crowd->getEditableAgent(slot);
            if (a->nneis > 0)
                a->params.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
            else
                a->params.updateFlags &= static_cast<unsigned char>(~DT_CROWD_OBSTACLE_AVOIDANCE);
        }
        crowd->update(World::kFixedDeltaTime, nullptr);
    };
    for (int slot : slots) wander(slot);
    for (int i = 0; i < 50; ++i) step();  // settle in
    for (auto _ : state) {
        step();
        state.PauseTiming();
        for (int slot : slots)
            if (arrived(slot)) {
                crowd->resetMoveTarget(slot);
                wander(slot);
            }
        state.ResumeTiming();
    }
    state.counters["agents"] = double(slots.size());
    dtFreeNavMeshQuery(query);
    dtFreeCrowd(crowd);
}
BENCHMARK(BM_CrowdStepBareDetour)->Apply(CrowdSizes);

// A chase: every agent retargets every step (a moving player), the cost the AI adds to a step.
void BM_CrowdStepRetargetEveryStep(benchmark::State& state) {
    Level level;
    level.world.Module<NavMesh>().Build();
    level.AddAgents(int(state.range(0)));
    NavMesh& mesh = level.world.Module<NavMesh>();
    glm::vec3 player(250.f, 0.f, 230.f);
    float t = 0;
    for (auto _ : state) {
        t += World::kFixedDeltaTime;
        player.x = 250.f + 30.f * std::cos(t * 0.3f);
        for (NavMeshAgent* a : level.agents) a->SetDestination(player);
        mesh.PhysicsStep(World::kFixedDeltaTime);
    }
}
BENCHMARK(BM_CrowdStepRetargetEveryStep)->Arg(10)->Arg(40)->Unit(benchmark::kMicrosecond);

}  // namespace
