#include "app/Desktop.hpp"

#include <SDL.h>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <csignal>
#include <filesystem>

#include "data/Scenes.hpp"
#include "data/Settings.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Random.hpp"
#include "platform/core/World.hpp"
#include "platform/storage/DataDir.hpp"
#include "platform/storage/Prefs.hpp"
#include "platform/storage/SaveKit.hpp"
#include "platform/storage/StorageModule.hpp"
#include "platform/window/FrontEnd.hpp"

namespace app {
namespace {

std::atomic<bool> gStop{false};

// Stores a flag and leaves the quitting to the loop, since very little may be done inside a signal
// handler.
void OnSignal(int) {
    gStop = true;
}

}  // namespace

int RunWindow(const Options& options, std::ostream& out, std::ostream& err) {
    if (!platform::FrontEnd::DisplayPresent()) {
        err << "dinogame: no display; playing headless\n";
        return Run(options, out);
    }
    if (auto error = CheckOptions(options)) {
        platform::Log::Error("dinogame: " + *error);
        return 2;
    }
    // The data folder first: a launch refused for a folder in use opens no window at all.
    int status = 1;
    const std::optional<std::filesystem::path> dir = OpenStores(options, out, status);
    if (!dir) return status;

    platform::FrontEnd front;
    std::string why;
    if (!front.Open(platform::FrontEnd::Settings{}, why)) {
        err << "dinogame: the window cannot open (" << why << "); playing headless\n";
        if (!CloseStores(*dir, out)) return 1;
        return Run(options, out);
    }

    gStop = false;
    auto oldInt = std::signal(SIGINT, OnSignal);
    auto oldTerm = std::signal(SIGTERM, OnSignal);
    const uint64_t most = options.seconds ? FrameCount(options) : kMaxFrames;
    uint64_t frames = 0, drawn = 0;
    {
        platform::World world;
        world.Module<platform::StorageModule>();
        game::data::RegisterScenes(world);
        front.Attach(world);
        world.LoadSceneNow(world.firstSceneIndex());
        out << "dinogame: window open at scene " << world.activeSceneIndex() << " ("
            << world.activeSceneName() << ")\n";

        double last = platform::FrontEnd::Now(), owed = 0.0;
        while (!world.quitRequested() && frames < most) {
            // Closing the window or a signal asks the game to quit, as its own quit would.
            if (!front.HandleEvents(world) || gStop) world.Quit();
            if (world.quitRequested()) break;
            const double now = platform::FrontEnd::Now();
            owed = std::min(owed + (now - last), kWindowMaxCatchUp);
            last = now;
            const uint64_t before = frames;
            while (owed >= kWindowFrameTime && frames < most && !world.quitRequested()) {
                world.Frame(static_cast<float>(kWindowFrameTime));
                owed -= kWindowFrameTime;
                ++frames;
            }
            // A picture only when the game moved on: drawing the same one again would keep a
            // core busy without vsync.
            if (frames != before) {
                front.Render(world);
                ++drawn;
            }
            // Then wait for the next game frame's time (the frames owed carry what the wait
            // oversleeps).
            const double left = now + (kWindowFrameTime - owed) - platform::FrontEnd::Now();
            if (left > 0.0) SDL_Delay(static_cast<Uint32>(std::ceil(left * 1000.0)));
        }
        front.Detach(world);
    }  // the scene's destroy callbacks save what they own

    std::signal(SIGINT, oldInt);
    std::signal(SIGTERM, oldTerm);
    out << "dinogame: ran " << frames << " frames in the window (" << drawn << " drawn)\n";
    return CloseStores(*dir, out) ? 0 : 1;
}

}  // namespace app
