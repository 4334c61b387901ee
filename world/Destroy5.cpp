/*
 * Schedules the object's removal once, on creation, so no per-frame countdown is needed.
 */
#include "world/Destroy5.hpp"

namespace game {

void Destroy5::OnCreate() {
    platform::Destroy(gameObject(), delay);
}

}  // namespace game
