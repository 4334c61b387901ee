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
};

// Fills options from the arguments (without the program name); returns an error text on bad input.
std::optional<std::string> ParseArgs(const std::vector<std::string>& args, Options& options);
// An error text when options are out of the bounds above.
std::optional<std::string> CheckOptions(const Options& options);
// The most frames Run steps: seconds / frameTime, rounded, or kMaxFrames without seconds.
uint64_t FrameCount(const Options& options);
std::string Usage();

// Plays one run of the main scene: the dinosaur is chosen, the play button pressed, and the
// autoplay drives the touch rig until the results show, the simulated time is up or a quit is
// asked for. Prints the results panel's texts. Returns the exit code: 0, 1 when a store could not
// be committed at the end, 2 for options out of bounds.
int Run(const Options& options, std::ostream& out);

// A front end that plays the options in a window (the desktop build passes one).
using WindowMain = int (*)(const Options& options, std::ostream& out, std::ostream& err);

// The whole program: arguments in, exit code out (2 for bad arguments). Without --headless the
// game goes to `window`; a build without one plays headless.
int Main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
         WindowMain window = nullptr);

}  // namespace app
