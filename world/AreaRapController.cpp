/*
 * Places a mission monster as soon as its object is enabled, then switches that object off, so
 * enabling it again places another. The placing itself is shared with CarSpawner::PlaceMonster.
 * Separately, OnUpdate runs a countdown while IsTimer is set; at its end the two sphere objects
 * are hidden and the controls are told that the roar is over.
 */
#include "world/AreaRapController.hpp"

#include "player/TrexButtonController.hpp"
#include "world/CarSpawner.hpp"

namespace game {

void AreaRapController::Messages(platform::MessageTable& t) {
    t.Add("SpawnAMonster", &AreaRapController::SpawnAMonster);
}

void AreaRapController::SpawnAMonster() {
    CarSpawner::PlaceMonster(Monsters, monstersPoints,
                             "AreaRapController on " + gameObject().name());
    // Runs whether or not a monster was placed, so a failed attempt can be repeated by enabling
    // the object again.
    gameObject().SetActive(false);
}

void AreaRapController::OnUpdate() {
    if (!IsTimer) return;
    TimerGet -= gameObject().world().deltaTime();
    if (TimerGet > 0.f) return;
    // The time is refilled and the flag cleared before anything is called, so one setting of
    // IsTimer gives one ending.
    TimerGet = 4.f;
    IsTimer = false;
    if (SphereCam) SphereCam->SetActive(false);
    if (SphereCanvas) SphereCanvas->SetActive(false);
    // The roar's end belongs to the controls; called by name as the scene would.
    if (TrexButtonController* controls = TrexButtonController::instance.Get())
        gameObject().world().CallOperation(*controls, "OnRoarButtonExit");
}

}  // namespace game
