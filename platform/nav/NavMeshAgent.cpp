/*
 * Passes a component's lifecycle and movement calls on to its world's NavMesh module, which as a
 * friend can reach the agent's private state. OnEnable fetches the module pointer; until then
 * SetDestination and Warp return false. The getters combine that pointer, the crowd slot and the
 * path flag, so an agent outside the crowd reports no path and zero velocity.
 */
#include "platform/nav/NavMeshAgent.hpp"

#include <cmath>

#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/nav/NavMesh.hpp"

namespace platform {

NavMeshAgent::NavMeshAgent() = default;

NavMeshAgent::~NavMeshAgent() {
    // Null if the agent was never enabled, so there is no module to tell.
    if (mesh_) mesh_->AgentGone(*this);
}

void NavMeshAgent::OnEnable() {
    mesh_ = &gameObject().world().Module<NavMesh>();
    mesh_->AgentEnabled(*this);
}

void NavMeshAgent::OnDisable() {
    if (mesh_) mesh_->AgentDisabled(*this);
}

void NavMeshAgent::OnDestroy() {
    if (mesh_) mesh_->AgentGone(*this);
}

bool NavMeshAgent::SetDestination(const glm::vec3& target) {
    // One NaN or infinite coordinate is enough to refuse; returning before the module is called
    // leaves any current path as it was.
    if (!std::isfinite(target.x) || !std::isfinite(target.y) || !std::isfinite(target.z)) {
        gameObject().world().LogRepeated(
            gameObject().id(), "NavMeshAgent.SetDestination", LogLevel::Warning,
            "NavMeshAgent on " + gameObject().name() +
                ": SetDestination ignored a destination that is not finite.");
        return false;
    }
    // EnsureJoined may build the mesh here, so a first call can take much longer than later ones.
    if (!mesh_ || !mesh_->EnsureJoined(*this)) {
        gameObject().world().LogRepeated(
            gameObject().id(), "NavMeshAgent.SetDestination", LogLevel::Warning,
            "NavMeshAgent on " + gameObject().name() +
                ": SetDestination needs an enabled agent on the navigation mesh.");
        return false;
    }
    return mesh_->SetDestination(*this, target);
}

void NavMeshAgent::ResetPath() {
    if (mesh_) mesh_->ResetPath(*this);
    // Cleared here as well, so the flags drop even without a module.
    hasPath_ = false;
    partial_ = false;
}

bool NavMeshAgent::hasPath() const {
    return slot_ >= 0 && hasPath_;
}

float NavMeshAgent::remainingDistance() const {
    return mesh_ && hasPath() ? mesh_->RemainingDistance(*this) : 0.f;
}

glm::vec3 NavMeshAgent::destination() const {
    return target_;
}

glm::vec3 NavMeshAgent::velocity() const {
    return slot_ >= 0 ? velocity_ : glm::vec3(0.f);
}

bool NavMeshAgent::Warp(const glm::vec3& position) {
    if (!std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(position.z)) {
        gameObject().world().LogRepeated(gameObject().id(), "NavMeshAgent.Warp", LogLevel::Warning,
                                         "NavMeshAgent on " + gameObject().name() +
                                             ": Warp ignored a position that is not finite.");
        return false;
    }
    return mesh_ && mesh_->Warp(*this, position);
}

bool NavMeshAgent::isOnNavMesh() const {
    // Each build or unload bumps the module's version: a slot taken at version 3 stops counting
    // once it reads 4.
    return slot_ >= 0 && mesh_ && meshVersion_ == mesh_->version();
}

}  // namespace platform
