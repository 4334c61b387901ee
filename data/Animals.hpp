// The huntable animals' templates (prey, enemies, the gem dinosaur), the artefacts, and the lists
// each dinosaur's level spawner draws from.
#pragma once

#include <memory>
#include <vector>

#include "platform/anim/AnimatorController.hpp"
#include "platform/core/World.hpp"

namespace game::data {

// The artefacts' layer, which the navigation mesh leaves out.
inline constexpr int kArtefactLayer = 8;

// Stable for the program's life: spawners hold templates by address.
const platform::Template& PreyTemplate(int species);   // kPreySpecies; none outside it
const platform::Template& EnemyTemplate(int species);  // kEnemySpecies
const platform::Template& GemDinosaurTemplate();
const platform::Template& ArtefactTemplate(int kind);  // kArtefacts

// The lists of dinosaur `index`'s level. Picks never draw a list's last entry, so each ends in a
// spare (the list's first template again).
std::vector<const platform::Template*> PreyList(int index);
std::vector<const platform::Template*> EnemyList(int index);
std::vector<const platform::Template*> ArtefactList();

// States "Idle", "Walk", "Attack", "Death"; float "speed"; triggers "Attack", "Death". A
// predator's attack clip ends with the "EndAttack" event.
std::shared_ptr<const platform::AnimatorController> AnimalAnimatorGraph(bool predator);

}  // namespace game::data
