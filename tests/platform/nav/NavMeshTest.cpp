#include "platform/nav/NavMesh.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <limits>
#include <vector>

#include "platform/core/GameObject.hpp"
#include "platform/nav/NavMeshAgent.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/physics/TerrainCollider.hpp"
#include "tests/support/TestWorld.hpp"

namespace {

using namespace platform;
using testing_support::TestWorld;

template <class T>
T& Spawn(const std::string& name, glm::vec3 position, std::function<void(T&)> setup = {}) {
    T* made = nullptr;
    Template t{name, [&](GameObject& root) {
                   made = &root.AddComponent<T>();
                   if (setup) setup(*made);
               }};
    World::Current().Instantiate(t, position, glm::quat(1, 0, 0, 0));
    return *made;
}

// A square height field from the origin, `size` m along x and z at 1 m cells.
TerrainCollider& Terrain(int size, std::function<float(float, float)> height = {}) {
    return Spawn<TerrainCollider>("Terrain", {0, 0, 0}, [&](TerrainCollider& t) {
        t.resolutionX = t.resolutionZ = size + 1;
        t.heights.resize(size_t(size + 1) * size_t(size + 1));
        for (int z = 0; z <= size; ++z)
            for (int x = 0; x <= size; ++x)
                t.heights[size_t(z) * size_t(size + 1) + size_t(x)] =
                    height ? height(float(x), float(z)) : 0.f;
    });
}

BoxCollider& Block(glm::vec3 center, glm::vec3 size) {
    return Spawn<BoxCollider>("Block", center, [&](BoxCollider& b) { b.size = size; });
}

NavMeshAgent& Agent(glm::vec3 at, const std::string& name = "Agent") {
    return Spawn<NavMeshAgent>(name, at);
}

float Flat(glm::vec3 a, glm::vec3 b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

// Steps until the agent has no path or the time runs out; true when it arrived.
bool RunUntilArrived(TestWorld& w, NavMeshAgent& a, float seconds) {
    for (float t = 0; t < seconds; t += w.frameTime()) {
        w.Frame();
        if (!a.hasPath()) return true;
    }
    return false;
}

TEST(NavMesh, AgentReachesAReachablePointOnTheSurfaceOfAHill) {
    TestWorld w;
    // A gentle hill in the middle: the agent keeps to the surface while it crosses it.
    auto hill = [](float x, float z) {
        const float d = std::hypot(x - 30.f, z - 30.f);
        return d < 15.f ? 3.f * (1.f + std::cos(d / 15.f * 3.14159f)) * 0.5f : 0.f;
    };
    TerrainCollider& ground = Terrain(60, hill);
    NavMeshAgent& a = Agent({10, 0, 10});
    const glm::vec3 goal(50, 0, 50);
    ASSERT_TRUE(a.SetDestination(goal));
    EXPECT_TRUE(a.hasPath());
    EXPECT_NEAR(a.remainingDistance(), Flat(a.transform().position(), goal), 1.f);
    float highest = 0;
    bool arrived = false;
    for (int i = 0; i < 60 * 30 && !arrived; ++i) {
        w.Frame();
        const glm::vec3 p = a.transform().position();
        EXPECT_NEAR(p.y, ground.SampleHeight(p), 0.4f) << "at " << p.x << "," << p.z;
        highest = std::max(highest, p.y);
        arrived = !a.hasPath();
    }
    ASSERT_TRUE(arrived);
    EXPECT_LT(Flat(a.transform().position(), goal), 0.3f);
    EXPECT_GT(highest, 1.f);  // it walked over the hill, not through it
    EXPECT_EQ(a.remainingDistance(), 0.f);
    EXPECT_EQ(a.velocity(), glm::vec3(0.f));
    // Facing the way it went (north-east).
    const glm::vec3 f = a.transform().forward();
    EXPECT_GT(glm::dot(glm::normalize(glm::vec2(f.x, f.z)), glm::normalize(glm::vec2(1, 1))), 0.9f);
}

// An agent turns to face its motion at no more than its angular speed, the short way round,
// from any heading, and then faces straight along it.
TEST(NavMesh, TurnsTowardsItsMotionAtItsAngularSpeedTheShortWay) {
    struct Start {
        float yawDegrees;  // the agent's heading before it sets off east (+x, yaw 90)
        float turnSign;    // which way the short turn goes (+ is yaw growing)
    };
    for (const Start start : {Start{90.f, 0.f}, Start{0.f, 1.f}, Start{180.f, -1.f},
                              Start{-80.f, 1.f}, Start{-100.f, -1.f}, Start{260.f, -1.f}}) {
        SCOPED_TRACE(start.yawDegrees);
        TestWorld w;
        Terrain(60);
        NavMeshAgent& a = Agent({5, 0, 30});
        a.angularSpeed = 120.f;
        a.transform().SetRotation(glm::angleAxis(glm::radians(start.yawDegrees), glm::vec3(0, 1, 0)));
        ASSERT_TRUE(a.SetDestination({55, 0, 30}));
        const auto yaw = [&] {
            const glm::vec3 f = a.transform().forward();
            return glm::degrees(std::atan2(f.x, f.z));
        };
        float before = yaw(), turned = 0.f;
        for (int frame = 0; frame < 120; ++frame) {
            w.Frame();
            float step = yaw() - before;
            if (step > 180.f) step -= 360.f;
            if (step < -180.f) step += 360.f;
            // One frame may hold more than one physics step.
            EXPECT_LE(std::fabs(step), 120.f * w.frameTime() * 1.5f + 0.01f) << "frame " << frame;
            if (start.turnSign != 0.f) {
                EXPECT_GE(step * start.turnSign, -1e-3f) << "frame " << frame;
            }
            turned += step;
            before = yaw();
        }
        EXPECT_NEAR(yaw(), 90.f, 1.f);
        const float shortWay = std::remainder(90.f - start.yawDegrees, 360.f);
        EXPECT_NEAR(turned, shortWay, 1.f);
        const glm::quat r = a.transform().rotation();
        EXPECT_NEAR(glm::length(r), 1.f, 1e-5f);
        EXPECT_NEAR(r.x, 0.f, 1e-5f);  // a turn about y only
        EXPECT_NEAR(r.z, 0.f, 1e-5f);
    }
}

TEST(NavMesh, SpeedIsMetresPerSecondAndTheMotionDoesNotDependOnTheFrameRate) {
    std::vector<glm::vec3> ends;
    for (float frame : {1.f / 60.f, 1.f / 30.f, 1.f / 144.f}) {
        TestWorld w(frame);
        Terrain(60);
        NavMeshAgent& a = Agent({5, 0, 30});
        a.acceleration = 1000.f;
        a.speed = 4.f;
        ASSERT_TRUE(a.SetDestination({55, 0, 30}));
        w.Seconds(2.f);
        ends.push_back(a.transform().position());
    }
    EXPECT_NEAR(ends[0].x - 5.f, 8.f, 0.3f);
    for (const glm::vec3& e : ends) EXPECT_EQ(e, ends[0]);
}

TEST(NavMesh, AgentGoesRoundABlockAndMayWalkOnAReachableTop) {
    TestWorld w;
    Terrain(60);
    Block({30, 2, 30}, {10, 4, 20});  // a city block across the straight line
    NavMeshAgent& a = Agent({15, 0, 30});
    ASSERT_TRUE(a.SetDestination({45, 0, 30}));
    EXPECT_GT(a.remainingDistance(), 32.f);  // the way round is longer than the 30 m line
    for (int i = 0; i < 60 * 30 && a.hasPath(); ++i) {
        w.Frame();
        const glm::vec3 p = a.transform().position();
        const bool inside = std::fabs(p.x - 30.f) < 5.f && std::fabs(p.z - 30.f) < 10.f;
        ASSERT_FALSE(inside) << "inside the block at " << p.x << "," << p.z;
        EXPECT_LT(p.y, 0.5f);
    }
    EXPECT_FALSE(a.hasPath());
    EXPECT_LT(Flat(a.transform().position(), {45, 0, 30}), 0.3f);

    // A block low enough to step onto is walkable on top.
    Block({10, 0.25f, 10}, {6, 0.5f, 6});
    ASSERT_TRUE(w->Module<NavMesh>().Build());
    NavMeshAgent& b = Agent({20, 0, 10}, "Climber");
    EXPECT_TRUE(b.SetDestination({10, 0.5f, 10}));
    EXPECT_TRUE(RunUntilArrived(w, b, 20.f));
    EXPECT_NEAR(b.transform().position().y, 0.5f, 0.3f);
}

TEST(NavMesh, DisabledAgentLeavesTheCrowdItsObjectStaysAndItRejoinsWhereTheObjectIs) {
    TestWorld w;
    Terrain(60);
    NavMeshAgent& a = Agent({5, 0, 30});
    ASSERT_TRUE(a.SetDestination({55, 0, 30}));
    w.Seconds(1.f);
    const glm::vec3 moved = a.transform().position();
    EXPECT_GT(moved.x, 6.f);
    NavMesh& mesh = w->Module<NavMesh>();
    EXPECT_EQ(mesh.agentCount(), 1u);

    a.SetEnabled(false);
    EXPECT_EQ(mesh.agentCount(), 0u);
    EXPECT_FALSE(a.isOnNavMesh());
    EXPECT_FALSE(a.hasPath());
    EXPECT_EQ(a.velocity(), glm::vec3(0.f));
    w.Seconds(2.f);
    EXPECT_EQ(a.transform().position(), moved);

    // Moved while disabled (a grab, a carry): enabled again, it joins where it now is.
    a.transform().SetPosition({40, 1.5f, 12});
    a.SetEnabled(true);
    EXPECT_TRUE(a.isOnNavMesh());
    EXPECT_EQ(mesh.agentCount(), 1u);
    EXPECT_NEAR(a.transform().position().x, 40.f, 0.01f);
    EXPECT_NEAR(a.transform().position().z, 12.f, 0.01f);
    EXPECT_NEAR(a.transform().position().y, 0.f, 0.3f);
    w.Seconds(1.f);
    EXPECT_NEAR(a.transform().position().x, 40.f, 0.01f);  // no old path resumed

    // The whole object switched off leaves as well.
    a.gameObject().SetActive(false);
    EXPECT_EQ(mesh.agentCount(), 0u);
}

TEST(NavMesh, StoppedAgentKeepsItsPathButHoldsItsPlace) {
    TestWorld w;
    Terrain(60);
    NavMeshAgent& a = Agent({5, 0, 30});
    ASSERT_TRUE(a.SetDestination({55, 0, 30}));
    w.Seconds(1.f);
    a.isStopped = true;
    w.Frames(2);
    const glm::vec3 held = a.transform().position();
    w.Seconds(1.f);
    EXPECT_EQ(a.transform().position(), held);
    EXPECT_TRUE(a.hasPath());
    a.isStopped = false;
    EXPECT_TRUE(RunUntilArrived(w, a, 30.f));
    EXPECT_LT(Flat(a.transform().position(), {55, 0, 30}), 0.3f);
}

TEST(NavMesh, StoppingDistanceEndsThePathShortOfTheDestination) {
    TestWorld w;
    Terrain(60);
    NavMeshAgent& a = Agent({5, 0, 30});
    a.stoppingDistance = 3.f;
    ASSERT_TRUE(a.SetDestination({35, 0, 30}));
    EXPECT_TRUE(RunUntilArrived(w, a, 30.f));
    const float left = Flat(a.transform().position(), {35, 0, 30});
    EXPECT_LE(left, 3.05f);
    EXPECT_GT(left, 2.5f);
}

TEST(NavMesh, WarpPlacesTheAgentOnTheMeshOrRefusesAPointOffIt) {
    TestWorld w;
    Terrain(60);
    NavMeshAgent& a = Agent({5, 0, 5});
    ASSERT_TRUE(a.SetDestination({50, 0, 50}));
    w.Frames(10);

    EXPECT_TRUE(a.Warp({30, 0.5f, 20}));
    EXPECT_NEAR(a.transform().position().x, 30.f, 0.01f);
    EXPECT_NEAR(a.transform().position().y, 0.f, 0.3f);
    EXPECT_FALSE(a.hasPath());  // a warp drops the path
    w.Frames(10);
    EXPECT_NEAR(a.transform().position().x, 30.f, 0.01f);

    const glm::vec3 before = a.transform().position();
    LogCapture log;
    EXPECT_FALSE(a.Warp({300, 0, 300}));  // far from the mesh
    EXPECT_FALSE(a.Warp({30, 50, 20}));   // high above it
    EXPECT_FALSE(a.Warp({std::numeric_limits<float>::quiet_NaN(), 0, 0}));
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "NavMeshAgent on Agent: Warp ignored a position that is not finite."));
    EXPECT_EQ(a.transform().position(), before);
    EXPECT_TRUE(a.isOnNavMesh());
}

