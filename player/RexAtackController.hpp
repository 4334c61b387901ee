// The attack trigger on a child of the player's dinosaur: what enters, stays in or leaves its
// volume arms the bite (prey, enemies), collects artefacts or shows the cannot-eat panel.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <unordered_set>

#include "platform/core/World.hpp"

namespace game {

class RexController;

class RexAtackController : public platform::Component {
  public:
    platform::Ref<RexController> rexController;    // the body on this object or its nearest parent
    platform::Ref<platform::Transform> BitePoint;  // what a big prey is told to look at
    int32_t DinoLevel = 0;      // subtracted from a too-big dinosaur's level to pick the name shown
    bool isNotAchived = false;  // the eligibility answer during one pickup
    std::string PlayerAchivementKey;
    std::string PlayerAchivementGemKey;            // kept for the scene data; nothing reads it
    int32_t PlayerAchivementArtifactScore = 1000;  // artefacts needed for the achievement
    std::string PlayerAchivementKeyHashed;         // where the artefact count is stored
    int32_t totalArtefactCount = 0;
    std::array<int32_t, 12> PlayerAchivementArtefactArray{5,  5,  8,  10, 11, 12,
                                                          15, 17, 20, 25, 30, 40};
    std::array<std::string, 12> PlayerAchivementKeysArray;  // artefact achievement by dinosaur

    RexAtackController();

    void OnStart() override;
    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerStay(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;

  private:
    // A tagged collider without the pieces its tag needs is a scene fault: one line per object.
    void Skip(const platform::GameObject& o, const std::string& why);
    std::unordered_set<uint64_t> skipped_;
};

}  // namespace game
