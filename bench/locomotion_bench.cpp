// Cost of one locomotion physics step: a dinosaur walking circles on a height field among walls.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "platform/core/World.hpp"
#include "platform/input/InputModule.hpp"
#include "platform/input/ScriptedInput.hpp"
#include "platform/math/Math.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "player/locomotion/PlayerController.hpp"

namespace {

constexpr int kSamples = 65;  // 64 x 64 cells of 1 unit

// Rolling hills of at most about 15 degrees.
float HillHeight(int x, int z) {
    return 0.6f * std::sin(static_cast<float>(x) * 0.45f) *
               std::cos(static_cast<float>(z) * 0.35f) +
           0.3f * std::sin(static_cast<float>(x + 2 * z) * 0.2f);
}

enum class Walk {
    OpenHills,    // circles on the hills, walls far off
    WalledPen,    // circles in a pen a little tighter than the circle: meets the walls often
    IntoTheWall,  // straight at a wall and pushing on: every wall detector line hits
};

struct Scene {
    std::unique_ptr<platform::World> world = std::make_unique<platform::World>();
    platform::ScriptedInput input;
    game::PlayerController* dino = nullptr;
    platform::Transform* camera = nullptr;

    Walk walk;

    explicit Scene(Walk w) : walk(w) {
        world->Module<platform::PhysicsWorld>();
        auto& in = world->Module<platform::InputModule>();
        in.SetSource(&input);
        in.SetAxisRate(1e6f);
        // With a following camera, a steady stick a little to the side walks circles of about 2.4.
        input.SetAxis("Horizontal", walk == Walk::IntoTheWall ? 0.0f : 0.3f);
        input.SetAxis("Vertical", 1.0f);
        input.Release("Jump");

        platform::Template terrain{"Terrain", [](platform::GameObject& root) {
                                       auto& t = root.AddComponent<platform::TerrainCollider>();
                                       t.resolutionX = t.resolutionZ = kSamples;
                                       t.cellSizeX = t.cellSizeZ = 1.0f;
                                       t.heights.resize(kSamples * kSamples);
                                       for (int z = 0; z < kSamples; ++z)
                                           for (int x = 0; x < kSamples; ++x)
                                               t.heights[static_cast<size_t>(z * kSamples + x)] =
                                                   HillHeight(x, z);
                                   }};
        world->Instantiate(terrain, {-32.0f, 0.0f, -32.0f}, glm::quat(1, 0, 0, 0));

        const float half = walk == Walk::OpenHills ? 30.0f : 2.2f;
        auto wall = [&](glm::vec3 center, glm::vec3 size) {
            platform::Template t{"Wall", [size](platform::GameObject& root) {
                                     root.AddComponent<platform::BoxCollider>().size = size;
                                 }};
            world->Instantiate(t, center, glm::quat(1, 0, 0, 0));
        };
        wall({0, 2, half + 0.5f}, {2 * half + 2, 6, 1});
        wall({0, 2, -half - 0.5f}, {2 * half + 2, 6, 1});
        wall({half + 0.5f, 2, 0}, {1, 6, 2 * half + 2});
        wall({-half - 0.5f, 2, 0}, {1, 6, 2 * half + 2});

        camera = &world->CreateObject("Camera").transform();
        platform::Template dino{"Dino", [](platform::GameObject& root) {
                                    auto& cc = root.AddComponent<platform::CharacterController>();
                                    cc.radius = 0.4f;
                                    cc.height = 2.0f;
                                    cc.center = {0.0f, 1.0f, 0.0f};
                                    root.AddComponent<game::PlayerController>();
                                }};
        auto ref = world->Instantiate(dino, {0.0f, 1.5f, 0.0f}, glm::quat(1, 0, 0, 0));
        this->dino = ref->GetComponent<game::PlayerController>();
        this->dino->playerCamera = camera;
        for (int i = 0; i < 100; ++i) Frame();
    }
    ~Scene() { world->Module<platform::InputModule>().SetSource(nullptr); }

    // The camera follows behind the dinosaur, so steady input turns it round and round.
    void Frame() {
        if (walk != Walk::IntoTheWall)
            camera->SetEulerAngles({15.0f, dino->transform().eulerAngles().y, 0.0f});
        world->Frame(platform::World::kFixedDeltaTime);
    }
};

// One frame of 0.02 s: exactly one physics step, plus the per-frame step and the physics module.
void Run(benchmark::State& state, Walk walk) {
    Scene scene(walk);
    const std::uint64_t castsBefore = game::PlayerController::castsMade();
    std::int64_t steps = 0;
    for (auto _ : state) {
        scene.Frame();
        ++steps;
    }
    const auto casts = static_cast<double>(game::PlayerController::castsMade() - castsBefore);
    state.counters["casts_per_step"] = casts / static_cast<double>(steps);
    state.counters["steps_per_s"] =
        benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate);
    state.SetItemsProcessed(steps);
}

void BM_LocomotionStep_OpenHills(benchmark::State& state) {
    Run(state, Walk::OpenHills);
}
void BM_LocomotionStep_WalledPen(benchmark::State& state) {
    Run(state, Walk::WalledPen);
}
void BM_LocomotionStep_IntoTheWall(benchmark::State& state) {
    Run(state, Walk::IntoTheWall);
}

BENCHMARK(BM_LocomotionStep_OpenHills);
BENCHMARK(BM_LocomotionStep_WalledPen);
BENCHMARK(BM_LocomotionStep_IntoTheWall);

}  // namespace
