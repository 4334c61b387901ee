// A navigation agent: moves its object along paths on the level's navigation mesh, in a crowd.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/Component.hpp"

namespace platform {

class NavMesh;

// Enabled, the agent joins the crowd at the mesh point nearest its object; disabled, it leaves
// and its object stays where it is. The crowd moves the object every physics step (fixed time,
// so the motion does not depend on the frame rate), keeping it on the mesh surface.
class NavMeshAgent : public Component {
  public:
    NavMeshAgent();
    ~NavMeshAgent() override;

    // Read every step, so they may change at any time.
    float speed = 3.5f;                 // m/s
    float acceleration = 8.f;           // m/s²
    float angularSpeed = 120.f;         // degrees/s, the object turns to face its motion
    float stoppingDistance = 0.f;       // m
    float radius = 0.5f, height = 2.f;  // m
    bool updateRotation = true;

    // False when no path can be found (the nearest point on the mesh is used).
    bool SetDestination(const glm::vec3& target);
    void ResetPath();
    bool hasPath() const;
    float remainingDistance() const;  // along the path; 0 without one
    glm::vec3 destination() const;
    glm::vec3 velocity() const;
    bool Warp(const glm::vec3& position);  // false when off the mesh
    bool isOnNavMesh() const;
    bool isStopped = false;  // true: keeps its path but does not move

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    friend class NavMesh;

    NavMesh* mesh_ = nullptr;   // the module of this agent's world
    int slot_ = -1;             // index in the crowd; -1 while not in it
    bool pendingJoin_ = false;  // enabled before the mesh existed: joins at the first need
    bool hasPath_ = false;
    bool partial_ = false;  // the path ends short of the destination
    glm::vec3 destination_{0.f};
    glm::vec3 target_{0.f};  // the mesh point the path leads to
    glm::vec3 velocity_{0.f};
    uint64_t meshVersion_ = 0;  // the mesh this agent's crowd slot belongs to
};

}  // namespace platform
