// Moves an object to one of its own children, drawn at random (the last child never).
#pragma once

#include <cstdint>

#include "platform/core/World.hpp"

namespace game {

class PositionManager : public platform::Component {
  public:
    static inline platform::Ref<PositionManager> instance;

    int32_t Selected = 0;                       // index of the chosen child
    platform::Ref<platform::Transform> player;  // the object moved

    void OnCreate() override;

    // The chosen spawn point; empty when it is gone.
    platform::Ref<platform::Transform> ReturnSelected() const;
};

}  // namespace game
