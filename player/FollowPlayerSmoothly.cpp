/*
 * Copies the player's position each frame; without a player, the last one stays.
 */
#include "player/FollowPlayerSmoothly.hpp"

namespace game {

void FollowPlayerSmoothly::OnUpdate() {
    if (const platform::Transform* p = player.Get()) targetPosition = p->position();
}

}  // namespace game
