// Switches on the spawner object of the selected dinosaur when the level starts, and makes up the
// spawns a roar refused once it is over.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/World.hpp"
#include "platform/ui/Text.hpp"

namespace game {

class LevelContrller : public platform::Component {
  public:
    static inline platform::Ref<LevelContrller> instance;

    std::vector<platform::Ref<platform::GameObject>> DinosList;  // one spawner per dinosaur index
    platform::Ref<platform::GameObject> Dinospawner;             // the selected dinosaur's
    int32_t Levelnumber = 0;
    platform::Ref<platform::Text> uiLevelText;
    std::vector<std::string> LevelText;

    void OnCreate() override;
    // The spawner object is inactive once its prey are placed, so the roar's end is watched here.
    void OnUpdate() override;

    void OnLevelComplete();
    platform::Ref<platform::GameObject> ReturnDinoList() const { return Dinospawner; }

    static void Messages(platform::MessageTable& t);
};

}  // namespace game
