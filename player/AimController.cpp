/*
 * Each late update turns the aim transform towards the pin, then gives the solver a point to aim
 * at: the target's position, or this object's own while resting.
 */
#include "player/AimController.hpp"

#include "platform/services/AimIK.hpp"

namespace game {

void AimController::Messages(platform::MessageTable& t) {
    t.Add("SetFound", &AimController::SetFound);
}

void AimController::OnLateUpdate() {
    // A missing target forces rest, which keeps the dereference below valid.
    if (!target) find = false;
    platform::AimIK* solver = aimIK.Get();
    if (!solver) return;
    platform::Transform& aimed = solver->aimTransform ? *solver->aimTransform : solver->transform();
    if (platform::Transform* p = pin.Get()) aimed.LookAt(p->position());
    solver->targetPosition = find ? target->position() : transform().position();
}

}  // namespace game
