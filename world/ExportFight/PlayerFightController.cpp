#include "world/ExportFight/PlayerFightController.hpp"

#include <algorithm>

namespace game {

void PlayerFightController::RemoveDeadEnemy(platform::Ref<platform::GameObject> caught) {
    if (enemyLive)
        std::erase_if(*enemyLive,
                      [&](const platform::Ref<platform::GameObject>& e) { return e == caught; });
    // The fight itself hears of the catch once fights run on their own manager.
    if (targetEnemy == caught) targetEnemy.Reset();
}

}  // namespace game
