#include "player/RexController.hpp"

#include <string>

#include "platform/anim/Animator.hpp"
#include "platform/core/Log.hpp"
#include "platform/render/SkinnedMeshRenderer.hpp"
#include "platform/services/LedgeClimber.hpp"
#include "player/StarvingEffect.hpp"
#include "player/TrexButtonController.hpp"
#include "player/locomotion/PlayerController.hpp"
#include "run/DistanceManager.hpp"
#include "run/UIManager.hpp"

namespace game {
namespace {

void SetTriggerOn(const platform::GameObject& o, const char* trigger) {
    if (platform::Animator* a = o.GetComponent<platform::Animator>())
        a->SetTrigger(trigger);
    else
        platform::Log::Error("RexController on " + o.name() + ": no animator for \"" + trigger +
                             "\".");
}

}  // namespace

void RexController::Messages(platform::MessageTable& t) {
    t.Add("MeterPass", &RexController::MeterPass);
    t.Add("Boast", &RexController::Boast);
    t.Add("AttackMissed", &RexController::AttackMissed);
    t.Add("OnDeath", &RexController::OnDeath);
    t.Add("Revive", &RexController::Revive);
    t.Add("ActiveAbilityArea", &RexController::ActiveAbilityArea);
}

void RexController::OnStart() {
    Death = false;
    if (TrexButtonController* controls = TrexButtonController::instance.Get())
        controls->PlayerAssiner(*this);
    else
        platform::Log::Error("RexController: the scene has no TrexButtonController.");
    if (UIManager* hud = UIManager::instance.Get())
        hud->AssignPlayer(transform());
    else
        platform::Log::Error("RexController: the scene has no UIManager.");
    auto* mesh = gameObject().GetComponentInChildren<platform::SkinnedMeshRenderer>();
    if (!mesh)
        platform::Log::Error("RexController on " + gameObject().name() +
                             ": no SkinnedMeshRenderer; the starving tint has nothing to colour.");
    if (StarvingEffect* tint = StarvingEffect::instance.Get())
        tint->skinnedMeshRenderer = mesh;
    else
        platform::Log::Error("RexController: the scene has no StarvingEffect.");
    if (RexLevel >= 0 && static_cast<size_t>(RexLevel) < rexl.size())
        BiteForce = rexl[RexLevel];
    else
        platform::Log::Error("RexController on " + gameObject().name() + ": bite class " +
                             std::to_string(RexLevel) + " is not 0, 1 or 2; bite force stays " +
                             std::to_string(BiteForce) + ".");
}

void RexController::MeterPass() {
    const PlayerController* legs = GetComponent<PlayerController>();
    DistanceManager* distance = DistanceManager::Instance.Get();
    if (!legs || !distance) {
        if (!warnedNoDistance_)
            platform::Log::Warning("RexController on " + gameObject().name() +
                                   (legs ? ": no DistanceManager" : ": no PlayerController") +
                                   "; steps are not counted.");
        warnedNoDistance_ = true;
        return;
    }
    distance->UpdateDistance(legs->movement.forwardSpeed * 0.25f);
}

void RexController::Boast() {
    if (platform::LedgeClimber* climber = GetComponent<platform::LedgeClimber>()) {
        climber->moveSpeed = 8.f;
    } else if (!warnedNoClimber_) {
        warnedNoClimber_ = true;
        platform::Log::Error("RexController on " + gameObject().name() +
                             ": no LedgeClimber; the boost event changes nothing.");
    }
}

void RexController::AttackMissed() {
    isGrabed = false;
    if (Ally && ObjectNear) platform::Destroy(Ally);
}

void RexController::OnDeath() {
    SetTriggerOn(gameObject(), "Death");
}

void RexController::Revive() {
    SetTriggerOn(gameObject(), "BackToLife");
}

void RexController::ActiveAbilityArea(bool val) {
    if (platform::Transform* area = AbilityArea.Get()) area->gameObject().SetActive(val);
}

}  // namespace game
