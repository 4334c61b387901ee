// The game runner: command-line options and the headless main loop.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace app {

// What the loop can honour: a frame no longer than the engine's step cap (a longer one would
// be clipped and simulate less than asked), no shorter than a millisecond, and a bounded
// number of frames.
inline constexpr float kMinFrameTime = 0.001f;
inline constexpr float kMaxFrameTime = 1.0f / 3.0f;  // World::kMaximumDeltaTime
inline constexpr uint64_t kMaxFrames = 10'000'000;   // 46 hours at 60 frames a second
inline constexpr int kMaxRuns = 10'000;

struct Options {
    bool headless = false;
    bool help = false;
    // Most simulated seconds to run, rounded to whole frames; none: until the run's results (at
    // most kMaxFrames).
    std::optional<double> seconds;
    float frameTime = 1.f / 60.f;  // simulated seconds per frame, kMinFrameTime..kMaxFrameTime
    std::optional<std::filesystem::path> dataDir;
    uint64_t seed = 20261227;  // the game's random numbers and the autoplay's choices
    // The dinosaur index played, 0..11; none: the selection the garage stored.
    std::optional<int> dinosaur;
    // Seconds of play the autoplay hunts for before it only wanders; none: the whole run.
    std::optional<double> huntSeconds;
    // Runs played in a row, 1..kMaxRuns, each from the loader through the menus and the garage.
    int runs = 1;
};

// Fills options from the arguments (without the program name); returns an error text on bad input.
std::optional<std::string> ParseArgs(const std::vector<std::string>& args, Options& options);
// An error text when options are out of the bounds above.
std::optional<std::string> CheckOptions(const Options& options);
// The most frames Run steps: seconds / frameTime, rounded, or kMaxFrames without seconds.
uint64_t FrameCount(const Options& options);
std::string Usage();

// Starts at the loader as a player does and plays `runs` runs: each time the loader counts down
// into the main scene, the menu's thumb opens the garage, picks, selects and plays a dinosaur,
// the autoplay drives the touch rig until the results show, and the results panel's button goes
// back to the loader. Stops after the last run's way back, when the simulated time is up or a
// quit is asked for. Prints each run's results panel and state. Returns the exit code: 0, 1 when
// a store could not be committed at the end, 2 for options out of bounds.
int Run(const Options& options, std::ostream& out);

// Makes the data folder, locks it against a second launch, prints it, opens its stores and
// settings and seeds the random numbers; none (with an error line) when the folder cannot be
// made (`status` 1) or another launch is using it (`status` 2, the store files untouched). Every
// front end starts with it.
std::optional<std::filesystem::path> OpenStores(const Options& options, std::ostream& out,
                                                int& status);
// Commits and closes the stores opened in `dir`, then lets go of the folder: false, with a line
// each, when one was not committed. Prints the goodbye line either way.
bool CloseStores(const std::filesystem::path& dir, std::ostream& out);

// A front end that plays the options in a window (the desktop build passes one).
using WindowMain = int (*)(const Options& options, std::ostream& out, std::ostream& err);

// The whole program: arguments in, exit code out (2 for bad arguments). Without --headless the
// game goes to `window`; a build without one plays headless.
int Main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
         WindowMain window = nullptr);

}  // namespace app
