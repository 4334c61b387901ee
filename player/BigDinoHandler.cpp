/*
 * Finds the head aim and the navigation agent among its children at start, and later hands the aim
 * a transform to look at. Only the aim's target changes, not its `find` flag, so a new target
 * alone does not start the aiming.
 */
#include "player/BigDinoHandler.hpp"

#include "platform/nav/NavMeshAgent.hpp"
#include "player/AimController.hpp"

namespace game {

void BigDinoHandler::Messages(platform::MessageTable& t) {
    t.Add("OnReleased", &BigDinoHandler::OnReleased);
    t.Add("OnPlayerCatch", &BigDinoHandler::OnPlayerCatch);
    t.Add("OnPlayerReleased", &BigDinoHandler::OnPlayerReleased);
}

void BigDinoHandler::OnStart() {
    instance = *this;
    aimController = gameObject().GetComponentInChildren<AimController>();
    grabbedAgent = gameObject().GetComponentInChildren<platform::NavMeshAgent>();
}

void BigDinoHandler::OnplayerEnter(platform::Ref<platform::Transform> lookAt) {
    if (AimController* aim = aimController.Get()) aim->target = lookAt;
}

}  // namespace game
