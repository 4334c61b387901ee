// Puts a skin texture on the first skinned mesh of a dinosaur model: a fixed one or a random one.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/World.hpp"
#include "platform/render/SkinnedMeshRenderer.hpp"
#include "platform/render/Texture.hpp"

namespace game {

class RexSkinController : public platform::Component {
  public:
    std::vector<platform::Ref<platform::SkinnedMeshRenderer>> rend;  // found at start
    std::vector<platform::TextureRef> skin;
    int32_t RexLevel = 0;
    bool isRand = false;

    void OnStart() override;

    void RexKinsApply();

    static void Messages(platform::MessageTable& t) {
        t.Add("RexKinsApply", &RexSkinController::RexKinsApply);
    }
};

}  // namespace game
