#include "world/EnemyDeactivator.hpp"

#include "platform/ai/AnimalAI.hpp"
#include "platform/nav/NavMeshAgent.hpp"
#include "world/EnemyDemageHandler.hpp"

namespace game {

namespace {

// The fight module's idle-loop player, found by its name so the two modules stay apart.
platform::Component* IdleLoopPlayer(const platform::GameObject& o) {
    // The match is on the type's name as text, so renaming that component would make this return
    // null without a compile error.
    for (const auto& c : o.components())
        if (c->type().name == "AnimationController") return c.get();
    return nullptr;
}

}  // namespace

void EnemyDeactivator::Messages(platform::MessageTable& t) {
    t.Add("Deactivate", &EnemyDeactivator::Deactivate);
    t.Add("DeactivateForMission", &EnemyDeactivator::DeactivateForMission);
    t.Add("Reactivate", &EnemyDeactivator::Reactivate);
    t.Add("RemoveGrabbed", &EnemyDeactivator::RemoveGrabbed);
}

void EnemyDeactivator::OnCreate() {
    FindParts();
}

void EnemyDeactivator::FindParts() {
    // The search runs once, even if it found nothing. SetSteering calls it too, so switching works
    // before OnCreate has run.
    if (looked_) return;
    looked_ = true;
    const platform::GameObject& o = gameObject();
    ai_ = o.GetComponent<platform::AnimalAI>();
    if (!ai_) ai_ = o.GetComponentInChildren<platform::AnimalAI>(true);
    agent_ = o.GetComponent<platform::NavMeshAgent>();
    if (!agent_) agent_ = o.GetComponentInChildren<platform::NavMeshAgent>(true);
}

void EnemyDeactivator::SetSteering(bool on) {
    FindParts();
    if (platform::AnimalAI* ai = ai_.Get()) ai->SetEnabled(on);
    if (platform::NavMeshAgent* agent = agent_.Get()) agent->SetEnabled(on);
}

void EnemyDeactivator::Deactivate() {
    if (isBigDino) return;
    SetSteering(false);
    // A second grab before the removal does not put it off.
    if (!IsInvoking("RemoveGrabbed")) Invoke("RemoveGrabbed", kGrabRemoveDelay);
}

void EnemyDeactivator::RemoveGrabbed() {
    platform::GameObject& o = gameObject();
    EnemyDemageHandler* life = o.GetComponent<EnemyDemageHandler>();
    if (!life) life = o.GetComponentInChildren<EnemyDemageHandler>(true);
    // Unless its bite killed it, its spawner would otherwise never replace it.
    if (life) life->LeaveWithoutReward();
    platform::Destroy(o);
}

void EnemyDeactivator::DeactivateForMission(bool val) {
    SetSteering(val);
    // Steering and idle loop are always opposites here: false stops the AI and agent and starts
    // the loop, true does the reverse.
    if (platform::Component* idle = IdleLoopPlayer(gameObject())) idle->SetEnabled(!val);
}

void EnemyDeactivator::Reactivate() {
    // Restores steering only; the idle loop is left as it is, and a removal scheduled by
    // Deactivate still takes place.
    SetSteering(true);
}

}  // namespace game
