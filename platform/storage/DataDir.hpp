// Where the game keeps its files for the current user.
#pragma once

#include <filesystem>

namespace platform {

// $XDG_DATA_HOME/dinogame, else $HOME/.local/share/dinogame; created if missing.
std::filesystem::path DefaultDataDir();

}  // namespace platform
