// Life of a huntable dinosaur (prey, enemy, gem dinosaur, mission monster): takes hits and, when
// the life runs out, pays the death rewards of its hunt kind once.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Routine.hpp"
#include "platform/core/World.hpp"
#include "platform/math/Color.hpp"

namespace platform {
class AnimalAI;
class BoxCollider;
class CapsuleCollider;
class Collider;
struct Collision;
class SkinnedMeshRenderer;
}  // namespace platform

namespace game {

class EnemyDemageHandler : public platform::Component {
  public:
    // Gem-kill achievements by selected dinosaur index; indices 4..11 have none.
    static constexpr int kGemAchievementCount = 4;
    static constexpr int32_t kGemKillsNeeded[kGemAchievementCount] = {1, 2, 4, 10};
    // The identifier of the gem achievement of a dinosaur index; empty outside 0..3.
    static std::string GemAchievementId(int32_t dinosaurIndex);

    int32_t Life = 0;
    int32_t lifetotal = 0;                      // the fight bar's maximum
    int32_t PlayerAchivementGemScore = 0;       // 0 when no gem achievement applies
    platform::Ref<platform::GameObject> Blast;  // where hit effects appear
    platform::Ref<platform::AnimalAI> selfAI;
    bool isMission = false;
    bool isenemy = false;
    bool isgemdino = false;
    int32_t ScorePoints = 0;
    int32_t DinoLevel = 0;    // size level, compared with the selected dinosaur index
    bool deathbyror = false;  // an ability volume started the kill
    platform::Ref<platform::GameObject> effect;
    std::string PlayerAchivementGemKey;
    std::string PlayerAchivementGemKeyHashed;  // the gem counter's key

    void OnCreate() override;
    void OnTriggerEnter(platform::Collider& other) override;
    void OnCollisionEnter(const platform::Collision& collision) override;

    void TakeDamage(int32_t amount);
    void Show_AddIn(float ti);
    void showadd();
    void InitEffect(int32_t particlenumber);
    void ChangeBabeColor(platform::Color color);
    platform::Routine DelayActive();
    void NotMission() { isMission = false; }
    void Baractive() {}
    void BarDeactive() {}

    // True once the death road has run for this dinosaur.
    bool dead() const { return deathRoadRan_; }
    // Leaves the level without a reward (at the world's edge, or taken away after a grab it
    // survived): its spawner counts it gone as a death of its kind would, so the population is
    // kept, and a later hit pays nothing. The caller removes the object. False when it was dead.
    bool LeaveWithoutReward();

    static void Messages(platform::MessageTable& t);

  private:
    void DeathRoad();
    void PayGem();

    bool deathRoadRan_ = false;
    platform::Ref<platform::BoxCollider> box_;
    platform::Ref<platform::CapsuleCollider> capsule_;
    platform::Ref<platform::SkinnedMeshRenderer> skin_;
};

}  // namespace game
