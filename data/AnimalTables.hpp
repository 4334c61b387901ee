// The huntable animals' values, one row per species, and each dinosaur's level populations.
#pragma once

#include <array>
#include <cstdint>

#include "data/DinosaurTables.hpp"

namespace game::data {

// A species' body and nature. Distances in metres, speeds in metres per second.
struct Species {
    const char* name;
    int32_t dinoLevel;  // size level: above the played dinosaur's index it cannot be eaten
    int32_t life;
    int32_t scorePoints;
    // The body box: width (x), height (y), length (z), standing `clearance` above the feet so
    // that on the level's slopes it does not rest on the ground.
    float width, height, length, clearance;
    float walkSpeed, runSpeed;
    float sightDistance, fleeDistance;
    bool big;  // handled by the big-prey grab: its head aim looks at the bite point
};

// Prey die in at most two bites of the smallest dinosaur that may eat them (a grabbed prey is
// removed 3 s after the grab): life <= 2 x the bite of dinosaur index dinoLevel.
inline constexpr std::array<Species, 7> kPreySpecies{{
    {"Compsognathus", 0, 15, 100, 0.5f, 0.5f, 1.2f, 0.3f, 1.5f, 4.5f, 18.f, 9.f, false},
    {"Gallimimus", 0, 25, 150, 0.8f, 1.2f, 2.4f, 0.5f, 1.8f, 5.0f, 22.f, 11.f, false},
    {"Dryosaurus", 2, 30, 200, 0.9f, 1.2f, 2.8f, 0.5f, 1.6f, 5.0f, 20.f, 10.f, false},
    {"Parasaurolophus", 4, 40, 250, 1.4f, 2.0f, 4.5f, 0.6f, 1.4f, 5.2f, 24.f, 12.f, false},
    {"Stegosaurus", 6, 40, 350, 1.8f, 2.2f, 5.0f, 0.6f, 1.2f, 4.6f, 16.f, 8.f, false},
    {"Triceratops", 8, 60, 450, 2.2f, 2.4f, 5.5f, 0.8f, 1.2f, 5.0f, 18.f, 9.f, false},
    {"Brachiosaurus", 10, 60, 600, 2.6f, 4.0f, 8.0f, 1.6f, 1.0f, 4.2f, 26.f, 14.f, true},
}};

// Predators' bites: the AI's damage to the meter, drawn in [min, max) each bite, and the attack
// clip's end event, `endAttackDamage` more when the player is still within 4 units.
struct Predator {
    Species body;
    float attackRange;
    float attackInterval;  // seconds between bites
    int32_t damageMin, damageMax;
    float endAttackDamage;
};

inline constexpr std::array<Predator, 6> kEnemySpecies{{
    {{"Velociraptor", 0, 45, 300, 0.7f, 1.0f, 2.2f, 0.4f, 1.8f, 5.0f, 16.f, 0.f, false},
     2.6f,
     2.0f,
     2,
     6,
     4.f},
    {{"Dilophosaurus", 2, 60, 400, 0.9f, 1.4f, 3.0f, 0.5f, 1.6f, 5.0f, 18.f, 0.f, false},
     2.8f,
     2.0f,
     3,
     7,
     5.f},
    {{"Ceratosaurus", 4, 80, 500, 1.2f, 1.8f, 4.0f, 0.6f, 1.6f, 5.2f, 18.f, 0.f, false},
     3.0f,
     2.2f,
     4,
     8,
     6.f},
    {{"Allosaurus", 6, 100, 600, 1.4f, 2.2f, 5.0f, 0.7f, 1.5f, 5.4f, 20.f, 0.f, false},
     3.2f,
     2.2f,
     5,
     9,
     7.f},
    {{"Carnotaurus", 8, 120, 700, 1.5f, 2.4f, 5.5f, 0.8f, 1.6f, 5.8f, 20.f, 0.f, false},
     3.4f,
     2.4f,
     6,
     10,
     8.f},
    {{"Spinosaurus", 10, 150, 800, 1.8f, 3.0f, 7.0f, 1.0f, 1.4f, 5.6f, 22.f, 0.f, false},
     3.6f,
     2.6f,
     7,
     12,
     10.f},
}};

// The gem dinosaur: eaten as prey by every dinosaur, paying a gem.
inline constexpr Species kGemSpecies{"GemDinosaur", 0,    20,   100,  0.7f, 0.9f, 2.0f,
                                     0.4f,          1.6f, 4.8f, 22.f, 12.f, false};

// Artefacts: the coins a pick-up pays and its pop-up's picture.
struct Artefact {
    const char* name;
    int32_t coins;
    const char* sprite;
};
inline constexpr std::array<Artefact, 3> kArtefacts{{
    {"AmberStone", 50, "Artefact_Amber"},
    {"FossilClaw", 100, "Artefact_Claw"},
    {"RaptorSkull", 150, "Artefact_Skull"},
}};

// Each dinosaur's level: prey and enemies kept at these totals, gem dinosaurs placed at start.
inline constexpr PerDinosaur<int32_t> kPreyTotal{18, 18, 19, 19, 20, 20, 21, 21, 22, 22, 23, 24};
inline constexpr PerDinosaur<int32_t> kEnemyTotal{5, 5, 5, 6, 6, 6, 6, 7, 7, 7, 8, 8};
inline constexpr PerDinosaur<int32_t> kGemTotal{2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3};
inline constexpr int32_t kArtefactTotal = 10;

// The prey of a level also hold the next species too big for the played dinosaur, so the
// cannot-eat panel has something to show; enemies are never too big to fight.
inline constexpr int kTooBigPreySpecies = 1;

}  // namespace game::data
