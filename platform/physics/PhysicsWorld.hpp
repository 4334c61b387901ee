// The physics module of a world: Bullet's world, collider registry, stepping, queries and events.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "platform/core/EngineModule.hpp"
#include "platform/core/Ref.hpp"
#include "platform/core/RepeatedFault.hpp"
#include "platform/physics/RaycastHit.hpp"

class btCollisionShape;
class btCollisionWorld;
class btTransform;

namespace platform {

namespace physics_detail {
class LeafSource;
}

class CharacterController;
class Collider;
class GameObject;
class Rigidbody;
class Transform;
class World;
struct LineSegment;
struct SweptTouch;

// Events of a physics step come from Bullet's contact manifolds, diffed against the last step:
// enter on the first step two colliders touch, stay on every later step while they do, exit once.
// They go to every component (enabled or not) of each collider's object, naming the other
// collider. Triggers pair with anything but other triggers; collisions need a rigid body on one
// side: a dynamic one, or a kinematic one, which reports touching static colliders and other
// kinematic bodies without pushing them (a character controller's moves report through its own
// hit callback instead).
// A trigger that a controller's move or a fast body's step passed through without ending inside
// it touches for one step all the same (enter, then exit at the next step).
// A collider that is disabled or deactivated leaves its pairs: the other side gets its exit at
// the next step and the one that left gets nothing. A destroyed collider's partners get their
// exit during the destroy, while it still exists; nothing is ever sent to or about a freed one.
// Its members live in PhysicsWorld.cpp (lifetime, registration, sync, the step),
// PhysicsWorldCasts.cpp (casts, normal signs) and PhysicsWorldEvents.cpp (events, swept triggers).
class PhysicsWorld : public EngineModule {
  public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;

    // Closest non-trigger hit along the segment, skipping colliders that contain `origin`.
    // Writes `hit` only on a hit.
    bool Cast(const glm::vec3& origin, const glm::vec3& unitDirection, float length, int layerMask,
              RaycastHit* hit);

    // See Physics::HitNormalSigns.
    bool HitNormalSigns(const LineSegment* segments, size_t count, int axis, int layerMask,
                        unsigned& signs);
    bool HitNormalSigns(const LineSegment* segments, size_t count, int layerMask, unsigned& xSigns,
                        unsigned& zSigns);

    glm::vec3 gravity() const { return gravity_; }
    void SetGravity(const glm::vec3& g);  // not finite: ignored with a warning

    // Brings Bullet's copies of moved colliders up to date; cheap when nothing moved.
    void SyncTransforms();

    size_t colliderCount() const { return colliders_.size(); }
    // Bumped whenever a collider or body joins, leaves or is rebuilt.
    uint64_t topology() const { return topology_; }
    // Bullet's world, for the character controller's sweeps.
    btCollisionWorld& collisionWorld();

    // Shortcuts that leave every result the same bit for bit. Short casts take what lies around
    // them from a list kept of the broadphase's boxes near the last ones, dropped whenever the
    // broadphase changes (a collider moved, joined or left, a step), so a burst of probes in one
    // place walks the broadphase once; they meet the same objects in the same order as a walk.
    // A cast passing well clear above or below a height field does not test its triangles, and
    // a sweep is handed only the field's triangles near it.
    // HitNormalSigns answers only with them. Off, every cast walks the broadphase and tests all
    // it meets in full: for tests and benchmarks that compare the two.
    void SetQueryShortcuts(bool on) { queryShortcuts_ = on; }
    struct QueryCounts {
        uint64_t walks = 0;    // casts that walked the broadphase
        uint64_t gathers = 0;  // lists taken
        uint64_t local = 0;    // casts answered from a list
    };
    const QueryCounts& queryCounts() const { return queryCounts_; }

    void PhysicsStep(float dt) override;
    void SceneUnloaded() override;
    void EndFrame() override;

    // An error that bad input may repeat every step (a motion that is not finite): the first
    // line, then a count once a second, per object and call.
    void ReportRepeated(const GameObject& object, std::string_view call, std::string_view text);

  private:
    friend class Collider;
    friend class Rigidbody;
    friend class CharacterController;
    struct Impl;
    struct PairRecord;

    // Registration, from the components' enable/disable/destroy.
    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c);
    void ColliderDestroyed(Collider& c);
    void AddBody(Rigidbody& rb);
    void RemoveBody(Rigidbody& rb);
    void RebuildBody(Rigidbody& rb);
    void CreateOwnObject(Collider& c);
    void DestroyOwnObject(Collider& c);
    void SyncCollider(Collider& c);
    void SyncBody(Rigidbody& rb);
    // HitNormalSigns for x, z or both in one pass over what the segments may reach.
    bool HitNormalSigns(const LineSegment* segments, size_t count, int layerMask, bool x, bool z,
                        unsigned& xSigns, unsigned& zSigns);
    // Where sweeps find what lies along their way when the shortcuts are on.
    physics_detail::LeafSource* NearbyLeaves();
    // Called after the controller wrote its own transform, so a lone move costs no resync.
    void ControllerMoved(CharacterController& cc, uint64_t counterBefore);

    // Notes the triggers a convex shape enters between two poses; they touch its collider in
    // the next step's events.
    void SweepTriggers(Collider& mover, const btCollisionShape& shape, const btTransform& from,
                       const btTransform& to);
    void SweepTriggersInto(std::vector<SweptTouch>& into, Collider& mover,
                           const btCollisionShape& shape, const btTransform& from,
                           const btTransform& to);
    // Sweeps the parts of every body that moved further than its thinnest half extent this step.
    void SweepFastBodies();

    void PrepareBodies(float dt);
    void ReadBackBodies(float dt);
    void DispatchEvents();
    // Calls the trigger or collision callback of `kind` on every component of the receiver's
    // object; `contacts` are the step's raw contacts of the pair.
    void Deliver(int kind, bool trigger, Collider& receiver, Collider& other, const void* contacts,
                 uint32_t count, bool receiverIsA);

    World& world_;
    std::unique_ptr<Impl> impl_;
    std::vector<Collider*> colliders_;
    std::vector<Rigidbody*> bodies_;
    // Their transforms, by the same slots: the sync's scan reads only these and the versions.
    std::vector<const Transform*> colliderTransforms_, bodyTransforms_;
    glm::vec3 gravity_{0.f, -9.81f, 0.f};
    uint64_t syncedCounter_ = ~uint64_t{0};
    uint64_t topology_ = 0;
    int triggerCount_ = 0;            // registered triggers: no sweeps without any
    bool collisionBusy_ = false;      // the shared collision record is in use
    std::vector<Collider*> rescale_;  // scratch: colliders whose scale changed
    RepeatedFault faults_;
    bool queryShortcuts_ = true;
    QueryCounts queryCounts_;
};

}  // namespace platform
