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

// Presses the menu's play button of the main scene (taken at the next frame's UI step); false
// when the scene shows none.
bool PressPlay(platform::World& world);
// Whether the run is over and the menu shows its results panel.
bool ResultsShown();
// The results panel's texts, one "results: " line each.
void DescribeResults(std::ostream& out);
// What reached the games service: sign-in, reports made and accepted, each achievement it
// holds as unlocked (by its name in the settings) and the best score on the leaderboard.
void DescribeGamesService(std::ostream& out);

}  // namespace game::data
