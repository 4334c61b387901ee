#include "app/Runner.hpp"

#include <atomic>
#include <charconv>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <utility>

#include "app/AutoPlay.hpp"
#include "app/AutoPlayDaily.hpp"
#include "app/MenuPlay.hpp"
#include "data/DinosaurTables.hpp"
#include "data/Scenes.hpp"
#include "data/Settings.hpp"
#include "menus/MenuManager.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Random.hpp"
#include "platform/core/World.hpp"
#include "platform/storage/DataDir.hpp"
#include "platform/storage/DataDirLock.hpp"
#include "platform/storage/Prefs.hpp"
#include "platform/storage/SaveKit.hpp"
#include "platform/storage/StorageModule.hpp"
#include "state/PlayerManager.hpp"

namespace app {
namespace {

std::atomic<bool> gStop{false};
// Held from OpenStores to CloseStores: two launches on one folder would each write back the
// values they loaded, and the last to quit would undo the other's progress.
platform::DataDirLock gFolderLock;

// Sets a flag that Run's loop polls, so the current frame finishes and the stores are still closed
// properly.
void OnSignal(int) {
    gStop = true;
}

// The header keeps its own copy of the engine's step cap. If one of them changes alone, the build
// stops here instead of frames being clipped at run time.
static_assert(kMaxFrameTime == platform::World::kMaximumDeltaTime);

template <class T>
bool ParseNumber(const std::string& text, T& out) {
    // The whole text has to be the number: "12x" and an empty text fail, and so does "+5", as
    // from_chars takes no plus sign.
    const char* end = text.data() + text.size();
    if constexpr (std::is_floating_point_v<T>) {
        double v = 0;  // from_chars: the same in every locale
        auto [ptr, ec] = std::from_chars(text.data(), end, v);
        if (ec != std::errc() || ptr != end || !std::isfinite(v)) return false;
        out = static_cast<T>(v);
        // The narrowed value is tested again because 1e39, for one, is finite as a double but too
        // large for a float.
        return std::isfinite(out);
    } else {
        auto [ptr, ec] = std::from_chars(text.data(), end, out);
        // from_chars also refuses a value outside the range of T, and a minus sign when T is
        // unsigned, as the seed is.
        return ec == std::errc() && ptr == end;
    }
}

std::optional<std::string> FrameTimeProblem(float frameTime) {
    // NaN fails both comparisons and gets the error text. Zero is refused too, which matters
    // because seconds are divided by this value.
    if (frameTime >= kMinFrameTime && frameTime <= kMaxFrameTime) return std::nullopt;
    return "must be from 0.001 to 1/3 of a second";
}

std::optional<std::string> SecondsProblem(double seconds, float frameTime) {
    // Written as a negation to catch NaN, which a plain "seconds < 0" would let through.
    if (!(seconds >= 0)) return "must be 0 or more";
    // The half frame matches the rounding in FrameCount: 10,000,000.4 frames round down to the
    // limit and pass, 10,000,000.5 would round up past it and are refused.
    if (!(seconds / frameTime < static_cast<double>(kMaxFrames) + 0.5))  // rounds past the bound
        return "more than " + std::to_string(kMaxFrames) + " frames at this frame time";
    return std::nullopt;
}

std::optional<std::string> DinosaurProblem(int index) {
    if (index >= 0 && index < game::data::kDinosaurCount) return std::nullopt;
    return "must be from 0 to " + std::to_string(game::data::kDinosaurCount - 1);
}

std::optional<std::string> RunsProblem(int runs) {
    if (runs >= 1 && runs <= kMaxRuns) return std::nullopt;
    return "must be from 1 to " + std::to_string(kMaxRuns);
}

std::string Number(double v) {
    // %g keeps six significant digits and turns to an exponent for large values, so the text fits:
    // 120 stays "120", 1/60 becomes "0.0166667".
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

}  // namespace

// The ranges and defaults are typed into the text, not built from the constants, so a changed
// limit has to be changed here as well.
std::string Usage() {
    return "usage: dinogame --headless [--seconds S] [--frame-time F] [--data-dir DIR] [--seed N]\n"
           "                [--dinosaur N] [--hunt-seconds S] [--runs N] [--catalogue URL]\n"
           "  --headless      play without a window, the autoplay at the menus and the controls\n"
           "  --seconds S     stop after S simulated seconds (default: after the last run)\n"
           "  --frame-time F  simulated seconds per frame, 0.001 to 1/3 (default 1/60)\n"
           "  --data-dir DIR  folder for the game's stores (default $XDG_DATA_HOME/dinogame)\n"
           "  --seed N        seed of the game's random numbers and of the autoplay\n"
           "  --dinosaur N    dinosaur index to play, 0 to 11, unlocked or borrowed in the garage\n"
           "                  (default: the stored selection, or one the wallet can unlock)\n"
           "  --hunt-seconds S  the autoplay hunts for S seconds of play, then only wanders\n"
           "                  (default: it hunts the whole run)\n"
           "  --runs N        runs in a row, each from the loader through the garage (default 1)\n"
           "  --catalogue URL the game-catalogue service's https:// base address (path "
           "/api/games;\n"
           "                  default: none, so no ads are allowed)\n";
}

std::optional<std::string> ParseArgs(const std::vector<std::string>& args, Options& o) {
    // Keeps --seconds as typed, for the message of the range check after the loop. It stays empty
    // when the caller had set the seconds beforehand; the message then formats the number instead.
    std::string secondsText;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--seconds" || a == "--frame-time" || a == "--data-dir" || a == "--seed" ||
                   a == "--dinosaur" || a == "--hunt-seconds" || a == "--runs") {
            // The next argument is the value whatever it looks like: "--seed --headless" takes
            // "--headless" as the seed and fails on it.
            if (i + 1 >= args.size()) return a + " needs a value";
            const std::string& v = args[++i];
            if (a == "--seconds") {
                double seconds = 0;
                if (!ParseNumber(v, seconds)) return "bad --seconds: " + v;
                // The sign can be judged at once; the upper bound depends on --frame-time, which
                // may still follow.
                if (seconds < 0) return "bad --seconds: " + v + " (must be 0 or more)";
                o.seconds = seconds;
                secondsText = v;
            } else if (a == "--hunt-seconds") {
                double hunt = 0;
                if (!ParseNumber(v, hunt) || hunt < 0)
                    return "bad --hunt-seconds: " + v + " (must be 0 or more)";
                o.huntSeconds = hunt;
            } else if (a == "--runs") {
                if (!ParseNumber(v, o.runs)) return "bad --runs: " + v;
                if (auto why = RunsProblem(o.runs)) return "bad --runs: " + v + " (" + *why + ")";
            } else if (a == "--dinosaur") {
                int index = 0;
                if (!ParseNumber(v, index)) return "bad --dinosaur: " + v;
                if (auto why = DinosaurProblem(index))
                    return "bad --dinosaur: " + v + " (" + *why + ")";
                o.dinosaur = index;
            } else if (a == "--frame-time") {
                if (!ParseNumber(v, o.frameTime)) return "bad --frame-time: " + v;
                if (auto why = FrameTimeProblem(o.frameTime))
                    return "bad --frame-time: " + v + " (" + *why + ")";
            } else if (a == "--seed") {
                if (!ParseNumber(v, o.seed)) return "bad --seed: " + v;
            } else {
                // Reached by elimination: an option added to the list above without a branch of
                // its own would land here and be taken for the data folder.
                if (v.empty()) return "bad --data-dir: empty";
                o.dataDir = v;
            }
        } else {
            return "unknown option " + a;
        }
    }
    // Only now is the frame time known that the seconds are counted in.
    if (o.seconds)
        if (auto why = SecondsProblem(*o.seconds, o.frameTime))
            return "bad --seconds: " + (secondsText.empty() ? Number(*o.seconds) : secondsText) +
                   " (" + *why + ")";
    return std::nullopt;
}

