// Frame time of the window at 1280x720: the main menu, the garage, and the full level in a run in
// play, drawn by the OpenGL renderer and the UI (run under xvfb-run on a machine without a
// display).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include <unistd.h>

#include "data/Scenes.hpp"
#include "menus/MenuManager.hpp"
#include "platform/core/World.hpp"
#include "platform/storage/Prefs.hpp"
#include "platform/storage/SaveKit.hpp"
#include "platform/storage/StorageModule.hpp"
#include "platform/window/FrontEnd.hpp"

namespace {

// Owns one window and one world with the main scene loaded. The constructor returns early when a
// step fails and leaves ok false, so callers must test ok before they touch world, which may still
// be null.
struct Session {
    platform::FrontEnd front;
    std::unique_ptr<platform::World> world;
    std::filesystem::path dir;
    bool ok = false;

    Session() {
        if (!platform::FrontEnd::DisplayPresent()) return;
        // The process id keeps two benchmark processes running at once out of each other's files;
        // the removal clears what an earlier process with the same id left.
        dir = std::filesystem::temp_directory_path() /
              ("dinogame-render-bench-" + std::to_string(getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        platform::Prefs::Open(dir / platform::Prefs::kFileName);
        platform::SaveKit::Open(dir / platform::SaveKit::kFileName);
        platform::FrontEnd::Settings s;
        // With vsync on, the swap would wait for the display's refresh and hide the cost of
        // drawing.
        s.vsync = false;
        s.audio = false;
        std::string why;
        if (!front.Open(s, why)) return;
        world = std::make_unique<platform::World>();
        world->Module<platform::StorageModule>();
        game::data::RegisterScenes(*world);
        front.Attach(*world);
        world->LoadSceneNow(game::data::kMainScene);  // past the loader's countdown
        for (int i = 0; i < 3; ++i) world->Frame(1.f / 60.f);
        ok = true;
    }
    ~Session() {
        // The world is detached and destroyed before the stores close and their directory goes; it
        // is null if the window did not open.
        if (world) front.Detach(*world);
        world.reset();
        platform::SaveKit::Close();
        platform::Prefs::Close();
        std::filesystem::remove_all(dir);
    }
};

enum class Shown { Menu, Garage, Run };

// Brings the world to the wanted screen, then times rendering alone: the world is not stepped
// inside the loop, so the iterations all draw the same moment of the game.
void Frames(benchmark::State& state, Shown shown) {
    Session s;
    if (!s.ok) {
        state.SkipWithError("no display or no OpenGL 3.3 window (run under xvfb-run)");
        return;
    }
    if (shown == Shown::Garage) {
        if (game::MenuManager* menu = game::MenuManager::instance.Get()) menu->PlayButton();
        for (int i = 0; i < 10; ++i) s.world->Frame(1.f / 60.f);
    } else if (shown == Shown::Run) {
        game::data::PressPlay(*s.world);
        // 120 frames of 1/60 s give two seconds of play before measuring starts.
        for (int i = 0; i < 120; ++i) s.world->Frame(1.f / 60.f);
    }
    s.front.measure = true;
    double scene = 0, ui = 0, swap = 0;
    for (auto _ : state) {
        // The swap waits until the software renderer has drawn the frame.
        s.front.Render(*s.world);
        scene += s.front.timings().sceneMs;
        ui += s.front.timings().uiMs;
        swap += s.front.timings().swapMs;
    }
    // At least 1, so the divisions below hold even if no iteration ran.
    const double n = static_cast<double>(std::max<int64_t>(state.iterations(), 1));
    state.counters["sceneMs"] = scene / n;
    state.counters["uiMs"] = ui / n;
    state.counters["swapMs"] = swap / n;
    // Read once after the loop, not averaged over the frames like the times above.
    state.counters["instances"] = s.front.renderer().stats().instances;
    state.counters["drawCalls"] = s.front.renderer().stats().drawCalls;
}

void BM_WindowFrameMenu(benchmark::State& state) {
    Frames(state, Shown::Menu);
}
void BM_WindowFrameGarage(benchmark::State& state) {
    Frames(state, Shown::Garage);
}
void BM_WindowFrameRun(benchmark::State& state) {
    Frames(state, Shown::Run);
}
// The frame's work is mostly the renderer's threads, not this one: timed by the wall clock, so a
// benchmark takes about its minimum time whatever the number of rendering threads.
BENCHMARK(BM_WindowFrameMenu)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_WindowFrameGarage)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_WindowFrameRun)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

}  // namespace
