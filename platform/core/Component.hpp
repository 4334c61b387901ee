// Base class of every behaviour attached to a game object, with its lifecycle callbacks.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/ComponentType.hpp"
#include "platform/core/Object.hpp"

namespace platform {

class GameObject;
class Transform;
class Routine;
struct RoutineState;
class Collider;
struct Collision;
struct ControllerColliderHit;

class RoutineHandle {
  public:
    RoutineHandle() = default;
    explicit RoutineHandle(uint64_t id) : id_(id) {}
    uint64_t id() const { return id_; }
    explicit operator bool() const { return id_ != 0; }

  private:
    uint64_t id_ = 0;
};

// Override callbacks in the public section: the world dispatches per-frame callbacks only to
// classes that declare them.
class Component : public Object {
  public:
    Component() = default;
    ~Component() override;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    const ComponentType& type() const { return *type_; }

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const;
    bool started() const { return started_; }

    // Lifecycle.
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    virtual void OnUpdate() {}
    virtual void OnFixedUpdate() {}
    virtual void OnLateUpdate() {}
    virtual void OnPlatformLateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Physics events (the physics layer calls these on every component of the object).
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnControllerColliderHit(const ControllerColliderHit&) {}

    // Call-by-name timers (operations from the type's message table).
    void Invoke(std::string_view operation, float delaySeconds);
    void InvokeRepeating(std::string_view operation, float delaySeconds, float rateSeconds);
    void CancelInvoke(std::string_view operation);
    void CancelInvoke();
    bool IsInvoking(std::string_view operation) const;

    // Routines run to their first wait before this returns.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    template <class T>
    T* GetComponent() const;

  private:
    friend class World;
    friend class GameObject;

    GameObject* gameObject_ = nullptr;
    const ComponentType* type_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool enabledState_ = false;  // OnEnable ran and OnDisable has not
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyNotified_ = false;     // disable and destroy callbacks ran as its object went
    int slots_[4] = {-1, -1, -1, -1};  // positions in the world's call lists
    std::vector<RoutineState*> routines_;
    uint32_t typeSlot_ = UINT32_MAX;  // place in the world's index by type
};

}  // namespace platform
