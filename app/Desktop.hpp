// The desktop main job: the game in a window, played by a person.
#pragma once

#include <ostream>

#include "app/Runner.hpp"

namespace app {

// The game's frame in the window: 60 a second whatever the display's rate.
inline constexpr double kWindowFrameTime = 1.0 / 60.0;
// A stall longer than this is not caught up (the game would spiral behind the clock).
inline constexpr double kWindowMaxCatchUp = 0.25;

// Opens the window at the first scene and runs the game until the player quits (the window's
// close, a quit from the game, SIGINT/SIGTERM or --seconds), then quits through the game's own
// path: the scene's destroy callbacks run and the stores are committed. Without a display or
// when the window cannot open, plays headless instead. Exit codes as Run's.
int RunWindow(const Options& options, std::ostream& out, std::ostream& err);

}  // namespace app
