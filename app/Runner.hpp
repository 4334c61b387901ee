// The game runner: command-line options and the headless main loop.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace app {

struct Options {
    bool headless = false;
    bool help = false;
    float seconds = 5.f;
    float frameTime = 1.f / 60.f;
    std::optional<std::filesystem::path> dataDir;
    uint64_t seed = 20261227;
};

// Fills options from the arguments (without the program name); returns an error text on bad input.
std::optional<std::string> ParseArgs(const std::vector<std::string>& args, Options& options);
std::string Usage();

// Runs the game until the simulated time is up or a quit is asked for; returns the exit code:
// 0, or 1 when a store could not be committed at the end.
int Run(const Options& options, std::ostream& out);

}  // namespace app
