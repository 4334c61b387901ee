// Moves the spear mark to a random child point and shows it, each time its object is switched on.
#pragma once

#include "platform/core/World.hpp"

namespace game {

class MarkSpawner : public platform::Component {
  public:
    static inline platform::Ref<MarkSpawner> instance;

    platform::Ref<platform::GameObject> Spear;

    void OnCreate() override { instance = *this; }
    void OnEnable() override { SpawnAMark(); }

    void SpawnAMark();

    static void Messages(platform::MessageTable& t);
};

}  // namespace game