TEST(NavMesh, UnreachableOffMeshAndNonFiniteDestinations) {
    TestWorld w;
    Terrain(60);
    // A tall block: its top is walkable but no one can climb it.
    Block({45, 5, 45}, {10, 10, 10});
    NavMeshAgent& a = Agent({10, 0, 10});

    // Unreachable: false, and the agent heads for the nearest point it can reach.
    EXPECT_FALSE(a.SetDestination({45, 10, 45}));
    EXPECT_TRUE(a.hasPath());
    RunUntilArrived(w, a, 30.f);
    const glm::vec3 p = a.transform().position();
    EXPECT_LT(p.y, 0.5f);
    EXPECT_LT(Flat(p, {45, 0, 45}), 8.f);  // at the foot of the block

    // Nowhere near the mesh: false, no path, it stays.
    ASSERT_TRUE(a.SetDestination({10, 0, 10}));
    EXPECT_FALSE(a.SetDestination({500, 0, 500}));
    EXPECT_FALSE(a.hasPath());
    const glm::vec3 here = a.transform().position();
    w.Seconds(1.f);
    EXPECT_LT(glm::length(a.transform().position() - here), 0.5f);

    // Not finite: one line, the current path kept.
    ASSERT_TRUE(a.SetDestination({10, 0, 10}));
    LogCapture log;
    for (float bad :
         {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
        EXPECT_FALSE(a.SetDestination({bad, 0, 5}));
    EXPECT_EQ(log.Count(LogLevel::Warning,
                        "NavMeshAgent on Agent: SetDestination ignored a "
                        "destination that is not finite."),
              1u);
    EXPECT_TRUE(a.hasPath());
    EXPECT_EQ(a.destination().x, 10.f);
}

TEST(NavMesh, SamplePositionFindsTheNearestMeshPointWithinTheDistance) {
    TestWorld w;
    Terrain(40, [](float x, float) { return x * 0.1f; });
    glm::vec3 on;
    ASSERT_TRUE(NavMesh::SamplePosition({20, 5, 20}, on, 5.f));
    EXPECT_NEAR(on.x, 20.f, 0.01f);
    EXPECT_NEAR(on.y, 2.f, 0.3f);
    EXPECT_FALSE(NavMesh::SamplePosition({20, 30, 20}, on, 5.f));
    EXPECT_FALSE(NavMesh::SamplePosition({200, 0, 20}, on, 5.f));
    EXPECT_FALSE(NavMesh::SamplePosition({20, 0, 20}, on, std::numeric_limits<float>::quiet_NaN()));
}

// Twenty agents crossing each other's ways, from one set-up: the same steps give the same
// positions, bit for bit.
std::vector<glm::vec3> Crowd(std::vector<glm::vec3>* midway = nullptr) {
    TestWorld w;
    Terrain(60);
    Block({30, 2, 30}, {8, 4, 8});
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 20; ++i) {
        const float angle = float(i) / 20.f * 6.2831853f;
        const glm::vec3 at(30.f + 22.f * std::cos(angle), 0, 30.f + 22.f * std::sin(angle));
        NavMeshAgent& a = Agent(at, "Agent" + std::to_string(i));
        a.speed = 3.f + float(i % 4);
        agents.push_back(&a);
    }
    for (NavMeshAgent* a : agents) {
        const glm::vec3 p = a->transform().position();
        a->SetDestination({60.f - p.x, 0.f, 60.f - p.z});  // the far side of the circle
    }
    std::vector<glm::vec3> out;
    w.Seconds(4.f);
    if (midway)
        for (NavMeshAgent* a : agents) midway->push_back(a->transform().position());
    w.Seconds(16.f);
    for (NavMeshAgent* a : agents) out.push_back(a->transform().position());
    return out;
}

TEST(NavMesh, ManyAgentsAreDeterministic) {
    std::vector<glm::vec3> midA, midB;
    const auto a = Crowd(&midA);
    const auto b = Crowd(&midB);
    EXPECT_EQ(midA, midB);
    EXPECT_EQ(a, b);
    // And they got across, round the block and each other.
    int across = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        const float angle = float(i) / 20.f * 6.2831853f;
        const glm::vec3 goal(30.f - 22.f * std::cos(angle), 0, 30.f - 22.f * std::sin(angle));
        if (Flat(a[i], goal) < 2.f) ++across;
    }
    EXPECT_GE(across, 18);
}

