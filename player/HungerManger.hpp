// The dinosaur's hunger-and-health meter: drains with time, shows the starving warning, and hands
// the run to the HUD's death road when it runs out.
#pragma once

#include "platform/core/World.hpp"
#include "platform/ui/Slider.hpp"

namespace game {

class HungerManger : public platform::Component {
  public:
    static inline platform::Ref<HungerManger> instance;

    float max = 0.f;      // the value the meter was last started at
    float Current = 0.f;  // may stand up to max + 10
    bool isstart = false;
    bool isstarwing = false;  // asks, within one frame, for the starving warning
    bool isstarvingenabled = false;
    bool istuturial = false;     // frozen by the tutorial
    float starwingAmount = 0.f;  // the starving threshold
    float hungers = 0.f;         // start value of a run
    platform::Ref<platform::Slider> HungerBar;
    bool isRewardClaimed = false;   // no more starving warnings this run
    bool isHungerRequired = false;  // drains one unit per second

    void OnStart() override;
    void OnUpdate() override;

    void StartHunger(float val);
    void HealthPlus(float health);
    void StarwingReward();
    void PlayedValMinus(float damageTaken) { Current -= damageTaken; }
    void TutorialAssigner(bool val) { istuturial = val; }
    platform::Ref<platform::Slider> PayerBar() const { return HungerBar; }
    float ReturnPlayerHealth() const { return Current; }

    static void Messages(platform::MessageTable& t);

  private:
    void DeathRoad();
};

}  // namespace game
