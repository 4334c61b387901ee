// A button-driven switch: one object on, the helper's list the other way.
#pragma once

#include "platform/core/World.hpp"

namespace game {

class UnwantedHelper;

class CharacterChangeManager : public platform::Component {
  public:
    platform::Ref<platform::GameObject> controlledObject;
    platform::Ref<UnwantedHelper> unwantedHelper;

    void OnStart() override;

    void SetControlledObjectState(bool enable);

    static void Messages(platform::MessageTable& t);
};

}  // namespace game
