/*
 * Serves effect templates in two ways: callers take a template and create it themselves, or
 * InstantiateParticle creates one at a transform and starts a routine that removes it later.
 */
#include "world/ParticleManager.hpp"

#include <string>

#include "platform/core/Log.hpp"
#include "world/SparePick.hpp"

namespace game {

const platform::Template* ParticleManager::ReturnParticles() const {
    if (Particles.empty()) return nullptr;
    // SparePick needs a count of at least one, hence the empty check first. Four effects give
    // index 0, 1 or 2.
    return Particles[static_cast<size_t>(SparePick(static_cast<int>(Particles.size())))];
}

const platform::Template* ParticleManager::ReturnParticle(int32_t index) const {
    if (index < 0 || index >= static_cast<int32_t>(indexedParticles.size())) {
        platform::Log::Error("Index out of range: " + std::to_string(index));
        return nullptr;
    }
    return indexedParticles[static_cast<size_t>(index)];
}

void ParticleManager::InstantiateParticle(int32_t index, platform::Ref<platform::Transform> at) {
    if (index < 0 || index >= static_cast<int32_t>(indexedParticles.size())) {
        platform::Log::Error("Index out of range: " + std::to_string(index));
        return;
    }
    const platform::Template* t = indexedParticles[static_cast<size_t>(index)];
    // An empty slot or a target that is already gone makes no effect and logs nothing.
    if (!t || !at) return;
    platform::Ref<platform::GameObject> made =
        platform::Instantiate(*t, at->position(), at->rotation());
    StartRoutine(DestroyAfterTime(made, kIndexedEffectLife));
}

platform::Routine ParticleManager::DestroyAfterTime(platform::Ref<platform::GameObject> target,
                                                    float delay) {
    co_await platform::WaitForSeconds{delay};
    // The effect may have been destroyed by something else during the wait, so it is tested again.
    if (target) platform::Destroy(target);
}

}  // namespace game
