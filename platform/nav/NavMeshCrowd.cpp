// The crowd and its agents: joining and leaving, paths and their ends, warps, and the crowd's
// step with the physics that moves the agents' objects.
#include "platform/nav/NavMesh.hpp"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "platform/core/GameObject.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/World.hpp"
#include "platform/nav/NavMeshAgent.hpp"
#include "platform/nav/NavMeshImpl.hpp"

namespace platform {

using namespace nav_detail;

namespace {
// The turn about y that takes +z to the unit flat direction (x, z), without trigonometry: the
// half-angle forms, each divided by a term of at least the square root of a half.
glm::quat YawTowards(float x, float z) {
    if (z >= 0.f) {
        const float w = std::sqrt(0.5f * (1.f + z));
        return glm::quat(w, 0.f, x / (2.f * w), 0.f);
    }
    const float y = std::copysign(std::sqrt(0.5f * (1.f - z)), x);
    return glm::quat(x / (2.f * y), 0.f, y, 0.f);
}
}  // namespace

void NavMesh::AgentGone(NavMeshAgent& a) {
    AgentDisabled(a);
    known_.erase(std::remove(known_.begin(), known_.end(), &a), known_.end());
    a.mesh_ = nullptr;
}

void NavMesh::ClearCrowd() {
    for (size_t i = 0; i < agents_.size(); ++i)
        if (NavMeshAgent* a = agents_[i]) {
            if (impl_->crowd) impl_->crowd->removeAgent(int(i));
            a->slot_ = -1;
            a->hasPath_ = false;
            a->velocity_ = glm::vec3(0.f);
            a->pendingJoin_ = true;
        }
    agents_.clear();
}

// ---------------------------------------------------------------- agents

void NavMesh::AgentEnabled(NavMeshAgent& a) {
    if (std::find(known_.begin(), known_.end(), &a) == known_.end()) known_.push_back(&a);
    if (std::find(pending_.begin(), pending_.end(), &a) != pending_.end() || a.slot_ >= 0) return;
    if (impl_->mesh) {
        Join(a, a.transform().position());
        return;
    }
    // The scene may still be coming up: the mesh is built at the first need, not here.
    a.pendingJoin_ = true;
    pending_.push_back(&a);
}

void NavMesh::AgentDisabled(NavMeshAgent& a) {
    pending_.erase(std::remove(pending_.begin(), pending_.end(), &a), pending_.end());
    a.pendingJoin_ = false;
    Leave(a);
}

void NavMesh::Join(NavMeshAgent& a, const glm::vec3& at) {
    Impl& m = *impl_;
    if (!m.crowd || a.slot_ >= 0) return;
    glm::vec3 onMesh;
    if (!Finite(at) || !m.Nearest(at, settings.joinSearchExtent, onMesh)) {
        world_.LogRepeated(a.gameObject().id(), "NavMeshAgent", LogLevel::Warning,
                           "NavMeshAgent on " + a.gameObject().name() +
                               ": no navigation mesh near its position; it stays where it is.");
        return;
    }
    dtCrowdAgentParams p{};
    p.radius = std::min(Sane(a.radius, 0.5f), m.crowd->getQueryHalfExtents()[0] * 0.5f);
    p.height = std::max(Sane(a.height, 2.f), 0.01f);
    p.maxAcceleration = Sane(a.acceleration, 0.f);
    p.maxSpeed = a.isStopped ? 0.f : Sane(a.speed, 0.f);
    p.collisionQueryRange = std::max(p.radius, 0.1f) * 12.f;
    p.pathOptimizationRange = std::max(p.radius, 0.1f) * 30.f;
    p.separationWeight = 2.f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                    DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    p.obstacleAvoidanceType = 0;
    p.queryFilterType = 0;
    const int slot = m.crowd->addAgent(&onMesh.x, &p);
    if (slot < 0) {
        world_.LogRepeated(a.gameObject().id(), "NavMeshAgent", LogLevel::Warning,
                           "NavMeshAgent on " + a.gameObject().name() +
                               ": the crowd is full; it stays where it is.");
        return;
    }
    if (size_t(slot) >= agents_.size()) agents_.resize(size_t(slot) + 1, nullptr);
    agents_[size_t(slot)] = &a;
    a.slot_ = slot;
    a.meshVersion_ = version_;
    a.hasPath_ = false;
    a.partial_ = false;
    a.velocity_ = glm::vec3(0.f);
    a.target_ = m.Ground(&onMesh.x);
    a.transform().SetPosition(a.target_);
}

void NavMesh::Leave(NavMeshAgent& a) {
    if (a.slot_ >= 0 && size_t(a.slot_) < agents_.size() && agents_[size_t(a.slot_)] == &a) {
        if (impl_->crowd) impl_->crowd->removeAgent(a.slot_);
        agents_[size_t(a.slot_)] = nullptr;
    }
    a.slot_ = -1;
    a.hasPath_ = false;
    a.partial_ = false;
    a.velocity_ = glm::vec3(0.f);
}

bool NavMesh::EnsureJoined(NavMeshAgent& a) {
    if (a.slot_ >= 0) return true;
    if (!a.isActiveAndEnabled()) return false;
    if (!EnsureBuilt()) return false;
    if (a.slot_ >= 0) return true;  // the build took it in with the others waiting
    pending_.erase(std::remove(pending_.begin(), pending_.end(), &a), pending_.end());
    a.pendingJoin_ = false;
    Join(a, a.transform().position());
    return a.slot_ >= 0;
}

bool NavMesh::SetDestination(NavMeshAgent& a, const glm::vec3& target) {
    Impl& m = *impl_;
    dtCrowdAgent* ag = m.crowd->getEditableAgent(a.slot_);
    glm::vec3 end;
    // Most targets lie on the mesh: a small search first, the wide one only when that misses.
    dtPolyRef endRef = m.Nearest(target, settings.joinSearchExtent, end);
    if (!endRef) endRef = m.Nearest(target, settings.destinationSearchExtent, end);
    if (!endRef) {
        ResetPath(a);
        return false;
    }
    a.destination_ = target;
    // A target that moved a little (a chase) slides the end of the path along the surface:
    // no new search while that reaches it.
    if (a.hasPath_ && !a.partial_ && ag->targetState == DT_CROWDAGENT_TARGET_VALID &&
        !ag->targetReplan && dtVdist2DSqr(ag->targetPos, &end.x) < 25.f &&
        ag->corridor.moveTargetPosition(&end.x, m.query, &m.filter) &&
        ag->corridor.getLastPoly() == endRef &&
        dtVdist2DSqr(ag->corridor.getTarget(), &end.x) < 1e-4f) {
        ag->targetRef = endRef;
        dtVcopy(ag->targetPos, &end.x);
        ag->ncorners = 0;  // stale until the next step finds them
        a.target_ = m.Ground(&end.x);
        return true;
    }
    const dtPolyRef startRef = ag->corridor.getFirstPoly();
    int count = 0;
    const dtStatus status = m.query->findPath(startRef, endRef, ag->npos, &end.x, &m.filter, m.path,
                                              &count, kMaxPathPolys);
    if (dtStatusFailed(status) || count == 0) {
        ResetPath(a);
        return false;
    }
    // A search cut short by its budget is not proof that the target is out of reach: the crowd
    // replans as the agent nears the end of what was found.
    const bool unreachable = m.path[count - 1] != endRef &&
                             !dtStatusDetail(status, DT_OUT_OF_NODES) &&
                             !dtStatusDetail(status, DT_BUFFER_TOO_SMALL);
    glm::vec3 goal = end;
    dtPolyRef goalRef = endRef;
    if (m.path[count - 1] != endRef) {
        goalRef = m.path[count - 1];
        float closest[3];
        if (dtStatusSucceed(m.query->closestPointOnPoly(goalRef, &end.x, closest, nullptr)))
            goal = glm::vec3(closest[0], closest[1], closest[2]);
    }
    ag->corridor.setCorridor(&goal.x, m.path, count);
    ag->ncorners = 0;  // stale until the next step finds them
    ag->boundary.reset();
    ag->targetRef = unreachable ? goalRef : endRef;
    dtVcopy(ag->targetPos, unreachable ? &goal.x : &end.x);
    ag->targetState = DT_CROWDAGENT_TARGET_VALID;
    ag->targetPathqRef = DT_PATHQ_INVALID;
    ag->targetReplan = false;
    ag->targetReplanTime = 0.f;
    ag->partial = m.path[count - 1] != endRef;
    a.partial_ = unreachable;
    a.target_ = m.Ground(unreachable ? &goal.x : &end.x);
    a.hasPath_ = true;
    return !unreachable;
}

void NavMesh::ResetPath(NavMeshAgent& a) {
    if (a.slot_ >= 0 && impl_->crowd) impl_->crowd->resetMoveTarget(a.slot_);
    a.hasPath_ = false;
    a.partial_ = false;
}

bool NavMesh::Warp(NavMeshAgent& a, const glm::vec3& position) {
    if (!a.isActiveAndEnabled() || !EnsureBuilt()) return false;
    glm::vec3 onMesh;
    if (!impl_->Nearest(position, settings.joinSearchExtent, onMesh)) return false;
    pending_.erase(std::remove(pending_.begin(), pending_.end(), &a), pending_.end());
    a.pendingJoin_ = false;
    Leave(a);
    Join(a, impl_->Ground(&onMesh.x));
    return a.slot_ >= 0;
}

float NavMesh::RemainingDistance(const NavMeshAgent& a) const {
    Impl& m = *impl_;
    if (a.slot_ < 0 || !a.hasPath_ || !m.crowd) return 0.f;
    const dtCrowdAgent* ag = m.crowd->getAgent(a.slot_);
    // The corners reach the end: they are the whole rest of the path.
    if (ag->ncorners > 0 && (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END)) {
        float d = dtVdist(ag->npos, ag->cornerVerts);
        for (int i = 1; i < ag->ncorners; ++i)
            d += dtVdist(&ag->cornerVerts[(i - 1) * 3], &ag->cornerVerts[i * 3]);
        return d;
    }
    const dtPathCorridor& c = ag->corridor;
    int n = 0;
    if (dtStatusFailed(m.query->findStraightPath(ag->npos, c.getTarget(), c.getPath(),
                                                 c.getPathCount(), m.straight, nullptr, nullptr, &n,
                                                 kMaxStraight)) ||
        n == 0)
        return dtVdist(ag->npos, c.getTarget());
    float d = dtVdist(ag->npos, m.straight);
    for (int i = 1; i < n; ++i) d += dtVdist(&m.straight[(i - 1) * 3], &m.straight[i * 3]);
    // A path longer than the straight-path buffer: the rest as the crow flies.
    if (n == kMaxStraight) d += dtVdist(&m.straight[(n - 1) * 3], c.getTarget());
    return d;
}

// ---------------------------------------------------------------- step

void NavMesh::PhysicsStep(float dt) {
    if (!pending_.empty() && EnsureBuilt()) {
        std::vector<NavMeshAgent*> waiting;
        waiting.swap(pending_);
        for (NavMeshAgent* a : waiting) {
            a->pendingJoin_ = false;
            if (a->isActiveAndEnabled() && a->slot_ < 0) Join(*a, a->transform().position());
        }
    }
    Impl& m = *impl_;
    if (!m.crowd) return;
    bool any = false;
    for (size_t i = 0; i < agents_.size(); ++i) {
        NavMeshAgent* a = agents_[i];
        if (!a) continue;
        any = true;
        dtCrowdAgent* ag = m.crowd->getEditableAgent(int(i));
        // Fields may change at any time; the crowd hears of it when they do.
        dtCrowdAgentParams p = ag->params;
        p.radius = std::min(Sane(a->radius, 0.5f), m.crowd->getQueryHalfExtents()[0] * 0.5f);
        p.height = std::max(Sane(a->height, 2.f), 0.01f);
        p.maxAcceleration = Sane(a->acceleration, 0.f);
        p.maxSpeed = a->isStopped ? 0.f : Sane(a->speed, 0.f);
        if (p.radius != ag->params.radius || p.height != ag->params.height ||
            p.maxAcceleration != ag->params.maxAcceleration || p.maxSpeed != ag->params.maxSpeed) {
            p.collisionQueryRange = std::max(p.radius, 0.1f) * 12.f;
            p.pathOptimizationRange = std::max(p.radius, 0.1f) * 30.f;
            m.crowd->updateAgentParameters(int(i), &p);
        }
        // Avoidance steers round other agents only (the path already keeps off walls): an
        // agent with no one near skips it.
        if (ag->nneis > 0)
            ag->params.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
        else
            ag->params.updateFlags &= static_cast<unsigned char>(~DT_CROWD_OBSTACLE_AVOIDANCE);
        if (a->isStopped) {
            // Keeps its path, holds its place.
            dtVset(ag->vel, 0.f, 0.f, 0.f);
            dtVset(ag->dvel, 0.f, 0.f, 0.f);
            dtVset(ag->nvel, 0.f, 0.f, 0.f);
        }
    }
    if (!any) return;
    m.crowd->update(dt, nullptr);

    for (size_t i = 0; i < agents_.size(); ++i) {
        NavMeshAgent* a = agents_[i];
        if (!a) continue;
        dtCrowdAgent* ag = m.crowd->getEditableAgent(int(i));
        if (a->isStopped) {
            // Pushed by no one: separation would otherwise slide a stopped agent.
            dtVset(ag->vel, 0.f, 0.f, 0.f);
        }
        const glm::vec3 pos = m.Ground(ag->npos);
        const glm::vec3 vel(ag->vel[0], ag->vel[1], ag->vel[2]);
        a->velocity_ = vel;
        Transform& tr = a->transform();
        if (a->hasPath_) {
            const float stop = std::max(Sane(a->stoppingDistance, 0.f), settings.arriveDistance);
            if (ag->targetState == DT_CROWDAGENT_TARGET_VALID && !ag->targetReplan &&
                ag->ncorners > 0 && (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END) &&
                RemainingDistance(*a) <= stop) {
                m.crowd->resetMoveTarget(int(i));
                dtVset(ag->vel, 0.f, 0.f, 0.f);
                dtVset(ag->dvel, 0.f, 0.f, 0.f);
                dtVset(ag->nvel, 0.f, 0.f, 0.f);
                a->velocity_ = glm::vec3(0.f);
                a->hasPath_ = false;
            } else if (ag->targetState == DT_CROWDAGENT_TARGET_FAILED ||
                       ag->targetState == DT_CROWDAGENT_TARGET_NONE) {
                a->hasPath_ = false;
            }
        }
        // Faces its motion, turning at most its angular speed; the pose is written once.
        const glm::vec2 flat(a->velocity_.x, a->velocity_.z);
        if (a->updateRotation && glm::dot(flat, flat) > 1e-4f) {
            const glm::vec2 want = flat / std::sqrt(glm::dot(flat, flat));
            const glm::vec3 f = tr.forward();
            glm::vec2 have(f.x, f.z);
            const float haveLength = std::sqrt(glm::dot(have, have));
            have = haveLength > 1e-6f ? have / haveLength : glm::vec2(0.f, 1.f);
            // The signed turn from the facing to the motion, in (-pi, pi].
            const float delta = std::atan2(have.y * want.x - have.x * want.y, glm::dot(have, want));
            const float maxTurn = glm::radians(Sane(a->angularSpeed, 0.f)) * dt;
            const glm::quat turned =
                std::fabs(delta) <= maxTurn
                    ? YawTowards(want.x, want.y)
                    : glm::angleAxis(std::copysign(maxTurn, delta), glm::vec3(0.f, 1.f, 0.f)) *
                          YawTowards(have.x, have.y);
            if (Finite(pos))
                tr.SetPositionAndRotation(pos, turned);
            else
                tr.SetRotation(turned);
        } else if (Finite(pos)) {
            tr.SetPosition(pos);
        }
    }
}

}  // namespace platform