TEST(NavMesh, DestroyedAgentObjectLeavesTheCrowd) {
    TestWorld w;
    Terrain(60);
    NavMeshAgent& a = Agent({10, 0, 10}, "Doomed");
    NavMeshAgent& b = Agent({10, 0, 20}, "Survivor");
    ASSERT_TRUE(a.SetDestination({50, 0, 10}));
    ASSERT_TRUE(b.SetDestination({50, 0, 20}));
    w.Frames(5);
    NavMesh& mesh = w->Module<NavMesh>();
    EXPECT_EQ(mesh.agentCount(), 2u);
    Ref<GameObject> doomed(a.gameObject());
    w->Destroy(doomed);
    w.Frame();
    EXPECT_FALSE(doomed);
    EXPECT_EQ(mesh.agentCount(), 1u);
    EXPECT_TRUE(RunUntilArrived(w, b, 30.f));
    // A new agent can take the freed place.
    NavMeshAgent& c = Agent({20, 0, 40}, "Newcomer");
    EXPECT_TRUE(c.SetDestination({40, 0, 40}));
    EXPECT_TRUE(RunUntilArrived(w, c, 30.f));

    // An agent whose component alone goes.
    w->Destroy(c);
    w.Frame();
    EXPECT_EQ(mesh.agentCount(), 1u);
}

