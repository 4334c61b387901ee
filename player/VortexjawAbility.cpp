#include "player/VortexjawAbility.hpp"

#include "platform/core/Log.hpp"
#include "world/EnemyParticleManager.hpp"

namespace game {

void VortexjawAbility::Messages(platform::MessageTable& t) {
    t.Add("FireRock", &VortexjawAbility::FireRock);
}

void VortexjawAbility::OnStart() {
    instance = *this;
}

void VortexjawAbility::FireRock() {
    EnemyParticleManager* effects = EnemyParticleManager::Instance.Get();
    if (!effects) {
        platform::Log::Warning("VortexjawAbility: no EnemyParticleManager; no rock effect.");
        return;
    }
    const platform::Template* made = effects->GetParticle(particlenumber);
    effects->GetParticle(particlenumber);  // asked again for its rotation: a hand-out too
    if (!made) return;
    const platform::Transform* at = Point.Get();
    if (!at) {
        platform::Log::Warning("VortexjawAbility: no Point; the rock effect stays unmade.");
        return;
    }
    // Built at its own pose, so it keeps its template's rotation, then moved to the point.
    platform::Ref<platform::GameObject> effect = platform::Instantiate(*made);
    if (platform::GameObject* e = effect.Get()) e->transform().SetPosition(at->position());
}

}  // namespace game
