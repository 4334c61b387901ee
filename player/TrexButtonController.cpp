/*
 * Turns the on-screen controls into triggers and speeds of the dinosaur that PlayerAssiner
 * registered, and holds the state of a running roar. OnRoarButtonEnter raises abilityStatus, swaps
 * the two object lists and fires the trigger; OnRoarButtonExit undoes this, brings the main camera
 * back and has SuperPowerManager start its countdown. The exit normally comes through
 * TrexSoundManger's roar stop, while EndCutRoar watches the animator in each late update for a
 * clip that ended without it. Boosting swaps the forward speed between two values saved at
 * registration.
 */
#include "player/TrexButtonController.hpp"

#include <string>
#include <variant>

#include "menus/CameraPath.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/core/Log.hpp"
#include "platform/services/FollowCamera.hpp"
#include "player/BlazewrathAbility.hpp"
#include "player/BoastManger.hpp"
#include "player/RexController.hpp"
#include "player/SuperPowerManager.hpp"
#include "player/TrexSoundManger.hpp"
#include "player/VortexjawAbility.hpp"
#include "player/locomotion/PlayerController.hpp"
#include "state/PlayerManager.hpp"

namespace game {
namespace {

// Entries whose reference is empty are skipped, so the lists may have gaps.
void SetAll(const std::vector<platform::Ref<platform::GameObject>>& objects, bool active) {
    for (const platform::Ref<platform::GameObject>& o : objects)
        if (platform::GameObject* object = o.Get()) object->SetActive(active);
}

// Without a PlayerManager the result is -1, which fits neither of the index groups below.
int32_t PlayedIndex() {
    const PlayerManager* players = PlayerManager::instance.Get();
    return players ? players->playerLevel : -1;
}

bool IsVortexjaw(int32_t index) {
    return index == 7 || index == 8 || index == 11;
}
bool IsBlazewrath(int32_t index) {
    return index == 9 || index == 10;
}

void BlazewrathFlame(bool on) {
    if (BlazewrathAbility* blaze = BlazewrathAbility::instance.Get())
        blaze->abilityActive(on);
    else
        platform::Log::Warning("TrexButtonController: no BlazewrathAbility for the roar's flame.");
}

}  // namespace

void TrexButtonController::Messages(platform::MessageTable& t) {
    t.Add("OnAttackButtonEnter", &TrexButtonController::OnAttackButtonEnter);
    t.Add("OnBoastButtonEnter", &TrexButtonController::OnBoastButtonEnter);
    t.Add("OnBoastButtonExit", &TrexButtonController::OnBoastButtonExit);
    t.Add("OnRadarPreesed", &TrexButtonController::OnRadarPreesed);
    t.Add("RactiveRadar", &TrexButtonController::RactiveRadar);
    // One name for both forms: a binding with an int argument takes the camera form.
    t.AddCustom<TrexButtonController>("OnRoarButtonEnter", 0,
                                      [](TrexButtonController& c, const platform::MessageArg& a) {
                                          if (const int* i = std::get_if<int>(&a))
                                              c.OnRoarButtonEnter(*i);
                                          else
                                              c.OnRoarButtonEnter();
                                      });
    t.Add("OnRoarButtonPlay", &TrexButtonController::OnRoarButtonPlay);
    t.Add("OnRoarButtonExit", &TrexButtonController::OnRoarButtonExit);
}

void TrexButtonController::OnCreate() {
    instance = *this;
}

void TrexButtonController::OnStart() {
    sphereCollider = gameObject().GetComponentInChildren<platform::SphereCollider>();
}

// CamMain has to be set before this call, or the dinosaur gets no steering camera and the follow
// camera no target. Registering no body clears Player and leaves the saved speeds as they were.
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
    // The current forward speed is taken as the normal one, so this must not run during a boost. A
    // speed of 10 saves 10 and 15; run again while boosting, it would save 15 and 20, and the end
    // of the boost would no longer restore 10.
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
    // Written as a negated comparison, so a charge that is NaN is refused like an empty one.
    if (!rex || !meter || !(meter->Current > 0.f)) return;
    if (PlayerController* legs = rex->GetComponent<PlayerController>())
        legs->movement.forwardSpeed = BoosTspeed;
    meter->BoostEnter();
    isBoosting = true;
}

// Restores the speed whether or not a boost is running, so a release after the meter has already
// ended the boost changes nothing about the speed.
void TrexButtonController::OnBoastButtonExit() {
    if (RexController* rex = Player.Get())
        if (PlayerController* legs = rex->GetComponent<PlayerController>())
            legs->movement.forwardSpeed = orignalspeed;
    if (BoastManger* meter = BoastManger::instance.Get()) meter->BoostExit();
    isBoosting = false;
}

void TrexButtonController::OnLateUpdate() {
    // Comes before the isBoosting test, whose early return would otherwise skip the roar check
    // whenever no boost is on.
    EndCutRoar();
    if (!isBoosting) return;
    const BoastManger* meter = BoastManger::instance.Get();
    // A missing meter counts as an empty one and ends the boost.
    if (meter && meter->Current > 0.f) return;
    if (RexController* rex = Player.Get())
        if (PlayerController* legs = rex->GetComponent<PlayerController>())
            legs->movement.forwardSpeed = orignalspeed;
    isBoosting = false;
}

