// Engine frame overhead: dispatch to many live components, object churn, tags, delayed destroys
// and finds. Churn cases report time per object (items per second).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/core/Log.hpp"
#include "platform/core/World.hpp"

using namespace platform;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class Ticker : public Component {
  public:
    int ticks = 0;
    void OnUpdate() override { ++ticks; }
};

class Idle : public Component {};
class Health : public Component {};
class Loot : public Component {};
class Wanted : public Component {};

void Sizes(benchmark::internal::Benchmark* b) {
    b->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
}

void BM_FrameDispatch(benchmark::State& state) {
    World world;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) world.CreateObject("ticker").AddComponent<Ticker>();
    // Components without per-frame callbacks must cost nothing per frame.
    for (int i = 0; i < n; ++i) world.CreateObject("idle").AddComponent<Idle>();
    world.Frame(0.02f);
    for (auto _ : state) world.Frame(0.02f);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FrameDispatch)->Arg(1000)->Arg(10000);

// The floor of dispatch: the same components' callbacks called by a bare virtual-call loop.
void BM_BareVirtualLoop(benchmark::State& state) {
    World world;
    const int n = static_cast<int>(state.range(0));
    std::vector<Component*> items;
    for (int i = 0; i < n; ++i)
        items.push_back(&world.CreateObject("ticker").AddComponent<Ticker>());
    for (int i = 0; i < n; ++i) world.CreateObject("idle").AddComponent<Idle>();
    world.Frame(0.02f);
    for (auto _ : state) {
        for (Component* c : items) c->OnUpdate();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_BareVirtualLoop)->Arg(1000)->Arg(10000);

// n objects made and destroyed each frame, untagged.
void BM_CreateAndDestroyPerFrame(benchmark::State& state) {
    World world;
    const int n = static_cast<int>(state.range(0));
    Template t{"spawned", [](GameObject& root) { root.AddComponent<Ticker>(); }};
    for (auto _ : state) {
        for (int i = 0; i < n; ++i) world.Destroy(world.Instantiate(t));
        world.Frame(kFrame);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_CreateAndDestroyPerFrame)->Apply(Sizes);

// The same with tagged objects: effects and corpses carry tags.
void BM_CreateAndDestroyTaggedPerFrame(benchmark::State& state) {
    World world;
    const int n = static_cast<int>(state.range(0));
    Template t{"corpse", [](GameObject& root) {
                   root.SetTag("Corpse");
                   root.AddComponent<Ticker>();
               }};
    for (auto _ : state) {
        for (int i = 0; i < n; ++i) world.Destroy(world.Instantiate(t));
        world.Frame(kFrame);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_CreateAndDestroyTaggedPerFrame)->Apply(Sizes);

// n live objects each change tag once a frame (between two tags), then one find of each.
void BM_TagChangesPerFrame(benchmark::State& state) {
    World world;
    const int n = static_cast<int>(state.range(0));
    std::vector<GameObject*> objects;
    for (int i = 0; i < n; ++i) {
        GameObject& o = world.CreateObject("pickup");
        o.SetTag(i % 2 ? "Coin" : "Gem");
        objects.push_back(&o);
    }
    world.Frame(kFrame);
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        for (int i = 0; i < n; ++i)
            objects[static_cast<size_t>(i)]->SetTag((i % 2) == flip ? "Coin" : "Gem");
        benchmark::DoNotOptimize(world.FindWithTag("Coin"));
        benchmark::DoNotOptimize(world.FindWithTag("Gem"));
        world.Frame(kFrame);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_TagChangesPerFrame)->Apply(Sizes);

// n objects made each frame and destroyed after 0.05 to 0.5 s: about 15 frames' worth pending.
void BM_DelayedDestroysPerFrame(benchmark::State& state) {
    World world;
    const int n = static_cast<int>(state.range(0));
    Template t{"effect", [](GameObject& root) { root.AddComponent<Idle>(); }};
    auto frame = [&] {
        for (int i = 0; i < n; ++i)
            world.Destroy(world.Instantiate(t), 0.05f * static_cast<float>(1 + i % 10));
        world.Frame(kFrame);
    };
    for (int i = 0; i < 40; ++i) frame();  // fill the pending set to its steady size
    for (auto _ : state) frame();
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_DelayedDestroysPerFrame)->Apply(Sizes);

// A population of n objects with a few components each; the one wanted is the last made. n finds
// a frame (spawned objects looking up a manager in their start).
void BM_FindObjectOfTypePerFrame(benchmark::State& state) {
    World world;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        GameObject& o = world.CreateObject("animal");
        o.AddComponent<Health>();
        o.AddComponent<Loot>();
    }
    world.CreateObject("manager").AddComponent<Wanted>();
    world.Frame(kFrame);
    for (auto _ : state) {
        for (int i = 0; i < n; ++i) benchmark::DoNotOptimize(world.FindObjectOfType<Wanted>());
        world.Frame(kFrame);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FindObjectOfTypePerFrame)->Apply(Sizes);

// n objects over ten tags, n untagged; n single finds and one list find per tag a frame.
void BM_FindByTagPerFrame(benchmark::State& state) {
    World world;
    const int n = static_cast<int>(state.range(0));
    std::vector<std::string> tags;
    for (int i = 0; i < 10; ++i) tags.push_back("Tag" + std::to_string(i));
    for (int i = 0; i < n; ++i) {
        world.CreateObject("tagged").SetTag(tags[static_cast<size_t>(i % 10)]);
        world.CreateObject("plain");
    }
    world.Frame(kFrame);
    for (auto _ : state) {
        for (int i = 0; i < n; ++i)
            benchmark::DoNotOptimize(world.FindWithTag(tags[static_cast<size_t>(i % 10)]));
        for (const auto& tag : tags) benchmark::DoNotOptimize(world.FindGameObjectsWithTag(tag));
        world.Frame(kFrame);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FindByTagPerFrame)->Apply(Sizes);

}  // namespace