std::optional<std::string> CheckOptions(const Options& o) {
    // The frame time goes first because the check of the seconds divides by it.
    if (auto why = FrameTimeProblem(o.frameTime))
        return "bad frame time " + Number(o.frameTime) + " (" + *why + ")";
    if (o.seconds)
        if (auto why = SecondsProblem(*o.seconds, o.frameTime))
            return "bad seconds " + Number(*o.seconds) + " (" + *why + ")";
    if (o.huntSeconds && !(*o.huntSeconds >= 0))
        return "bad hunt seconds " + Number(*o.huntSeconds) + " (must be 0 or more)";
    if (o.dinosaur)
        if (auto why = DinosaurProblem(*o.dinosaur))
            return "bad dinosaur " + std::to_string(*o.dinosaur) + " (" + *why + ")";
    if (auto why = RunsProblem(o.runs))
        return "bad runs " + std::to_string(o.runs) + " (" + *why + ")";
    return std::nullopt;
}

uint64_t FrameCount(const Options& o) {
    // Options out of bounds give no frames, as llround has no usable result for NaN or a quotient
    // too large for its type.
    if (CheckOptions(o)) return 0;
    if (!o.seconds) return kMaxFrames;
    // The float nearest 1/60 is slightly too large, so 10 seconds come to about 599.99997 frames.
    // Rounding makes that 600, where cutting off would lose a frame.
    return static_cast<uint64_t>(std::llround(*o.seconds / o.frameTime));
}

