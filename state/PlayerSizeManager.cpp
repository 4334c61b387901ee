#include "state/PlayerSizeManager.hpp"

#include "platform/core/World.hpp"

namespace game {

void PlayerSizeManager::OnCreate() {
    if (!instance)
        instance = *this;
    else
        gameObject().world().Destroy(gameObject());
}

}  // namespace game
