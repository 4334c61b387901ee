// A run of the main scene: the peak memory of a whole headless run, the cost of one frame of the
// level in play (every population at its total under the hunting autoplay: the animals' AI, the
// navigation crowd, physics, the radar and the HUD), and the level's navigation mesh build.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "app/AutoPlay.hpp"
#include "app/Runner.hpp"
#include "data/Scenes.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Random.hpp"
#include "platform/core/World.hpp"
#include "platform/nav/NavMesh.hpp"
#include "platform/storage/Prefs.hpp"
#include "platform/storage/StorageModule.hpp"
#include "player/HungerManger.hpp"
#include "player/PlayerSpawner.hpp"
#include "state/PlayerManager.hpp"
#include "world/DinoSpawner.hpp"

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

// The main scene with dinosaur `index` in play, its level populated and its meter out of the
// way, so the run is played, not ended, however long it is measured.
struct InPlay {
    explicit InPlay(int index) : dir(FreshDir("dinogame-bench-frame")) {
        platform::Log::SetStderrLevel(platform::LogLevel::Error);
        platform::Prefs::Open(dir / platform::Prefs::kFileName);
        platform::Random::InitState(1);
        world = std::make_unique<platform::World>();
        world->Module<platform::StorageModule>();
        game::data::RegisterScenes(*world);
        world->LoadSceneNow(game::data::kMainScene);
        autoplay = std::make_unique<app::AutoPlay>(*world, 1);
        game::PlayerManager::instance->SetPlayerLevel(index);
        world->Frame(kFrame);
        game::data::PressPlay(*world);
        for (int i = 0; i < 120; ++i) Step();
        game::HungerManger::instance->isHungerRequired = false;
    }
    ~InPlay() {
        autoplay.reset();
        world.reset();
        platform::Prefs::Close();
        std::filesystem::remove_all(dir);
    }
    void Step() {
        autoplay->BeforeFrame();
        world->Frame(kFrame);
    }
    // A measured frame; not inlined, so a profiler can collect the measured frames alone.
    [[gnu::noinline]] void Frame() { Step(); }
    bool Populated() const {
        const game::DinoSpawner* s = game::DinoSpawner::instance.Get();
        return game::PlayerSpawner::instance && game::PlayerSpawner::instance->currentPlayer && s &&
               s->AllayDinos == s->TotalAllayDinos && s->EnemyDinos == s->TotalEnemyDinos;
    }

    std::filesystem::path dir;
    std::unique_ptr<platform::World> world;
    std::unique_ptr<app::AutoPlay> autoplay;
};

void BM_MainSceneFrameInPlay(benchmark::State& state) {
    InPlay play(static_cast<int>(state.range(0)));
    if (!play.Populated()) state.SkipWithError("the level is not in play at its totals");
    auto& mesh = play.world->Module<platform::NavMesh>();
    for (auto _ : state) play.Frame();
    state.counters["frames_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["objects"] = static_cast<double>(play.world->objectCount());
    state.counters["animals"] = static_cast<double>(mesh.agentCount());
    state.counters["targets"] = static_cast<double>(play.autoplay->counts().targets);
    state.counters["nav_build_ms"] = mesh.lastBuildMilliseconds();
}
// Dinosaur 0 (the smallest level) and 11 (the largest).
BENCHMARK(BM_MainSceneFrameInPlay)->Arg(0)->Arg(11)->Unit(benchmark::kMicrosecond);

// The level's navigation mesh, built again from its static colliders.
void BM_LevelNavigationBuild(benchmark::State& state) {
    InPlay play(0);
    auto& mesh = play.world->Module<platform::NavMesh>();
    for (auto _ : state) benchmark::DoNotOptimize(mesh.Build());
    state.counters["tiles"] = mesh.tileCount();
    state.counters["polygons"] = mesh.polygonCount();
}
BENCHMARK(BM_LevelNavigationBuild)->Unit(benchmark::kMillisecond);

}  // namespace