int Main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
         WindowMain window) {
    Options options;
    // Parse errors win over --help: with a bad option on the line the exit code is 2 and the usage
    // goes to `err`.
    if (auto error = ParseArgs(args, options)) {
        err << "dinogame: " << *error << "\n" << Usage();
        return 2;
    }
    if (options.help) {
        out << Usage();
        return 0;
    }
    if (!options.headless) {
        if (window) return window(options, out, err);
        err << "dinogame: this build has no window; playing headless\n";
    }
    return Run(options, out);
}

int Run(const Options& options, std::ostream& out) {
    if (auto error = CheckOptions(options)) {
        platform::Log::Error("dinogame: " + *error);
        return 2;
    }
    int status = 1;
    const std::optional<std::filesystem::path> dir = OpenStores(options, out, status);
    if (!dir) return status;

    gStop = false;
    auto oldInt = std::signal(SIGINT, OnSignal);
    auto oldTerm = std::signal(SIGTERM, OnSignal);

    uint64_t frames = 0;
    {
        platform::World world;
        world.Module<platform::StorageModule>();
        game::data::RegisterScenes(world);
        auto sceneLine = [&] {
            out << "dinogame: loaded scene " << world.activeSceneIndex() << " ("
                << world.activeSceneName() << ")\n";
        };
        world.LoadSceneNow(game::data::kLoaderScene);
        sceneLine();
        AutoPlay autoplay(world, options.seed, options.huntSeconds.value_or(AutoPlay::kWholeRun));
        MenuPlay menus(world, options.dinosaur, out);

        const uint64_t total = FrameCount(options);
        int played = 0;  // runs that reached their results
        bool inPlay = false;
        const game::MenuManager* scene = nullptr;
        while (frames < total && !gStop && !world.quitRequested()) {
            menus.BeforeFrame();
            autoplay.BeforeFrame();
            world.Frame(options.frameTime);
            ++frames;
            const game::MenuManager* menu = game::MenuManager::instance.Get();
            if (menu != scene || world.activeSceneIndex() == game::data::kLoaderScene) {
                if (menu != scene) {
                    scene = menu;
                    inPlay = false;
                    sceneLine();
                }
                // The last run's way back has reached the loader.
                if (played == options.runs && world.activeSceneIndex() == game::data::kLoaderScene)
                    break;
            }
            if (!menu) continue;
            if (menus.stalled()) {
                platform::Log::Error("dinogame: the menus did not lead into play within " +
                                     Number(MenuPlay::kStallSeconds) + " seconds; stopping");
                break;
            }
            if (!inPlay && menu->GameContant && menu->GameContant->activeSelf()) {
                inPlay = true;
                out << "dinogame: run " << played + 1 << " of " << options.runs << "\n";
                if (const game::PlayerManager* players = game::PlayerManager::instance.Get())
                    out << "dinogame: playing dinosaur " << players->playerLevel << "\n";
            }
            if (inPlay && game::data::ResultsShown()) {
                inPlay = false;
                ++played;
                game::data::DescribeResults(out);
                game::data::DescribeState(out);
            }
        }
        // What was really stepped, whatever the engine's clocks make of it.
        const double simulated = static_cast<double>(frames) * options.frameTime;
        char line[96];
        std::snprintf(line, sizeof line, "dinogame: ran %llu frames, %.2f simulated seconds\n",
                      static_cast<unsigned long long>(frames), simulated);
        out << line << "dinogame: " << played << " of " << options.runs << " runs played\n";
        if (played < options.runs) {
            out << "dinogame: the run had not ended; no results\n";
            game::data::DescribeState(out);
        }
        if (world.quitRequested()) out << "dinogame: quit asked for\n";
        const AutoPlay::Counts& c = autoplay.counts();
        out << "autoplay: " << c.targets << " targets, " << c.unsticks << " given up, " << c.attacks
            << " attacks, " << c.boosts << " boosts, " << c.radars << " radars, " << c.jumps
            << " jumps, " << c.leans << " leans\n";
        DescribeDailyReward(out);
        game::data::DescribeGamesService(out);
    }  // the scene's destroy callbacks save what they own

    std::signal(SIGINT, oldInt);
    std::signal(SIGTERM, oldTerm);
    return CloseStores(*dir, out) ? 0 : 1;
}

