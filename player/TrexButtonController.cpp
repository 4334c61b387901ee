#include "player/TrexButtonController.hpp"

#include "platform/anim/Animator.hpp"
#include "platform/core/Log.hpp"
#include "platform/services/FollowCamera.hpp"
#include "player/BoastManger.hpp"
#include "player/RexController.hpp"
#include "player/locomotion/PlayerController.hpp"

namespace game {

void TrexButtonController::Messages(platform::MessageTable& t) {
    t.Add("OnAttackButtonEnter", &TrexButtonController::OnAttackButtonEnter);
    t.Add("OnBoastButtonEnter", &TrexButtonController::OnBoastButtonEnter);
    t.Add("OnBoastButtonExit", &TrexButtonController::OnBoastButtonExit);
    t.Add("OnRadarPreesed", &TrexButtonController::OnRadarPreesed);
    t.Add("RactiveRadar", &TrexButtonController::RactiveRadar);
}

void TrexButtonController::OnCreate() {
    instance = *this;
}

void TrexButtonController::OnStart() {
    sphereCollider = gameObject().GetComponentInChildren<platform::SphereCollider>();
}

void TrexButtonController::PlayerAssiner(platform::Ref<RexController> body) {
    Player = body;
    RexController* rex = body.Get();
    if (!rex) return;
    PlayerController* legs = rex->GetComponent<PlayerController>();
    if (!legs) {
        platform::Log::Error("TrexButtonController: " + rex->gameObject().name() +
                             " has no PlayerController; no steering camera and no boost.");
        return;
    }
    if (platform::GameObject* cam = CamMain.Get()) {
        legs->playerCamera = cam->transform();
        if (platform::FollowCamera* follow = cam->GetComponent<platform::FollowCamera>())
            follow->target = rex->transform();
    } else {
        platform::Log::Error("TrexButtonController: the player camera is not set before " +
                             rex->gameObject().name() + " registered.");
    }
    const float f = legs->movement.forwardSpeed;
    BoosTspeed = f + 5.f;
    orignalspeed = f;
}

void TrexButtonController::OnAttackButtonEnter() {
    RexController* rex = Player.Get();
    if (!rex) return;
    if (platform::Animator* a = rex->GetComponent<platform::Animator>()) a->SetTrigger("Attack");
}

void TrexButtonController::OnBoastButtonEnter() {
    RexController* rex = Player.Get();
    BoastManger* meter = BoastManger::instance.Get();
    if (!rex || !meter || !(meter->Current > 0.f)) return;
    if (PlayerController* legs = rex->GetComponent<PlayerController>())
        legs->movement.forwardSpeed = BoosTspeed;
    meter->BoostEnter();
    isBoosting = true;
}

void TrexButtonController::OnBoastButtonExit() {
    if (RexController* rex = Player.Get())
        if (PlayerController* legs = rex->GetComponent<PlayerController>())
            legs->movement.forwardSpeed = orignalspeed;
    if (BoastManger* meter = BoastManger::instance.Get()) meter->BoostExit();
    isBoosting = false;
}

void TrexButtonController::OnLateUpdate() {
    if (!isBoosting) return;
    const BoastManger* meter = BoastManger::instance.Get();
    if (meter && meter->Current > 0.f) return;
    if (RexController* rex = Player.Get())
        if (PlayerController* legs = rex->GetComponent<PlayerController>())
            legs->movement.forwardSpeed = orignalspeed;
    isBoosting = false;
}

}  // namespace game
