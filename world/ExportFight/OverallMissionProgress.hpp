// The mission rotation: switches one mission fight on when play starts and another one a while
// after each fight ends, so one mission is offered at a time.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/World.hpp"

namespace game {

class OverallMissionProgress : public platform::Component {
  public:
    static inline platform::Ref<OverallMissionProgress> Instance;

    std::vector<platform::Ref<platform::GameObject>> activeMissions;
    int32_t maxMissions = 5;

    void OnCreate() override;
    void OnStart() override;  // play started: the first mission

    void InitializeMissions();
    void SpawnMissionDelay(float delay);
    void UpdateMissions(int32_t) {}
    void SaveData() {}
    void LoadData() {}

    static void Messages(platform::MessageTable& t);

  private:
    bool duplicate_ = false;
};

}  // namespace game