TEST(NavMesh, BuiltLazilyOncePerSceneLoadAndTheCrowdClearedOnUnload) {
    TestWorld w;
    int builds = 0;
    w->RegisterScene(0, "Level", [&](World&) {
        ++builds;
        Terrain(40);
        Agent({10, 0, 10});
    });
    w->RegisterScene(1, "Empty", [](World&) {});
    LogCapture log;
    w->LoadSceneNow(0);
    NavMesh& mesh = w->Module<NavMesh>();
    EXPECT_FALSE(mesh.isBuilt());  // the scene's objects come up before anything needs it
    w.Frames(2);                   // the first physics step needs it
    EXPECT_TRUE(mesh.isBuilt());
    EXPECT_EQ(mesh.agentCount(), 1u);
    EXPECT_EQ(log.Count(LogLevel::Info, "NavMesh: built " + std::to_string(mesh.tileCount()) +
                                            " tiles, " + std::to_string(mesh.polygonCount()) +
                                            " polygons."),
              1u);
    const uint64_t first = mesh.version();
    w.Frames(10);
    EXPECT_EQ(mesh.version(), first);  // not rebuilt while the level runs

    w->LoadSceneNow(1);
    EXPECT_FALSE(mesh.isBuilt());
    EXPECT_EQ(mesh.agentCount(), 0u);
    w.Frames(3);
    EXPECT_FALSE(mesh.isBuilt());  // no agent, no need

    w->LoadSceneNow(0);
    w.Frames(2);
    EXPECT_TRUE(mesh.isBuilt());
    EXPECT_GT(mesh.version(), first);
    EXPECT_EQ(mesh.agentCount(), 1u);

    // An agent kept across loads leaves with the old crowd and joins the next level's mesh.
    NavMeshAgent& kept = Agent({20, 0, 20}, "Kept");
    w->DontDestroyOnLoad(kept.gameObject());
    ASSERT_TRUE(kept.SetDestination({30, 0, 30}));
    w->LoadSceneNow(0);
    EXPECT_FALSE(kept.isOnNavMesh());
    EXPECT_FALSE(kept.hasPath());
    w.Frames(2);
    EXPECT_TRUE(kept.isOnNavMesh());
    EXPECT_EQ(mesh.agentCount(), 2u);
    EXPECT_EQ(builds, 3);
}

