// One size vector per dinosaur index; the spawned dinosaur's scale comes from its length.
#pragma once

#include <glm/vec3.hpp>
#include <vector>

#include "platform/core/Component.hpp"

namespace game {

class PlayerSizeManager : public platform::Component {
  public:
    static inline platform::Ref<PlayerSizeManager> instance;

    std::vector<glm::vec3> playerSizes;

    // A second one removes its own object; the first keeps its sizes.
    void OnCreate() override;
};

}  // namespace game
