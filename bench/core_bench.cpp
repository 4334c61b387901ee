// Engine frame overhead: dispatch to many live components, and object churn per frame.
#include <benchmark/benchmark.h>

#include "platform/core/Log.hpp"
#include "platform/core/World.hpp"

using namespace platform;

namespace {

class Ticker : public Component {
  public:
    int ticks = 0;
    void OnUpdate() override { ++ticks; }
};

class Idle : public Component {};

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

void BM_CreateAndDestroyPerFrame(benchmark::State& state) {
    World world;
    const int n = static_cast<int>(state.range(0));
    Template t{"spawned", [](GameObject& root) { root.AddComponent<Ticker>(); }};
    for (auto _ : state) {
        for (int i = 0; i < n; ++i) world.Destroy(world.Instantiate(t));
        world.Frame(0.02f);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_CreateAndDestroyPerFrame)->Arg(1000);

}  // namespace
