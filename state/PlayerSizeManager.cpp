#include "state/PlayerSizeManager.hpp"

namespace game {

void PlayerSizeManager::OnCreate() {
    if (!instance)
        instance = *this;
    else
        gameObject().world().Destroy(gameObject());
}

}  // namespace game