TEST(NavMesh, ExplicitBuildUsesStaticCollidersOfTheMaskOnly) {
    TestWorld w;
    NavMesh& mesh = w->Module<NavMesh>();
    LogCapture log;
    // Nothing to walk on: a clear line, no mesh, the agent stays where it is.
    EXPECT_FALSE(mesh.Build());
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "NavMesh: no walkable geometry among the static colliders of layer "
                             "mask -1; agents stay where they are."));
    NavMeshAgent& a = Agent({3, 7, 3});
    EXPECT_FALSE(a.SetDestination({1, 0, 1}));
    EXPECT_FALSE(a.isOnNavMesh());
    w.Frames(5);
    EXPECT_EQ(a.transform().position(), glm::vec3(3, 7, 3));

    // A moving body and a trigger are not level geometry; a collider on another layer is left
    // out by the mask.
    Spawn<BoxCollider>("Body", {0, 0, 0}, [](BoxCollider& b) {
        b.size = {20, 1, 20};
        b.gameObject().AddComponent<Rigidbody>().isKinematic = true;
    });
    Spawn<BoxCollider>("Trigger", {0, 0, 0}, [](BoxCollider& b) {
        b.size = {20, 1, 20};
        b.isTrigger = true;
    });
    // Nor is a collider on something that walks, body or not.
    Spawn<BoxCollider>("Walker", {10, 0, 10}, [](BoxCollider& b) {
        b.size = {4, 2, 4};
        b.gameObject().AddComponent<NavMeshAgent>();
    });
    BoxCollider& floor = Block({10, -0.5f, 10}, {20, 1, 20});
    floor.gameObject().SetLayer(3);
    EXPECT_FALSE(mesh.Build(1 << 0));
    ASSERT_TRUE(mesh.Build(1 << 3));
    EXPECT_TRUE(a.Warp({3, 0, 3}));
    const int polygons = mesh.polygonCount();
    EXPECT_TRUE(a.SetDestination({15, 0, 15}));
    EXPECT_TRUE(RunUntilArrived(w, a, 20.f));
    // Straight across where the walker stood: no hole was cut for it.
    EXPECT_TRUE(a.SetDestination({3, 0, 15}));
    EXPECT_NEAR(a.remainingDistance(), 12.f, 0.5f);
    EXPECT_EQ(mesh.polygonCount(), polygons);
}

