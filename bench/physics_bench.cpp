// Per-step cost of our character controller's Move against Bullet's own kinematic controller,
// both walking the same capsule over the same height field with walls.
#include <benchmark/benchmark.h>

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <BulletDynamics/Character/btKinematicCharacterController.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/core/World.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/physics/PhysicsWorld.hpp"

namespace {

using namespace platform;

constexpr int kSamples = 129;
constexpr float kCell = 1.f;
constexpr float kStep = 0.02f;
constexpr float kSpeed = 5.f;      // m/s
constexpr float kTurnRate = 0.5f;  // rad/s: a circle of 10 m radius
constexpr float kRadius = 0.5f, kHeight = 2.f;
const glm::vec3 kStart(64.f, 0.f, 54.f);

float HeightAt(int x, int z) {
    return 1.5f * std::sin(float(x) * 0.11f) * std::cos(float(z) * 0.07f) +
           0.4f * std::sin(float(x + 2 * z) * 0.31f);
}

// The shared scene: a height field and a ring of walls across the walking circle.
struct Scene {
    World world;
    TerrainCollider* terrain = nullptr;

    Scene() {
        Template ground{"Ground", [this](GameObject& root) {
                            auto& t = root.AddComponent<TerrainCollider>();
                            t.resolutionX = t.resolutionZ = kSamples;
                            t.cellSizeX = t.cellSizeZ = kCell;
                            t.heights.resize(size_t(kSamples) * kSamples);
                            for (int z = 0; z < kSamples; ++z)
                                for (int x = 0; x < kSamples; ++x)
                                    t.heights[size_t(z) * kSamples + size_t(x)] = HeightAt(x, z);
                            terrain = &t;
                        }};
        world.Instantiate(ground);
        for (int i = 0; i < 12; ++i) {
            // Between the start and the walls; each at 45 degrees to the path so the walk slides
            // on.
            const float a = float(i) * 0.5236f + 0.2618f;
            const glm::vec3 at(64.f + 10.f * std::cos(a), 0.f, 64.f + 10.f * std::sin(a));
            Template wall{"Wall", [](GameObject& root) {
                              root.AddComponent<BoxCollider>().size = glm::vec3(3.f, 6.f, 0.4f);
                          }};
            world.Instantiate(wall, glm::vec3(at.x, terrain->SampleHeight(at), at.z),
                              glm::angleAxis(0.7854f - a, glm::vec3(0, 1, 0)));
        }
    }

