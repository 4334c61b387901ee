/*
 * Collects the model's skinned meshes at start and gives the first one a texture from skin, picked
 * at random or by RexLevel. RexKinsApply can also be called by name through Messages to choose
 * again; when a skin or mesh is missing it logs the reason and leaves the texture alone.
 */
#include "player/RexSkinController.hpp"

#include <string>

#include "platform/core/GameObject.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Random.hpp"

namespace game {

void RexSkinController::OnStart() {
    rend.clear();
    for (platform::SkinnedMeshRenderer* r :
         gameObject().GetComponentsInChildren<platform::SkinnedMeshRenderer>())
        rend.emplace_back(*r);
    RexKinsApply();
}

void RexSkinController::RexKinsApply() {
    const std::string who = "RexSkinController on " + gameObject().name();
    if (skin.empty()) {
        platform::Log::Error(who + ": no skins; the skin is unchanged.");
        return;
    }
    // The last skin is never drawn at random.
    const int32_t r =
        isRand ? platform::Random::Range(0, static_cast<int>(skin.size()) - 1) : RexLevel;
    // Matters most for the fixed index: with four skins, RexLevel 3 is the highest accepted, while
    // the random draw gives 0 to 2.
    if (r < 0 || static_cast<size_t>(r) >= skin.size()) {
        platform::Log::Error(who + ": skin " + std::to_string(r) + " is past its " +
                             std::to_string(skin.size()) + " skins; the skin is unchanged.");
        return;
    }
    platform::SkinnedMeshRenderer* first = rend.empty() ? nullptr : rend.front().Get();
    if (!first) {
        platform::Log::Error(who + ": no skinned mesh; the skin is unchanged.");
        return;
    }
    first->material.mainTexture = skin[r];
}

}  // namespace game
