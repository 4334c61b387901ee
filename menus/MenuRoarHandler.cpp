/*
 * Shows and hides the ability effects that go with the garage roar. Each handler addresses two
 * independent targets: the CameraPath on its own object, if that is flagged isabilityrex, and the
 * shared UIParcitcleManager. Either one may be absent and the other is still handled.
 */
#include "menus/MenuRoarHandler.hpp"

#include "menus/CameraPath.hpp"
#include "menus/CarGarageHandler.hpp"
#include "menus/UIParcitcleManager.hpp"

namespace game {

namespace {
// Falls back to index 0 when no garage handler is registered.
int32_t GarageCurrent() {
    CarGarageHandler* garage = CarGarageHandler::instance.Get();
    return garage ? garage->current : 0;
}
}  // namespace

void MenuRoarHandler::Messages(platform::MessageTable& t) {
    t.Add("TrexRoarplay", &MenuRoarHandler::TrexRoarplay);
    t.Add("TrexRoarStop", &MenuRoarHandler::TrexRoarStop);
}

void MenuRoarHandler::OnStart() {
    if (platform::GameObject* s = sound.Get()) s->SetActive(false);
}

void MenuRoarHandler::TrexRoarplay() {
    CameraPath* path = GetComponent<CameraPath>();
    if (path && path->isabilityrex) path->ActiveAbilityArea(true);
    if (UIParcitcleManager* stage = UIParcitcleManager::instance.Get()) {
        // The reset comes before the activation, so it cannot undo it.
        stage->AllFalse();
        stage->AbilityActive(true, GarageCurrent());
    }
}

void MenuRoarHandler::TrexRoarStop() {
    CameraPath* path = GetComponent<CameraPath>();
    if (path && path->isabilityrex) path->ActiveAbilityArea(false);
    if (UIParcitcleManager* stage = UIParcitcleManager::instance.Get())
        stage->AbilityActive(false, GarageCurrent());
}

}  // namespace game
