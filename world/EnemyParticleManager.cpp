/*
 * Looks up effect templates by index and keeps a running count of the requests, which a message
 * can reset.
 */
#include "world/EnemyParticleManager.hpp"

#include <string>

#include "platform/core/Log.hpp"

namespace game {

void EnemyParticleManager::Messages(platform::MessageTable& t) {
    t.Add("retsetMax", &EnemyParticleManager::retsetMax);
}

const platform::Template* EnemyParticleManager::GetParticle(int32_t ind) {
    // Counted before the range check, so a refused index raises the count too.
    ++max;
    if (ind < 0 || ind >= static_cast<int32_t>(Particles.size())) {
        platform::Log::Error("EnemyParticleManager: no effect " + std::to_string(ind) + ".");
        return nullptr;
    }
    return Particles[static_cast<size_t>(ind)];
}

}  // namespace game
