// The garage model's roar hooks: the roar clip's events show and hide the ability areas.
#pragma once

#include "platform/core/World.hpp"

namespace game {

class MenuRoarHandler : public platform::Component {
  public:
    platform::Ref<platform::GameObject> sound;

    void OnStart() override;

    // Roar clip event: the model's own effect and the shown dinosaur's stage area on.
    void TrexRoarplay();
    void TrexRoarStop();

    static void Messages(platform::MessageTable& t);
};

}  // namespace game
