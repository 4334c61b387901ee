// The super-power cooldown: when it runs out the ability buttons of the played dinosaur show; the
// end of a roar hides them and starts the countdown again.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/World.hpp"

namespace game {

class SuperPowerManager : public platform::Component {
  public:
    static inline platform::Ref<SuperPowerManager> instance;  // set at start

    float max = 0.f;             // the cooldown, seconds
    float Current = 0.f;         // seconds left; the scene sets the first countdown
    float superpowertime = 0.f;  // nothing reads it
    std::vector<platform::Ref<platform::GameObject>> superPowerButtons;
    std::vector<int32_t> ActiveForPlayer;  // the dinosaur index of each button, same order
    bool isstart = false;                  // counting down
    int32_t cuurentSuperPower = 0;         // nothing reads it

    void OnStart() override;
    void OnUpdate() override;

    void ActiveCurrentAbility();
    void DeactiveCurrentAbility();
    void HanldleElectroRex(bool val);

    static void Messages(platform::MessageTable& t);

  private:
    // The button of entry i, or none with a line when the button list is shorter.
    platform::GameObject* Button(size_t i) const;
};

}  // namespace game