std::optional<std::filesystem::path> OpenStores(const Options& options, std::ostream& out,
                                                int& status) {
    const std::filesystem::path dir =
        options.dataDir ? *options.dataDir : platform::DefaultDataDir();
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        platform::Log::Error("Cannot create the data folder " + dir.string() + ": " + ec.message());
        status = 1;
        return std::nullopt;
    }
    switch (gFolderLock.Acquire(dir)) {
        case platform::DataDirLock::Result::Held:
            break;
        case platform::DataDirLock::Result::InUse: {
            const std::string& pid = gFolderLock.holder();
            platform::Log::Error("dinogame: the data folder " + dir.string() +
                                 " is in use by another launch of the game" +
                                 (pid.empty() ? std::string() : " (process " + pid + ")") +
                                 "; quit that one first, or name another folder with --data-dir");
            status = 2;
            return std::nullopt;
        }
        case platform::DataDirLock::Result::Unguarded:
            // A folder nobody can write (values stay in memory only) is safe to share.
            platform::Log::Warning("dinogame: " + gFolderLock.error() +
                                   "; another launch on this folder would not be stopped");
            break;
    }
    out << "dinogame: data folder " << dir.string() << "\n";
    platform::Prefs::Open(dir / platform::Prefs::kFileName);
    platform::SaveKit::Open(dir / platform::SaveKit::kFileName);
    game::data::ApplySettings(game::data::LoadSettings(dir / "settings.json"));
    platform::Random::InitState(options.seed);
    return dir;
}

bool CloseStores(const std::filesystem::path& dir, std::ostream& out) {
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
    gFolderLock.Release();
    out << (stored ? "dinogame: store committed, bye\n" : "dinogame: store not committed, bye\n");
    return stored;
}

}  // namespace app
