#include "platform/ai/AnimalAI.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "platform/anim/Animator.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Random.hpp"
#include "platform/core/World.hpp"
#include "platform/nav/NavMesh.hpp"
#include "platform/nav/NavMeshAgent.hpp"

namespace platform {
namespace {

constexpr float kArriveDistance = 0.5f;  // m: a wander point this close counts as reached
constexpr float kPathGrace = 0.1f;       // s: a fresh path may not show yet
constexpr float kRetryPause = 0.5f;      // s: rest after a wander point that had no path
constexpr float kLegSlack = 3.f;         // s: a wander leg may take this much over its walk
constexpr float kPi = 3.14159265358979f;

std::string Num(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

std::string Describe(const GameObject& o) {
    return "AnimalAI on '" + o.name() + "'";
}

// The horizontal part of a vector.
glm::vec3 Flat(const glm::vec3& v) {
    return {v.x, 0.f, v.z};
}

glm::vec3 Rotated(const glm::vec3& dir, float degrees) {
    const float r = degrees * (kPi / 180.f);
    const float c = std::cos(r), s = std::sin(r);
    return {dir.x * c + dir.z * s, 0.f, -dir.x * s + dir.z * c};
}

}  // namespace

void AnimalAI::Validate() {
    const AnimalSpecies defaults;
    auto check = [&](const char* name, float& value, float fallback, bool positive) {
        if (std::isfinite(value) && (positive ? value > 0.f : value >= 0.f)) return;
        Log::Warning(Describe(gameObject()) + ": " + name + " " + Num(value) +
                     " is not usable; using " + Num(fallback));
        value = fallback;
    };
    AnimalSpecies& s = species;
    check("walkSpeed", s.walkSpeed, defaults.walkSpeed, false);
    check("runSpeed", s.runSpeed, defaults.runSpeed, false);
    check("sightDistance", s.sightDistance, defaults.sightDistance, false);
    check("fleeDistance", s.fleeDistance, defaults.fleeDistance, false);
    check("fleeRunDistance", s.fleeRunDistance, defaults.fleeRunDistance, true);
    check("attackRange", s.attackRange, defaults.attackRange, false);
    // Zero would bite every frame, so the bite rate would follow the frame rate.
    check("attackInterval", s.attackInterval, defaults.attackInterval, true);
    check("wanderRadius", s.wanderRadius, defaults.wanderRadius, false);
    check("wanderPauseMin", s.wanderPauseMin, defaults.wanderPauseMin, false);
    check("wanderPauseMax", s.wanderPauseMax, defaults.wanderPauseMax, false);
    check("turnSpeed", s.turnSpeed, defaults.turnSpeed, false);
    check("repathInterval", s.repathInterval, defaults.repathInterval, false);
}

void AnimalAI::OnStart() {
    Validate();
    if (!homeSet_) home_ = transform().position();
    if (std::isfinite(currentHealth)) lastHealth_ = currentHealth;
}

void AnimalAI::OnEnable() {
    // Woken again (a mission fight, a release): plan afresh rather than resume a stale leg.
    if (state_ != AnimalState::Dead) {
        state_ = AnimalState::Idle;
        pause_ = 0.f;
    }
}

void AnimalAI::OnDisable() {
    if (NavMeshAgent* a = FindAgent()) a->isStopped = true;
}

void AnimalAI::SetHome(const glm::vec3& point) {
    home_ = point;
    homeSet_ = true;
}

NavMeshAgent* AnimalAI::FindAgent() {
    NavMeshAgent* a = agent_.Get();
    if (!a) {
        const GameObject& o = gameObject();
        a = o.GetComponentInParent<NavMeshAgent>();
        if (!a) a = o.GetComponentInChildren<NavMeshAgent>(true);
        agent_ = a;
    }
    return a;
}

NavMeshAgent* AnimalAI::Agent() {
    NavMeshAgent* a = FindAgent();
    if (!a && !warnedAgent_) {
        warnedAgent_ = true;
        Log::Warning(Describe(gameObject()) + " has no navigation agent; it stands still");
    }
    // The game switches the agent off on its own (a grab, a frozen fight enemy): no steering.
    return a && a->isActiveAndEnabled() ? a : nullptr;
}

Animator* AnimalAI::OwnAnimator() {
    if (!animatorLooked_) {
        animatorLooked_ = true;
        Animator* a = GetComponent<Animator>();
        if (!a) a = gameObject().GetComponentInChildren<Animator>(true);
        animator_ = a;
    }
    return animator_.Get();
}

bool AnimalAI::ReadHealth() {
    if (!std::isfinite(currentHealth)) {
        if (!warnedHealth_) {
            warnedHealth_ = true;
            Log::Warning(Describe(gameObject()) + ": health " + Num(currentHealth) +
                         " is not finite; keeping " + Num(lastHealth_));
        }
        currentHealth = lastHealth_;
    }
    lastHealth_ = currentHealth;
    return currentHealth > 0.f;
}

void AnimalAI::Die() {
    Halt();
    state_ = AnimalState::Dead;
    if (Animator* a = OwnAnimator()) {
        a->SetTrigger(species.deathTrigger);
        if (!species.speedParameter.empty()) a->SetFloat(species.speedParameter, 0.f);
    }
}

GameObject* AnimalAI::FindTarget() {
    GameObject* t = target_.Get();
    if (t && t->activeInHierarchy() && t->CompareTag(species.targetTag)) return t;
    t = species.targetTag.empty() ? nullptr : gameObject().world().FindWithTag(species.targetTag);
    if (t == &gameObject()) t = nullptr;
    target_ = t;
    return t;
}

void AnimalAI::OnUpdate() {
    if (state_ == AnimalState::Dead) return;
    if (!ReadHealth()) {
        Die();
        return;
    }
    const float dt = gameObject().world().deltaTime();
    cooldown_ -= dt;
    repath_ -= dt;

    const glm::vec3 self = transform().position();
    GameObject* victim = FindTarget();
    glm::vec3 at{0.f};
    float distance = INFINITY;
    if (victim) {
        at = victim->transform().position();
        distance = glm::length(at - self);
        if (!std::isfinite(distance)) victim = nullptr;
    }

    if (!victim) {
        Wander(dt);
    } else if (species.predator) {
        if (distance <= species.attackRange)
            Attack(*victim, at, dt);
        else if (distance < species.sightDistance)
            Chase(at);
        else
            Wander(dt);
    } else {
        // Prey notice a threat at the flee distance and calm down once it is out of sight.
        const float calm = std::max(species.sightDistance, species.fleeDistance);
        const bool running =
            state_ == AnimalState::Flee ? distance < calm : distance < species.fleeDistance;
        if (running)
            Flee(at);
        else
            Wander(dt);
    }
    // The first bite comes as soon as range is reached, however long the approach took.
    if (state_ != AnimalState::Attack) cooldown_ = std::max(cooldown_, 0.f);
    FeedAnimator();
}

void AnimalAI::Wander(float dt) {
    if (state_ != AnimalState::Idle && state_ != AnimalState::Wander) {
        // Back from a chase or a flight: pick a point at once.
        Halt();
        state_ = AnimalState::Idle;
        pause_ = 0.f;
    }
    NavMeshAgent* agent = Agent();
    if (state_ == AnimalState::Wander) {
        legTime_ += dt;
        const bool arrived =
            !agent || (legTime_ >= kPathGrace &&
                       (!agent->hasPath() ||
                        agent->remainingDistance() <= kArriveDistance + agent->stoppingDistance));
        // A leg that takes far longer than its walk is stuck (a crowd jam): give it up.
        if (arrived || legTime_ > legBudget_) {
            Halt();
            state_ = AnimalState::Idle;
            pause_ = Random::Range(species.wanderPauseMin, species.wanderPauseMax);
        }
        return;
    }
    pause_ -= dt;
    if (pause_ > 0.f || !agent) return;

    const float angle = Random::Range(0.f, 2.f * kPi);
    const float r = species.wanderRadius * std::sqrt(Random::value());
    glm::vec3 point = home_ + glm::vec3(std::sin(angle) * r, 0.f, std::cos(angle) * r);
    glm::vec3 onMesh;
    if (NavMesh::SamplePosition(point, onMesh, species.wanderRadius + 1.f)) point = onMesh;
    if (!Steer(point, species.walkSpeed)) {
        pause_ = kRetryPause;
        return;
    }
    state_ = AnimalState::Wander;
    legTime_ = 0.f;
    const float walk = species.walkSpeed > 0.f
                           ? glm::length(point - transform().position()) / species.walkSpeed
                           : 0.f;
    legBudget_ = 2.f * walk + kLegSlack;
}

void AnimalAI::Flee(const glm::vec3& from) {
    const bool entering = state_ != AnimalState::Flee;
    state_ = AnimalState::Flee;
    NavMeshAgent* agent = Agent();
    if (!agent) return;
    if (!entering && repath_ > 0.f && agent->hasPath()) return;
    repath_ = species.repathInterval;

    const glm::vec3 self = transform().position();
    glm::vec3 away = Flat(self - from);
    const float len = glm::length(away);
    if (len > 1e-4f) {
        away /= len;
    } else {
        // Threat right on top: run the way it faces.
        away = Flat(transform().forward());
        const float f = glm::length(away);
        away = f > 1e-4f ? away / f : glm::vec3(0.f, 0.f, 1.f);
    }
    // Straight away first, then ever wider: against an edge or a wall the prey runs along it
    // instead of pressing into it.
    static constexpr float kAngles[] = {0.f, 45.f, -45.f, 90.f, -90.f};
    glm::vec3 best = self + away * species.fleeRunDistance;
    float bestScore = -1.f;
    for (float a : kAngles) {
        const glm::vec3 want = self + Rotated(away, a) * species.fleeRunDistance;
        glm::vec3 onMesh;
        if (!NavMesh::SamplePosition(want, onMesh, species.fleeRunDistance)) continue;
        // Far from the threat, and room to run: a corner scores low on the second.
        const float reach = glm::length(Flat(onMesh - self));
        const float score = glm::length(Flat(onMesh - from)) + reach;
        if (score > bestScore + 1e-3f) {
            best = onMesh;
            bestScore = score;
        }
        // A sample that keeps most of the run wins outright, in preference order.
        if (reach >= 0.75f * species.fleeRunDistance) break;
    }
    Steer(best, species.runSpeed);
}

void AnimalAI::Chase(const glm::vec3& at) {
    const bool entering = state_ != AnimalState::Chase;
    state_ = AnimalState::Chase;
    if (!entering && repath_ > 0.f) return;
    repath_ = species.repathInterval;
    Steer(at, species.runSpeed);
}

void AnimalAI::Attack(GameObject& victim, const glm::vec3& at, float dt) {
    if (state_ != AnimalState::Attack) {
        Halt();
        state_ = AnimalState::Attack;
    }
    Face(at, dt);
    if (cooldown_ > 0.f) return;
    // Keeps the mean rate over frames shorter than the interval; a frame longer than it still
    // bites only once.
    cooldown_ = std::max(cooldown_ + species.attackInterval, 0.f);
    ++attacks_;
    if (Animator* a = OwnAnimator()) a->SetTrigger(species.attackTrigger);
    const float damage =
        static_cast<float>(Random::Range(species.attackDamageMin, species.attackDamageMax));
    Ref<GameObject> keep(victim);
    const bool landed = gameObject().world().SendMessage(victim, species.damageOperation, damage);
    if (!landed && keep && !warnedReceiver_) {
        warnedReceiver_ = true;
        Log::Warning(Describe(gameObject()) + ": '" + victim.name() + "' has nothing taking " +
                     species.damageOperation);
    }
}

bool AnimalAI::Steer(const glm::vec3& destination, float speed) {
    NavMeshAgent* agent = Agent();
    if (!agent) return false;
    agent->speed = speed;
    agent->isStopped = false;
    return agent->SetDestination(destination);
}

void AnimalAI::Halt() {
    NavMeshAgent* agent = Agent();
    if (!agent) return;
    agent->isStopped = true;
    agent->ResetPath();
}

void AnimalAI::Face(const glm::vec3& point, float dt) {
    Transform& t = transform();
    const glm::vec3 to = Flat(point - t.position());
    if (glm::length(to) < 1e-4f) return;
    const glm::vec3 f = t.forward();
    const float yaw = std::atan2(f.x, f.z) * (180.f / kPi);
    const float want = std::atan2(to.x, to.z) * (180.f / kPi);
    float gap = std::remainder(want - yaw, 360.f);
    const float step = species.turnSpeed * dt;
    gap = std::clamp(gap, -step, step);
    const float next = (yaw + gap) * (kPi / 180.f);
    t.SetRotation(glm::angleAxis(next, glm::vec3(0.f, 1.f, 0.f)));
}

void AnimalAI::FeedAnimator() {
    if (species.speedParameter.empty()) return;
    Animator* a = OwnAnimator();
    if (!a) return;
    const NavMeshAgent* agent = agent_.Get();
    a->SetFloat(species.speedParameter, agent ? glm::length(agent->velocity()) : 0.f);
}

}  // namespace platform
