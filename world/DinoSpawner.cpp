/*
 * Keeps the prey and enemy populations filled. OnCreate places the starting numbers, and each
 * reported death lowers a count and places a replacement. Objects placed here are remembered, so a
 * death reported with its object counts only if this spawner made it, and only once. While the
 * player roars nothing is placed; refusals are counted per kind, and MakeUpRefusedSpawns works
 * them off after the roar. Gem dinosaurs are placed once and are neither counted nor replaced.
 */
#include "world/DinoSpawner.hpp"

#include <algorithm>
#include <string>
#include <utility>

#include "platform/core/Log.hpp"
#include "player/RadarHelper.hpp"
#include "player/TrexButtonController.hpp"
#include "world/SparePick.hpp"

namespace game {

void DinoSpawner::Messages(platform::MessageTable& t) {
    t.Add("SpawnADino", &DinoSpawner::SpawnADino);
    t.Add("SpawnAEnemy", &DinoSpawner::SpawnAEnemy);
    t.Add("SpawnGemDino", &DinoSpawner::SpawnGemDino);
    // DinoSub and EnemyDinoSub are overloaded, so a lambda picks the version without an object for
    // calls by name.
    t.AddCustom<DinoSpawner>("DinoSub", 0,
                             [](DinoSpawner& s, const platform::MessageArg&) { s.DinoSub(); });
    t.AddCustom<DinoSpawner>("EnemyDinoSub", 0,
                             [](DinoSpawner& s, const platform::MessageArg&) { s.EnemyDinoSub(); });
    t.Add("DinoAdd", &DinoSpawner::DinoAdd);
    t.Add("EnemyDinoAdd", &DinoSpawner::EnemyDinoAdd);
}

void DinoSpawner::OnCreate() {
    instance = *this;
    AllayDinos = 0;
    EnemyDinos = 0;
    // Reaching the prey total switches this object off inside SpawnADino; the enemy and gem loops
    // still run, being plain calls within the same method.
    for (int32_t i = 0; i < TotalAllayDinos; ++i) SpawnADino();
    for (int32_t i = 0; i < TotalEnemyDinos; ++i) SpawnAEnemy();
    for (int32_t i = 0; i < TotalGemsDinos; ++i) SpawnGemDino();
}

bool DinoSpawner::Roaring() const {
    const TrexButtonController* controls = TrexButtonController::instance.Get();
    return controls && controls->abilityStatus;
}

platform::Transform* DinoSpawner::PickPoint() const {
    platform::Transform* points = Dinospoint.Get();
    if (!points || points->childCount() == 0) return nullptr;
    return &points->GetChild(SparePick(points->childCount()));
}

platform::Ref<platform::GameObject> DinoSpawner::Place(const platform::Template* t,
                                                       const char* what) {
    platform::Transform* point = PickPoint();
    // Callers rely on the empty handle returned here to leave their counts unchanged after a
    // failed placement.
    if (!t || !point) {
        gameObject().world().LogRepeated(
            gameObject().id(), "DinoSpawner.Place", platform::LogLevel::Error,
            "DinoSpawner on " + gameObject().name() + ": no " + (t ? "spawn point" : what) +
                " to place; nothing is placed.");
        return {};
    }
    return platform::Instantiate(*t, point->position(), point->rotation(), DinoParent.Get());
}

void DinoSpawner::HideRadarAgain() const {
    RadarHelper* radar = RadarHelper::instance.Get();
    if (radar && !radar->isEnable) radar->DisableAllChildObjects();
}

void DinoSpawner::Prune(std::vector<platform::Ref<platform::GameObject>>& placed) {
    std::erase_if(placed, [](const platform::Ref<platform::GameObject>& r) { return !r; });
}

void DinoSpawner::Forget(std::vector<platform::Ref<platform::GameObject>>& placed,
                         const platform::GameObject* o) {
    std::erase_if(placed,
                  [o](const platform::Ref<platform::GameObject>& r) { return !r || r.Get() == o; });
}

void DinoSpawner::SpawnADino() {
    // A refused spawn leaves the population count alone and is only noted, so the gap stays
    // visible to MakeUpRefusedSpawns.
    if (Roaring()) {
        CallSpawnAgain = true;
        Spawncalled = false;
        ++refusedPrey_;
        return;
    }
    if (AllayDinos > TotalAllayDinos) return;
    const platform::Template* t =
        DinosSpawner.empty() ? nullptr
                             : DinosSpawner[SparePick(static_cast<int>(DinosSpawner.size()))];
    platform::Ref<platform::GameObject> placed = Place(t, "prey template");
    if (!placed) return;
    ++AllayDinos;
    // Handles of removed objects are dropped before each addition, so the list does not grow with
    // every replacement.
    Prune(placedPrey_);
    placedPrey_.push_back(placed);
    HideRadarAgain();
    if (AllayDinos >= TotalAllayDinos) gameObject().SetActive(false);
}

void DinoSpawner::SpawnAEnemy() {
    if (Roaring()) {
        CallSpawnAgain = true;
        Spawncalled = false;
        ++refusedEnemies_;
        return;
    }
    if (EnemyDinos > TotalEnemyDinos) return;
    const platform::Template* t =
        EnemiesSpawner.empty() ? nullptr
                               : EnemiesSpawner[SparePick(static_cast<int>(EnemiesSpawner.size()))];
    platform::Ref<platform::GameObject> placed = Place(t, "enemy template");
    if (!placed) return;
    ++EnemyDinos;
    Prune(placedEnemies_);
    placedEnemies_.push_back(placed);
    HideRadarAgain();
}

void DinoSpawner::SpawnGemDino() {
    Place(GemDino, "gem dinosaur template");
}

void DinoSpawner::DinoSub() {
    // With a total of 10 and 10 placed, the count drops to 9 and the spawn restores it; during a
    // roar it stays at 9 with one refusal noted.
    if (AllayDinos > 0) --AllayDinos;
    if (AllayDinos < TotalAllayDinos) SpawnADino();
}

void DinoSpawner::EnemyDinoSub() {
    if (EnemyDinos > 0) --EnemyDinos;
    if (EnemyDinos < TotalEnemyDinos) SpawnAEnemy();
}

namespace {

// The placed root itself or one of its parts (the handler may sit below the template's root).
const platform::Ref<platform::GameObject>* Holding(
    const std::vector<platform::Ref<platform::GameObject>>& placed, const platform::GameObject& o) {
    for (const auto& r : placed)
        if (const platform::GameObject* root = r.Get();
            root && o.transform().IsChildOf(root->transform()))
            return &r;
    // The pointer returned above points into the list itself and is valid only until that list
    // changes.
    return nullptr;
}

}  // namespace

bool DinoSpawner::PlacedPrey(const platform::GameObject& o) const {
    return Holding(placedPrey_, o) != nullptr;
}

bool DinoSpawner::PlacedEnemy(const platform::GameObject& o) const {
    return Holding(placedEnemies_, o) != nullptr;
}

void DinoSpawner::DinoSub(const platform::GameObject& dead) {
    const auto* held = Holding(placedPrey_, dead);
    // An object from elsewhere, or one already reported, is not in the list, so the population is
    // not lowered for it.
    if (!held) return;
    // The object's address is read before the erase, after which held must not be used. Forgetting
    // comes before the replacement, so the list never holds both on account of this death.
    Forget(placedPrey_, held->Get());
    DinoSub();
}

void DinoSpawner::EnemyDinoSub(const platform::GameObject& dead) {
    const auto* held = Holding(placedEnemies_, dead);
    if (!held) return;
    Forget(placedEnemies_, held->Get());
    EnemyDinoSub();
}

void DinoSpawner::MakeUpRefusedSpawns() {
    if (!CallSpawnAgain || Roaring()) return;
    // The flag and both tallies are cleared before spawning, because a spawn refused again would
    // set them anew.
    CallSpawnAgain = false;
    Spawncalled = true;
    int32_t prey = std::exchange(refusedPrey_, 0);
    int32_t enemies = std::exchange(refusedEnemies_, 0);
    // With a total of 10, 8 alive and 3 refused, two are placed and the third is dropped. Counting
    // prey down also ends the loop when placements fail and the population does not rise.
    for (; prey > 0 && AllayDinos < TotalAllayDinos; --prey) SpawnADino();
    for (; enemies > 0 && EnemyDinos < TotalEnemyDinos; --enemies) SpawnAEnemy();
}

}  // namespace game
