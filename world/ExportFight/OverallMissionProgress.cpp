#include "world/ExportFight/OverallMissionProgress.hpp"

#include <vector>

#include "platform/core/Log.hpp"
#include "platform/core/Random.hpp"
#include "world/ExportFight/FightManager.hpp"

namespace game {

void OverallMissionProgress::Messages(platform::MessageTable& t) {
    t.Add("InitializeMissions", &OverallMissionProgress::InitializeMissions);
    t.Add("SpawnMissionDelay", &OverallMissionProgress::SpawnMissionDelay);
    t.Add("SaveData", &OverallMissionProgress::SaveData);
    t.Add("LoadData", &OverallMissionProgress::LoadData);
}

void OverallMissionProgress::OnCreate() {
    if (OverallMissionProgress* first = Instance.Get(); first && first != this) {
        duplicate_ = true;
        platform::Destroy(gameObject());
        return;
    }
    Instance = *this;
}

void OverallMissionProgress::OnStart() {
    if (duplicate_) return;
    InitializeMissions();
}

void OverallMissionProgress::InitializeMissions() {
    // The last listed mission is a spare, as in the scene's other pick lists (with one listed,
    // that one is drawn); the draw is among the others still there.
    const size_t drawable =
        activeMissions.size() > 1 ? activeMissions.size() - 1 : activeMissions.size();
    std::vector<platform::GameObject*> live;
    live.reserve(drawable);
    for (size_t i = 0; i < drawable; ++i)
        if (platform::GameObject* o = activeMissions[i].Get(); o && !o->destroyPending()) {
            // An ended fight waits for its removal; a long frame can bring the draw first.
            const FightManager* fight = o->GetComponent<FightManager>();
            if (!fight || !fight->ended()) live.push_back(o);
        }
    if (live.empty()) {
        platform::Log::Warning("OverallMissionProgress: no mission left to switch on.");
        return;
    }
    live[static_cast<size_t>(platform::Random::Range(0, static_cast<int>(live.size())))]->SetActive(
        true);
}

void OverallMissionProgress::SpawnMissionDelay(float delay) {
    Invoke("InitializeMissions", delay);
}

}  // namespace game
