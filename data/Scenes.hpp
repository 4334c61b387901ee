// The game's scenes by build index, and a short account of the running state for the runner.
#pragma once

#include <ostream>

namespace platform {
class World;
}  // namespace platform

namespace game::data {

constexpr int kMainScene = 1;

void RegisterScenes(platform::World& world);
void BuildMainScene(platform::World& world);

// What a user can check after a run: balances, selection, settings.
void DescribeState(std::ostream& out);

}  // namespace game::data