TEST(NavMesh, RebuildKeepsAgentsGoingWhereTheyWere) {
    TestWorld w;
    Terrain(60);
    NavMeshAgent& a = Agent({5, 0, 30});
    ASSERT_TRUE(a.SetDestination({55, 0, 30}));
    w.Seconds(1.f);
    const float x = a.transform().position().x;
    ASSERT_TRUE(w->Module<NavMesh>().Build());
    EXPECT_TRUE(a.isOnNavMesh());
    EXPECT_TRUE(a.hasPath());
    EXPECT_NEAR(a.transform().position().x, x, 0.01f);
    EXPECT_TRUE(RunUntilArrived(w, a, 30.f));
    EXPECT_LT(Flat(a.transform().position(), {55, 0, 30}), 0.3f);
}

TEST(NavMesh, NonFiniteAgentFieldsDoNotPoisonTheCrowd) {
    TestWorld w;
    Terrain(60);
    NavMeshAgent& a = Agent({5, 0, 30});
    NavMeshAgent& b = Agent({5, 0, 40}, "Other");
    a.speed = std::numeric_limits<float>::quiet_NaN();
    a.radius = -1.f;
    a.angularSpeed = std::numeric_limits<float>::infinity();
    ASSERT_TRUE(a.SetDestination({55, 0, 30}));
    ASSERT_TRUE(b.SetDestination({55, 0, 40}));
    w.Seconds(3.f);
    const glm::vec3 p = a.transform().position();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    EXPECT_GT(b.transform().position().x, 10.f);
}

}  // namespace
