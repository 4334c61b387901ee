/*
 * On creation it picks one of its own children at random, remembers the index and moves the player
 * object there; later callers can ask for that child again.
 */
#include "player/PositionManager.hpp"

#include <string>

#include "platform/core/Log.hpp"
#include "platform/core/Random.hpp"

namespace game {

void PositionManager::OnCreate() {
    instance = *this;
    const int n = transform().childCount();
    if (n == 0) {
        platform::Log::Error("PositionManager: no spawn points under " + gameObject().name() +
                             "; the player stays where it is.");
        return;
    }
    // The last child is never drawn.
    const int k = platform::Random::Range(0, n - 1);
    Selected = k;
    platform::Log::Info("position type" + std::to_string(k));
    if (platform::Transform* p = player.Get()) p->SetPosition(transform().GetChild(k).position());
}

platform::Ref<platform::Transform> PositionManager::ReturnSelected() const {
    // Tested against the live child count: the default 0 with no children gives an empty
    // reference.
    if (Selected < 0 || Selected >= transform().childCount()) return {};
    return transform().GetChild(Selected);
}

}  // namespace game
