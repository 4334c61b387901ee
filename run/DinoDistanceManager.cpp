/*
 * Rewrites a text each frame with the distance between the object tagged Player and the first one
 * carrying gTag. When either is missing the text keeps its last content, so DisableuiText is what
 * blanks it.
 */
#include "run/DinoDistanceManager.hpp"

#include <cmath>
#include <glm/glm.hpp>
#include <string>

#include "platform/core/Log.hpp"

namespace game {

void DinoDistanceManager::OnUpdate() {
    platform::World& world = platform::World::Current();
    platform::GameObject* target = world.FindWithTag(gTag);
    // Tested before the player, so a scene without a target gives no warning.
    if (!target) return;
    platform::GameObject* player = world.FindWithTag("Player");
    if (!player) {
        if (!warnedNoPlayer_) {
            warnedNoPlayer_ = true;
            platform::Log::Warning("DinoDistanceManager: no object tagged Player to measure from.");
        }
        return;
    }
    // Rearms the warning, so each disappearance of the player is logged once, not every frame.
    warnedNoPlayer_ = false;
    if (!distText) return;
    const float d = glm::distance(player->transform().position(), target->transform().position());
    // Positions far out of any level would not fit the whole number shown.
    if (!std::isfinite(d) || d > 2.0e9f) return;
    // The cast drops the fraction: 12.9 shows as "12M".
    distText->text = std::to_string(static_cast<long long>(d)) + "M";
}

void DinoDistanceManager::DisableuiText() {
    if (distText) distText->text = " ";
}

}  // namespace game
