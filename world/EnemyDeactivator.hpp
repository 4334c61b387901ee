// Switches a huntable dinosaur's animal AI and navigation agent: off when grabbed (then removed),
// off or on for a mission fight.
#pragma once

#include "platform/core/World.hpp"

namespace platform {
class AnimalAI;
class NavMeshAgent;
}  // namespace platform

namespace game {

class EnemyDeactivator : public platform::Component {
  public:
    bool isBigDino = false;  // handled by the big-dinosaur grab, never removed here
    platform::Ref<platform::Transform> RefrenceMouth;
    bool isMissionDino = false;  // placed by a mission fight

    static constexpr float kGrabRemoveDelay = 3.f;

    void OnCreate() override;

    // Steering off and, unless a big dinosaur, taken away 3 s later (the grab).
    void Deactivate();
    // The grab's removal: a prey that outlived its bite leaves as its kind's death would count.
    void RemoveGrabbed();
    // false freezes a waiting fight enemy in its idle loop, true wakes it.
    void DeactivateForMission(bool val);
    void Reactivate();
    bool ReturnBigdinoStatus() const { return isBigDino; }
    bool ReturnMissioninoStatus() const { return isMissionDino; }

    static void Messages(platform::MessageTable& t);

  private:
    void SetSteering(bool on);
    void FindParts();

    platform::Ref<platform::AnimalAI> ai_;
    platform::Ref<platform::NavMeshAgent> agent_;
    bool looked_ = false;
};

}  // namespace game
