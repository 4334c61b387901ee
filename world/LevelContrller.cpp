/*
 * Chooses a spawner object at creation by the PlayerManager's level number and switches it on.
 * From then on each update polls the shared DinoSpawner and has it make up refused spawns while
 * its flag is set.
 */
#include "world/LevelContrller.hpp"

#include <string>

#include "platform/core/Log.hpp"
#include "state/PlayerManager.hpp"
#include "world/DinoSpawner.hpp"

namespace game {

void LevelContrller::Messages(platform::MessageTable& t) {
    t.Add("OnLevelComplete", &LevelContrller::OnLevelComplete);
}

void LevelContrller::OnCreate() {
    instance = *this;
    // PlayerManager must have set its instance before this runs, otherwise index 0 is used.
    const PlayerManager* players = PlayerManager::instance.Get();
    if (!players)
        platform::Log::Error(
            "LevelContrller: the scene has no PlayerManager; dinosaur 0's spawner is used.");
    const int32_t i = players ? players->playerLevel : 0;
    // An index outside the list or an empty entry leaves Dinospawner as it was; OnLevelComplete
    // does nothing with an unset one.
    if (i >= 0 && i < static_cast<int32_t>(DinosList.size()) && DinosList[static_cast<size_t>(i)])
        Dinospawner = DinosList[static_cast<size_t>(i)];
    else
        platform::Log::Error("LevelContrller: no spawner object for dinosaur " + std::to_string(i) +
                             "; the level stays empty.");
    OnLevelComplete();
}

void LevelContrller::OnLevelComplete() {
    Levelnumber = 0;
    if (platform::GameObject* spawner = Dinospawner.Get()) spawner->SetActive(true);
}

void LevelContrller::OnUpdate() {
    DinoSpawner* spawner = DinoSpawner::instance.Get();
    if (spawner && spawner->CallSpawnAgain) spawner->MakeUpRefusedSpawns();
}

}  // namespace game
