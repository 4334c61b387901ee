/*
 * Switches the tag of its own object between hidden and awake, so searches by tag miss or find it.
 */
#include "world/ExportFight/EnemyPointTagManager.hpp"

#include <utility>

namespace game {

void EnemyPointTagManager::Messages(platform::MessageTable& t) {
    t.Add("ChangeTag", &EnemyPointTagManager::ChangeTag);
    t.Add("nonTag", &EnemyPointTagManager::nonTag);
    t.Add("EnemyTag", &EnemyPointTagManager::EnemyTag);
}

void EnemyPointTagManager::ChangeTag(std::string tag) {
    gameObject().SetTag(std::move(tag));
}

void EnemyPointTagManager::nonTag() {
    ChangeTag(kHidden);
}

void EnemyPointTagManager::EnemyTag() {
    // Read at each call, so ispray must be set before the marker is woken.
    ChangeTag(ispray ? kPrey : kEnemy);
}

}  // namespace game
