// The main scene's level: the ground with its hills, the city, the world's edge, the spawn
// points, the twelve dinosaurs' spawners, the artefacts and the effect lists.
#pragma once

#include "platform/core/World.hpp"

namespace game::data {

// Metres from the level's centre to its fence.
inline constexpr float kLevelHalfSize = 120.f;

// The ground's height at a point: flat stretches (the centre, the city) and rolling hills.
float GroundHeight(float x, float z);

// Builds the level under `game` (the game content): everything that lives in the level and is
// switched on with it. The navigation mesh is built once the content is on (BuildNavigation).
void BuildLevel(platform::GameObject& game);

// The layers the navigation mesh is built from: every one but the artefacts'.
int NavigationLayers();

// Builds the level's navigation mesh from its static colliders; call once the level is on.
// Returns false (logged) when nothing walkable is there.
bool BuildNavigation(platform::World& world);

}  // namespace game::data
