// The game's scenes by build index, and a short account of the running state for the runner.
#pragma once

#include <ostream>

namespace platform {
class World;
}  // namespace platform

namespace game::data {

// The loader, the main scene (menu and game content side by side) and the next loop's scene.
constexpr int kLoaderScene = 0;
constexpr int kMainScene = 1;
constexpr int kNextScene = 2;

void RegisterScenes(platform::World& world);
void BuildMainScene(platform::World& world);

// What a user can check after a run: balances, selection, settings.
void DescribeState(std::ostream& out);

// The dinosaur index stored under Key_PlayerSelected (absent: 0); one outside 0..11 is refused
// with a log line and reads as 0.
int StoredSelection();

// Enters play at once with the dinosaur PlayerManager holds, as the garage's play button does
// after it handed its dinosaur over (tests and benchmarks skip the garage with it); false when
// the scene has no menu to leave.
bool PressPlay(platform::World& world);
// Whether the run is over and the menu shows its results panel.
bool ResultsShown();
// The results panel's texts, one "results: " line each.
void DescribeResults(std::ostream& out);
// What reached the games service: sign-in, reports made and accepted, each achievement it
// holds as unlocked (by its name in the settings) and the best score on the leaderboard.
void DescribeGamesService(std::ostream& out);

}  // namespace game::data
