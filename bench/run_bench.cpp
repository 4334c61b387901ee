// A run of the main scene: the peak memory of a whole headless run, and the cost of one frame in
// play (the dinosaur walking under the autoplay, the HUD, meters and clocks updating).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "app/AutoPlay.hpp"
#include "app/Runner.hpp"
#include "data/Scenes.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Random.hpp"
#include "platform/core/World.hpp"
#include "platform/storage/Prefs.hpp"
#include "platform/storage/StorageModule.hpp"
#include "player/HungerManger.hpp"
#include "player/PlayerSpawner.hpp"
#include "state/PlayerManager.hpp"

namespace {

constexpr float kFrame = 1.f / 60.f;

double PeakMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

std::filesystem::path FreshDir(const char* name) {
    auto dir = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// Registered first, so the process's peak is this run's and not the frame benchmark's.
void BM_HeadlessRunPeakMemory(benchmark::State& state) {
    platform::Log::SetStderrLevel(platform::LogLevel::Error);
    const auto dir = FreshDir("dinogame-bench-run");
    const double before = PeakMiB();
    int code = 0;
    for (auto _ : state) {
        app::Options o;
        o.headless = true;
        o.dataDir = dir;
        std::ostringstream out;
        code = app::Run(o, out);
        benchmark::DoNotOptimize(out);
    }
    state.counters["peak_rss_MiB"] = PeakMiB();
    state.counters["peak_before_run_MiB"] = before;
    if (code != 0) state.SkipWithError("the run did not end cleanly");
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_HeadlessRunPeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_MainSceneFrameInPlay(benchmark::State& state) {
    platform::Log::SetStderrLevel(platform::LogLevel::Error);
    const auto dir = FreshDir("dinogame-bench-frame");
    platform::Prefs::Open(dir / platform::Prefs::kFileName);
    platform::Random::InitState(1);
    {
        platform::World world;
        world.Module<platform::StorageModule>();
        game::data::RegisterScenes(world);
        world.LoadSceneNow(game::data::kMainScene);
        app::AutoPlay autoplay(world, 1);
        game::PlayerManager::instance->SetPlayerLevel(0);
        world.Frame(kFrame);
        game::data::PressPlay(world);
        auto frame = [&] {
            autoplay.BeforeFrame();
            world.Frame(kFrame);
        };
        for (int i = 0; i < 120; ++i) frame();
        // Out of the meter's reach: the run is played, not ended, however long it is measured.
        game::HungerManger::instance->isHungerRequired = false;
        if (!game::PlayerSpawner::instance || !game::PlayerSpawner::instance->currentPlayer)
            state.SkipWithError("no dinosaur in play");
        for (auto _ : state) frame();
        state.counters["frames_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                            benchmark::Counter::kIsRate);
        state.counters["objects"] = static_cast<double>(world.objectCount());
    }
    platform::Prefs::Close();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_MainSceneFrameInPlay)->Unit(benchmark::kMicrosecond);

}  // namespace
