// Fills the level with prey, enemies and gem dinosaurs at random spawn points, and keeps the prey
// and enemy populations at their totals by replacing each reported death.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/World.hpp"

namespace game {

class DinoSpawner : public platform::Component {
  public:
    static inline platform::Ref<DinoSpawner> instance;

    int32_t TotalAllayDinos = 0;
    int32_t TotalEnemyDinos = 0;
    int32_t TotalGemsDinos = 0;
    std::vector<const platform::Template*> DinosSpawner;    // prey templates
    std::vector<const platform::Template*> EnemiesSpawner;  // enemy templates
    const platform::Template* GemDino = nullptr;
    int32_t AllayDinos = 0;                         // placed minus reported deaths
    int32_t EnemyDinos = 0;                         // placed minus reported deaths
    platform::Ref<platform::Transform> Dinospoint;  // its children are the spawn points
    platform::Ref<platform::Transform> DinoParent;
    bool CallSpawnAgain = false;  // a roar refused a spawn; made up when it ends
    bool Spawncalled = false;
    int32_t Dinos = 0;
    platform::Ref<platform::GameObject> RadarCanvas;

    void OnCreate() override;

    void SpawnADino();
    void SpawnAEnemy();
    void SpawnGemDino();
    void DinoSub();
    void EnemyDinoSub();
    void DinoAdd() { ++AllayDinos; }
    void EnemyDinoAdd() { ++EnemyDinos; }

    // A death reported by the dinosaur itself: counted only when this spawner placed it (once).
    void DinoSub(const platform::GameObject& dead);
    void EnemyDinoSub(const platform::GameObject& dead);
    // Whether this spawner placed the object as prey (enemy) and has not had its death yet.
    bool PlacedPrey(const platform::GameObject& o) const;
    bool PlacedEnemy(const platform::GameObject& o) const;

    // Places what a roar refused, up to the totals; LevelContrller calls it once the roar is over.
    void MakeUpRefusedSpawns();
    int32_t refusedPrey() const { return refusedPrey_; }
    int32_t refusedEnemies() const { return refusedEnemies_; }

    static void Messages(platform::MessageTable& t);

  private:
    bool Roaring() const;
    // A random pick in [0, count - 1): the last entry is a spare the level never draws.
    platform::Transform* PickPoint() const;
    platform::Ref<platform::GameObject> Place(const platform::Template* t, const char* what);
    static void Forget(std::vector<platform::Ref<platform::GameObject>>& placed,
                       const platform::GameObject* o);
    static void Prune(std::vector<platform::Ref<platform::GameObject>>& placed);
    void HideRadarAgain() const;

    std::vector<platform::Ref<platform::GameObject>> placedPrey_;
    std::vector<platform::Ref<platform::GameObject>> placedEnemies_;
    int32_t refusedPrey_ = 0;
    int32_t refusedEnemies_ = 0;
};

}  // namespace game
