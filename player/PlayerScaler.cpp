/*
 * Sets the object's scale once, at start, and leaves it unchanged when the selected dinosaur has
 * no valid size.
 */
#include "player/PlayerScaler.hpp"

#include <algorithm>

#include <glm/geometric.hpp>

#include "platform/core/Log.hpp"
#include "state/PlayerManager.hpp"
#include "state/PlayerSizeManager.hpp"

namespace game {

void PlayerScaler::OnStart() {
    const PlayerManager* players = PlayerManager::instance.Get();
    const PlayerSizeManager* sizes = PlayerSizeManager::instance.Get();
    // No manager gives -1, which the range test below rejects.
    const int32_t i = players ? players->playerLevel : -1;
    if (!sizes || i < 0 || static_cast<size_t>(i) >= sizes->playerSizes.size()) {
        platform::Log::Error("Invalid player number or player size not set.");
        return;
    }
    // With the default settings, a size of (3, 4, 0) has length 5 and gives 0.5; a length of 30
    // gives 3, held at 2.
    const float s =
        std::clamp(glm::length(sizes->playerSizes[i]) * scaleFactor, minScale, maxScale);
    transform().SetLocalScale({s, s, s});
}

}  // namespace game
