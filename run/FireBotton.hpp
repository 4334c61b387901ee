// The fire flag: set by the fire button, cleared at death, time-out and a mission's completion.
#pragma once

#include "platform/core/World.hpp"

namespace game {

class FireBotton : public platform::Component {
  public:
    static inline platform::Ref<FireBotton> instance;

    bool fire = false;

    void OnStart() override;

    void FireStart() { fire = true; }
    void FireStop() { fire = false; }

    static void Messages(platform::MessageTable& t) {
        t.Add("FireStart", &FireBotton::FireStart);
        t.Add("FireStop", &FireBotton::FireStop);
    }
};

}  // namespace game