    glm::vec3 StartFeet() const {
        return glm::vec3(kStart.x, terrain->SampleHeight(kStart) + 0.1f, kStart.z);
    }
};

// Least of the repetitions: the run least disturbed by the rest of the machine.
double Min(const std::vector<double>& v) {
    return *std::min_element(v.begin(), v.end());
}

// Where the feet were after every step, kept outside the timing: how far above the ground each
// controller stands, at the end and over the whole walk.
struct FeetTrack {
    std::vector<glm::vec3> feet;
    explicit FeetTrack(const benchmark::State& state) {
        feet.reserve(static_cast<size_t>(state.max_iterations));
    }
    void Report(benchmark::State& state, const TerrainCollider& terrain) const {
        if (feet.empty()) return;
        double lowest = 1e9, highest = -1e9, sum = 0;
        for (const glm::vec3& p : feet) {
            const double gap = p.y - terrain.SampleHeight(p);
            lowest = std::min(lowest, gap);
            highest = std::max(highest, gap);
            sum += gap;
        }
        const glm::vec3& last = feet.back();
        state.counters["aboveGround"] = last.y - terrain.SampleHeight(last);
        state.counters["gapMin"] = lowest;
        state.counters["gapMean"] = sum / double(feet.size());
        state.counters["gapMax"] = highest;
    }
};

glm::vec3 WalkStep(int step) {
    const float a = float(step) * kTurnRate * kStep;
    return glm::vec3(std::cos(a), 0.f, std::sin(a)) * (kSpeed * kStep);
}

void BM_OurControllerMove(benchmark::State& state) {
    Scene scene;
    CharacterController* cc = nullptr;
    Template dino{"Dino", [&](GameObject& root) {
                      cc = &root.AddComponent<CharacterController>();
                      cc->radius = kRadius;
                      cc->height = kHeight;
                      cc->center = glm::vec3(0, kHeight * 0.5f, 0);
                      cc->slopeLimit = 45.f;
                      cc->stepOffset = 0.3f;
                  }};
    scene.world.Instantiate(dino, scene.StartFeet(), glm::quat(1, 0, 0, 0));
    int step = 0;
    float fallSpeed = 0.f;
    int grounded = 0;
    FeetTrack track(state);
    for (auto _ : state) {
        fallSpeed = cc->isGrounded() ? 2.f : fallSpeed + 9.81f * kStep;
        const CollisionFlags flags =
            cc->Move(WalkStep(step++) - glm::vec3(0, fallSpeed * kStep, 0));
        grounded += HasAny(flags, CollisionFlags::Below);
        track.feet.push_back(cc->transform().position());
        benchmark::DoNotOptimize(flags);
    }
    state.counters["grounded%"] = 100.0 * grounded / double(std::max(step, 1));
    track.Report(state, *scene.terrain);
}
BENCHMARK(BM_OurControllerMove)->ComputeStatistics("min", Min);

void BM_BulletKinematicController(benchmark::State& state) {
    Scene scene;
    btCollisionWorld& cw = scene.world.Module<PhysicsWorld>().collisionWorld();
    btGhostPairCallback ghostPairs;
    cw.getBroadphase()->getOverlappingPairCache()->setInternalGhostPairCallback(&ghostPairs);
    btCapsuleShape capsule(kRadius, kHeight - 2.f * kRadius);
    auto ghost = std::make_unique<btPairCachingGhostObject>();
    btTransform start = btTransform::getIdentity();
    const glm::vec3 feet = scene.StartFeet();
    start.setOrigin(btVector3(feet.x, feet.y + kHeight * 0.5f, feet.z));
    ghost->setWorldTransform(start);
    ghost->setCollisionShape(&capsule);
    ghost->setCollisionFlags(btCollisionObject::CF_CHARACTER_OBJECT);
    // Groups that pair with the scene's static colliders (their mask takes our trigger group,
    // which is Bullet's SensorTrigger, but not its CharacterFilter).
    cw.addCollisionObject(ghost.get(), btBroadphaseProxy::SensorTrigger,
                          btBroadphaseProxy::StaticFilter);
    auto kcc = std::make_unique<btKinematicCharacterController>(ghost.get(), &capsule, 0.3f,
                                                                btVector3(0, 1, 0));
    kcc->setGravity(btVector3(0, -9.81f, 0));
    kcc->setMaxSlope(btRadians(45.f));
    // Setting the up axis turns the ghost from Bullet's default z-up to y-up, which lays the
    // capsule on its side (its centre then rests a radius above the ground, the feet half a
    // height below it). Placing the character with warp, as its own demo does, stands it up.
    kcc->warp(start.getOrigin());
    cw.getBroadphase()->calculateOverlappingPairs(cw.getDispatcher());
    int step = 0;
    int grounded = 0;
    FeetTrack track(state);
    for (auto _ : state) {
        const glm::vec3 w = WalkStep(step++);
        kcc->setWalkDirection(btVector3(w.x, w.y, w.z));
        kcc->updateAction(&cw, kStep);
        // Its ghost needs the broadphase's pairs refreshed for the next step.
        cw.getBroadphase()->calculateOverlappingPairs(cw.getDispatcher());
        grounded += kcc->onGround();
        const btVector3 o = ghost->getWorldTransform().getOrigin();
        track.feet.emplace_back(o.x(), o.y() - kHeight * 0.5f, o.z());
    }
    state.counters["grounded%"] = 100.0 * grounded / double(std::max(step, 1));
    track.Report(state, *scene.terrain);
    kcc.reset();
    cw.removeCollisionObject(ghost.get());
    cw.getBroadphase()->getOverlappingPairCache()->setInternalGhostPairCallback(nullptr);
}
BENCHMARK(BM_BulletKinematicController)->ComputeStatistics("min", Min);

}  // namespace
