/*
 * Carries out the player's bite on whatever RexAtackController has put in Ally. Clip events arrive
 * by name through Messages: Grabe deactivates prey and hangs it on the jaw, or hands big prey to
 * its handler, and EndAttack deals BiteForce to the target. enemyfight keeps enemies from being
 * carried, and isGrabed is set by a grab and cleared by the end or the miss of an attack. OnStart
 * introduces the body to the controls, the HUD and the starving tint, so those have to be
 * registered by then.
 */
#include "player/RexController.hpp"

#include <string>

#include "platform/anim/Animator.hpp"
#include "platform/core/Log.hpp"
#include "platform/render/SkinnedMeshRenderer.hpp"
#include "platform/services/LedgeClimber.hpp"
#include "player/AimController.hpp"
#include "player/BigDinoHandler.hpp"
#include "player/StarvingEffect.hpp"
#include "player/TrexButtonController.hpp"
#include "player/locomotion/PlayerController.hpp"
#include "run/DistanceManager.hpp"
#include "run/UIManager.hpp"
#include "world/EnemyDeactivator.hpp"
#include "world/EnemyDemageHandler.hpp"
#include "world/ExportFight/PlayerFightController.hpp"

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
    t.Add("Grabe", &RexController::Grabe);
    t.Add("EndAttack", &RexController::EndAttack);
    t.Add("MeterPass", &RexController::MeterPass);
    t.Add("Boast", &RexController::Boast);
    t.Add("AttackMissed", &RexController::AttackMissed);
    t.Add("OnDeath", &RexController::OnDeath);
    t.Add("Revive", &RexController::Revive);
    t.Add("ActiveAbilityArea", &RexController::ActiveAbilityArea);
}

void RexController::OnStart() {
    // RexAtackController reads aim from here on each contact and skips the aiming steps when the
    // search found nothing.
    aim = gameObject().GetComponentInChildren<AimController>();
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
    // Read once at start: RexLevel 1 gives 20 damage by default, and a later change of RexLevel
    // leaves BiteForce alone. Outside 0 to 2 the value set beforehand stays.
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
    // Each step event passes on a quarter of the forward speed: speed 8 gives 2.
    distance->UpdateDistance(legs->movement.forwardSpeed * 0.25f);
}

void RexController::Boast() {
    if (platform::LedgeClimber* climber = GetComponent<platform::LedgeClimber>()) {
        // Sets an absolute speed, so repeated events do not add up.
        climber->moveSpeed = 8.f;
    } else if (!warnedNoClimber_) {
        warnedNoClimber_ = true;
        platform::Log::Error("RexController on " + gameObject().name() +
                             ": no LedgeClimber; the boost event changes nothing.");
    }
}

bool RexController::Missing(const platform::GameObject& target, const char* needs) {
    // One set serves the bite's faults, so a target is reported once even if it lacks several
    // components.
    if (reported_.insert(target.id()).second)
        platform::Log::Error("RexController on " + gameObject().name() + ": bite target " +
                             target.name() + " has no " + needs + "; the bite leaves it alone.");
    return true;
}

void RexController::Grabe() {
    platform::GameObject* target = Ally.Get();
    if (!target || enemyfight) return;  // an enemy is bitten, never carried
    auto* deactivator = target->GetComponent<EnemyDeactivator>();
    // Returns before isGrabed is set, so a target that cannot be deactivated does not count as
    // held.
    if (!deactivator) {
        Missing(*target, "EnemyDeactivator");
        return;
    }
    isGrabed = true;
    // Mission prey is reported to the fight before Deactivate runs. Without a
    // PlayerFightController the grab still goes on.
    if (deactivator->isMissionDino) {
        if (auto* fight = gameObject().GetComponent<PlayerFightController>())
            fight->RemoveDeadEnemy(Ally);
        else if (reported_.insert(target->id()).second)
            platform::Log::Error("RexController on " + gameObject().name() +
                                 ": no PlayerFightController; the catch of " + target->name() +
                                 " is not reported to its fight.");
    }
    deactivator->Deactivate();
    // Big prey is not moved or parented here; its handler is given the jaw point instead.
    if (Grabebig) {
        if (BigDinoHandler* handler = big.Get()) handler->OnGrabed(jawPoint);
        return;
    }
    platform::Transform* jaw = jawPoint.Get();
    if (!jaw) {
        // Keyed by this object's own id, since the fault is the player's and not the prey's; it is
        // logged once, whatever prey is caught.
        if (reported_.insert(gameObject().id()).second)
            platform::Log::Error("RexController on " + gameObject().name() +
                                 ": no jawPoint; grabbed prey stay where they are.");
        return;
    }
    // Placed on the jaw first and then parented, so from there it follows the jaw's movement.
    target->transform().SetPosition(jaw->position());
    target->transform().SetParent(jaw);
}

void RexController::EndAttack() {
    platform::GameObject* target = Ally.Get();
    if (!target) return;
    isGrabed = false;
    // Ally is not cleared here, so further EndAttack events hit the same target while it exists
    // and no contact changes it.
    if (auto* life = target->GetComponent<EnemyDemageHandler>())
        life->TakeDamage(BiteForce);
    else
        Missing(*target, "EnemyDemageHandler");
}

void RexController::AssignMeBig(platform::Ref<BigDinoHandler> bd) {
    // The flag below tells Grabe to use this reference; it is tested again there, as the prey may
    // be gone by the time of the bite.
    big = bd;
    Grabebig = true;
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
