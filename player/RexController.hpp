// The body of the player's dinosaur: hands itself to the controls and the HUD when it starts, and
// answers the animation events of its clips (steps, bites) and the HUD's death and revive calls.
#pragma once

#include <array>
#include <cstdint>
#include <unordered_set>

#include "platform/core/World.hpp"

namespace game {

class AimController;
class BigDinoHandler;

class RexController : public platform::Component {
  public:
    bool ObjectNear = false;                   // a missed attack destroys Ally only while set
    platform::Ref<platform::GameObject> Ally;  // the current target
    bool Death = false;
    int32_t life = 0;
    int32_t BiteForce = 0;                        // damage of one bite
    int32_t RexLevel = 0;                         // bite class 0, 1 or 2
    platform::Ref<platform::Transform> jawPoint;  // where a grabbed prey is held
    bool isGrabed = false;
    bool enemyfight = false;                  // an enemy is in range: the bite does not grab
    std::array<int32_t, 3> rexl{15, 20, 30};  // bite force by RexLevel
    platform::Ref<AimController> aim;
    platform::Ref<BigDinoHandler> big;
    bool isWithAbility = false;  // shows AbilityArea while roaring
    platform::Ref<platform::Transform> AbilityArea;
    bool Grabebig = false;

    void OnStart() override;

    // Animation events.
    void Grabe();
    void EndAttack();
    void MeterPass();
    void Boast();

    void AttackMissed();
    void OnDeath();
    void Revive();
    void ActiveAbilityArea(bool val);
    void AssignMeBig(platform::Ref<BigDinoHandler> bd);
    bool ReturnGrabStatus() const { return isGrabed; }

    static void Messages(platform::MessageTable& t);

  private:
    // A bite target without the pieces the bite reaches: one line per object, then ignored.
    bool Missing(const platform::GameObject& target, const char* needs);

    std::unordered_set<uint64_t> reported_;
    bool warnedNoDistance_ = false;  // a step event fires many times a second
    bool warnedNoClimber_ = false;   // the jump clip sends Boast at every take-off
};

}  // namespace game
