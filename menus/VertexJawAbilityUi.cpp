/*
 * Creates one effect at each menu point that still exists, from the template EnemyParticleManager
 * returns for particlenumber. It runs on every enable and on a by-name FireRock call.
 */
#include "menus/VertexJawAbilityUi.hpp"

#include "platform/core/Log.hpp"
#include "world/EnemyParticleManager.hpp"

namespace game {

void VertexJawAbilityUi::Messages(platform::MessageTable& t) {
    t.Add("FireRock", &VertexJawAbilityUi::FireRock);
}

void VertexJawAbilityUi::FireRock() {
    EnemyParticleManager* effects = EnemyParticleManager::Instance.Get();
    if (!effects) {
        platform::Log::Warning("VertexJawAbilityUi: no EnemyParticleManager; no rock effects.");
        return;
    }
    for (const platform::Ref<platform::Transform>& point : MenuPoints) {
        const platform::Transform* at = point.Get();
        if (!at) continue;
        // The number is the same for every point, so a missing template ends the loop instead of
        // moving on to the next point.
        const platform::Template* made = effects->GetParticle(particlenumber);
        if (!made) return;
        // Built at its own pose, so it keeps its template's rotation, then moved to the point.
        platform::Ref<platform::GameObject> effect = platform::Instantiate(*made);
        if (platform::GameObject* e = effect.Get()) e->transform().SetPosition(at->position());
    }
}

}  // namespace game
