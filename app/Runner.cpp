#include "app/Runner.hpp"

#include <atomic>
#include <charconv>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <utility>

#include "data/Scenes.hpp"
#include "data/Settings.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Random.hpp"
#include "platform/core/World.hpp"
#include "platform/storage/DataDir.hpp"
#include "platform/storage/Prefs.hpp"
#include "platform/storage/SaveKit.hpp"
#include "platform/storage/StorageModule.hpp"

namespace app {
namespace {

std::atomic<bool> gStop{false};

void OnSignal(int) {
    gStop = true;
}

template <class T>
bool ParseNumber(const std::string& text, T& out) {
    if constexpr (std::is_floating_point_v<T>) {
        try {
            size_t used = 0;
            out = static_cast<T>(std::stod(text, &used));
            return used == text.size() && std::isfinite(out);
        } catch (const std::exception&) {
            return false;
        }
    } else {
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
        return ec == std::errc() && end == text.data() + text.size();
    }
}

}  // namespace

std::string Usage() {
    return "usage: dinogame --headless [--seconds S] [--frame-time F] [--data-dir DIR] [--seed N]\n"
           "  --headless      run without a window\n"
           "  --seconds S     simulated seconds to run (default 5)\n"
           "  --frame-time F  simulated seconds per frame (default 1/60)\n"
           "  --data-dir DIR  folder for the game's stores (default $XDG_DATA_HOME/dinogame)\n"
           "  --seed N        seed of the random generator\n";
}

std::optional<std::string> ParseArgs(const std::vector<std::string>& args, Options& o) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](const char* name) -> std::optional<std::string> {
            if (i + 1 >= args.size()) return std::nullopt;
            (void)name;
            return args[++i];
        };
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--seconds" || a == "--frame-time" || a == "--data-dir" || a == "--seed") {
            auto v = value(a.c_str());
            if (!v) return a + " needs a value";
            if (a == "--seconds") {
                if (!ParseNumber(*v, o.seconds) || o.seconds < 0) return "bad --seconds: " + *v;
            } else if (a == "--frame-time") {
                if (!ParseNumber(*v, o.frameTime) || o.frameTime <= 0 || o.frameTime > 1)
                    return "bad --frame-time: " + *v;
            } else if (a == "--seed") {
                if (!ParseNumber(*v, o.seed)) return "bad --seed: " + *v;
            } else {
                if (v->empty()) return "bad --data-dir: empty";
                o.dataDir = *v;
            }
        } else {
            return "unknown option " + a;
        }
    }
    return std::nullopt;
}

int Run(const Options& options, std::ostream& out) {
    const std::filesystem::path dir =
        options.dataDir ? *options.dataDir : platform::DefaultDataDir();
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        platform::Log::Error("Cannot create the data folder " + dir.string() + ": " + ec.message());
        return 1;
    }
    out << "dinogame: data folder " << dir.string() << "\n";

    platform::Prefs::Open(dir / platform::Prefs::kFileName);
    platform::SaveKit::Open(dir / platform::SaveKit::kFileName);
    game::data::ApplySettings(game::data::LoadSettings(dir / "settings.json"));
    platform::Random::InitState(options.seed);

    gStop = false;
    auto oldInt = std::signal(SIGINT, OnSignal);
    auto oldTerm = std::signal(SIGTERM, OnSignal);

    uint64_t frames = 0;
    float simulated = 0;
    {
        platform::World world;
        world.Module<platform::StorageModule>();
        game::data::RegisterScenes(world);
        world.LoadSceneNow(game::data::kMainScene);
        out << "dinogame: loaded scene " << world.activeSceneIndex() << " ("
            << world.activeSceneName() << ")\n";
        const auto total = static_cast<uint64_t>(std::llround(options.seconds / options.frameTime));
        while (frames < total && !gStop && !world.quitRequested()) {
            world.Frame(options.frameTime);
            ++frames;
        }
        simulated = static_cast<float>(world.unscaledTime());
        char line[96];
        std::snprintf(line, sizeof line, "dinogame: ran %llu frames, %.2f simulated seconds\n",
                      static_cast<unsigned long long>(frames), static_cast<double>(simulated));
        out << line;
        game::data::DescribeState(out);
    }  // the scene's destroy callbacks save what they own

    std::signal(SIGINT, oldInt);
    std::signal(SIGTERM, oldTerm);
    // A failing disk or an unwritable file loses this run's changes: say so, and fail.
    bool stored = true;
    for (const auto& [closed, name] :
         {std::pair{platform::SaveKit::Close(), platform::SaveKit::kFileName},
          std::pair{platform::Prefs::Close(), platform::Prefs::kFileName}}) {
        if (closed) continue;
        platform::Log::Error("dinogame: " + (dir / name).string() +
                             " is not committed; changes of this run to it are lost");
        stored = false;
    }
    out << (stored ? "dinogame: store committed, bye\n" : "dinogame: store not committed, bye\n");
    return stored ? 0 : 1;
}

}  // namespace app
