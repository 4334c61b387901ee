/*
 * Finds the object's clip player, caches its clip names in clip order and starts the idle loop.
 * Later requests name a clip by its index in that cache.
 */
#include "world/ExportFight/AnimationController.hpp"

#include <string>

#include "platform/core/Log.hpp"

namespace game {

void AnimationController::Messages(platform::MessageTable& t) {
    t.Add("PlayAnimationByIndex", &AnimationController::PlayAnimationByIndex);
}

void AnimationController::OnCreate() {
    animationComponent = GetComponent<platform::Animation>();
    // The object's own clip player wins; its children are searched only when it has none.
    if (!animationComponent)
        animationComponent = gameObject().GetComponentInChildren<platform::Animation>(true);
    platform::Animation* clips = animationComponent.Get();
    if (!clips) {
        platform::Log::Warning("AnimationController on " + gameObject().name() +
                               ": no clip player; the idle loop is not played.");
        return;
    }
    animationNames.clear();
    for (int i = 0; i < clips->clipCount(); ++i) {
        animationNames.emplace_back(clips->clipName(i));
        clips->SetLoop(i, true);
    }
    PlayAnimationByIndex(idleIndex);
}

void AnimationController::PlayAnimationByIndex(int32_t index) {
    // The cache is empty until OnCreate has found a clip player, so until then every index is
    // refused.
    if (index < 0 || index >= static_cast<int32_t>(animationNames.size())) {
        platform::Log::Error("Invalid animation index!");
        return;
    }
    const std::string& name = animationNames[static_cast<size_t>(index)];
    // A clip that is already playing is not restarted, though the log line below is still written.
    if (platform::Animation* clips = animationComponent.Get(); clips && !clips->IsPlaying(name))
        clips->Play(name);
    platform::Log::Info("Playing animation at index " + std::to_string(index) + ": " + name);
}

}  // namespace game