// Tells a clip that has not begun from one that was cut. After the trigger the state is not yet
// "Roar" and roarClipSeen_ is false, so it waits; once the clip is seen the flag is set; the first
// later frame outside the clip, with abilityStatus still up, means no stop event ended the roar.
void TrexButtonController::EndCutRoar() {
    if (!abilityStatus) return;
    RexController* rex = Player.Get();
    const platform::Animator* a = rex ? rex->GetComponent<platform::Animator>() : nullptr;
    // In the roar clip, or fading into it.
    const bool inClip = a && (a->currentStateName() == "Roar" || a->nextStateName() == "Roar");
    if (inClip) {
        roarClipSeen_ = true;
        return;
    }
    // Not started yet (the trigger waits out a bite or a jump): its stop event is still to come.
    if (!roarClipSeen_) return;
    platform::Log::Info(
        "TrexButtonController: the roar clip was cut before its end; the roar ends.");
    // What the clip's stop event would have done: the sound stops, then the roar ends.
    if (TrexSoundManger* voice = rex ? rex->GetComponent<TrexSoundManger>() : nullptr)
        voice->TrexRoarStop();
    // TrexRoarStop usually calls OnRoarButtonExit itself and so clears abilityStatus. The second
    // test avoids ending the roar twice, yet still ends it when the dinosaur has no
    // TrexSoundManger or that one has isMenu set.
    if (abilityStatus) OnRoarButtonExit();
}

void TrexButtonController::OnRoarButtonEnter() {
    abilityStatus = true;
    // Must be cleared for each roar: left set from an earlier one, it would make EndCutRoar end
    // the new roar before its clip begins.
    roarClipSeen_ = false;
    SetAll(RoarObjects, true);
    SetAll(OrignalObjects, false);
    if (RexController* rex = Player.Get()) {
        // The area is switched on only for a dinosaur with isWithAbility; OnRoarButtonExit tests
        // the same flag to switch it off.
        if (rex->isWithAbility) rex->ActiveAbilityArea(true);
        if (platform::Animator* a = rex->GetComponent<platform::Animator>()) a->SetTrigger("Roar");
    } else {
        platform::Log::Warning("TrexButtonController: a roar with no dinosaur: no trigger.");
    }
    const int32_t index = PlayedIndex();
    if (IsVortexjaw(index)) {
        if (VortexjawAbility* vortex = VortexjawAbility::instance.Get())
            vortex->FireRock();
        else
            platform::Log::Warning(
                "TrexButtonController: no VortexjawAbility for the roar's rocks.");
    }
    if (IsBlazewrath(index)) BlazewrathFlame(true);
}

// The camera form starts no roar: abilityStatus stays as it is, so EndCutRoar does not act on it,
// and no trigger is fired. OnRoarButtonExit turns the camera and the object on again.
void TrexButtonController::OnRoarButtonEnter(int32_t /*ignored*/) {
    if (platform::GameObject* cam = CamMain.Get())
        cam->SetActive(false);
    else
        platform::Log::Warning("TrexButtonController: no main camera to switch off.");
    // The size test guards the fixed index 1 below.
    if (OrignalObjects.size() < 2) {
        platform::Log::Warning("TrexButtonController: OrignalObjects has " +
                               std::to_string(OrignalObjects.size()) +
                               " objects; no second one to switch off.");
        return;
    }
    if (platform::GameObject* second = OrignalObjects[1].Get()) second->SetActive(false);
}

// Fires the animation alone, leaving objects, cameras and abilityStatus untouched.
void TrexButtonController::OnRoarButtonPlay() {
    if (RexController* rex = Player.Get())
        if (platform::Animator* a = rex->GetComponent<platform::Animator>()) a->SetTrigger("Roar");
}

// Every step sets a fixed state instead of toggling, so this also works with no roar started. A
// missing part is logged or skipped and the rest still runs, which brings the controls back in any
// case.
void TrexButtonController::OnRoarButtonExit() {
    abilityStatus = false;
    roarClipSeen_ = false;
    platform::GameObject* roarCam = RoarCam.Get();
    platform::GameObject* mainCam = CamMain.Get();
    if (!roarCam)
        platform::Log::Warning("TrexButtonController: the roar ends with no roar camera.");
    if (!mainCam)
        platform::Log::Warning("TrexButtonController: the roar ends with no main camera.");
    if (roarCam) {
        // The roar camera is put at the main camera's position and its path reset before it is
        // switched off, so it does not keep the place where this roar left it.
        if (mainCam) roarCam->transform().SetPosition(mainCam->transform().position());
        if (CameraPath* path = roarCam->GetComponent<CameraPath>())
            path->Reset();
        else
            platform::Log::Warning("TrexButtonController: the roar camera has no CameraPath.");
        roarCam->SetActive(false);
    }
    if (mainCam) mainCam->SetActive(true);
    // Hides the ability buttons and re-arms the cooldown; without this call the timer would stay
    // stopped after a roar.
    if (SuperPowerManager* power = SuperPowerManager::instance.Get())
        power->DeactiveCurrentAbility();
    else
        platform::Log::Warning("TrexButtonController: no SuperPowerManager; no new countdown.");
    RexController* rex = Player.Get();
    if (!rex) platform::Log::Warning("TrexButtonController: the roar ends with no dinosaur.");
    if (rex && rex->isWithAbility) rex->ActiveAbilityArea(false);
    SetAll(RoarObjects, false);
    SetAll(OrignalObjects, true);
    // The index is read anew here, so the flame goes off only if the played dinosaur still belongs
    // to the same group as at the start.
    if (IsBlazewrath(PlayedIndex())) BlazewrathFlame(false);
}

}  // namespace game
