// Tints the dinosaur's mesh towards red while it starves.
#pragma once

#include "platform/core/World.hpp"
#include "platform/math/Color.hpp"
#include "platform/render/SkinnedMeshRenderer.hpp"

namespace game {

class StarvingEffect : public platform::Component {
  public:
    static inline platform::Ref<StarvingEffect> instance;

    platform::Ref<platform::SkinnedMeshRenderer> skinnedMeshRenderer;  // set by the dinosaur
    platform::Color originalColor = platform::Color::white;
    platform::Color targetColor{1.f, 0.f, 0.f, 1.f};
    float transitionDuration = 1.f;  // seconds from the normal colour to red
    bool isStarwing = false;
    float t = 0.f;  // seconds into the tint

    void OnStart() override;
    void OnUpdate() override;

    void StartStarvingEffect() { isStarwing = true; }
    void StopStarvingEffect();
    void AssignSkinmesh(platform::Ref<platform::SkinnedMeshRenderer> mesh) {
        skinnedMeshRenderer = mesh;
    }

    static void Messages(platform::MessageTable& t);
};

}  // namespace game
