// Base of every collider: shape on an object, layer from the object, trigger flag, world bounds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>

#include "platform/core/Component.hpp"
#include "platform/physics/Bounds.hpp"

class btCollisionObject;
class btCollisionShape;

namespace platform {

class PhysicsWorld;
class Rigidbody;
struct LineSegment;

class Collider : public Component {
  public:
    ~Collider() override;

    // Triggers report overlaps and are ignored by casts and moves.
    // Read live by queries; call Refresh() after changing it so dynamic bodies see it too.
    bool isTrigger = false;

    // World axis-aligned box around the shape, from the transform as it is now.
    Bounds bounds() const;
    // The enabled rigid body on this object whose body this collider is part of, if any.
    Rigidbody* attachedRigidbody() const;
    // Rebuilds the shape after its fields changed once the object is live.
    void Refresh();

    // True while registered with the physics world (enabled on an active object, valid shape).
    bool isRegistered() const { return registered_; }
    // Whether the world point is inside the shape (casts never report a collider holding their
    // start).
    virtual bool ContainsPoint(const glm::vec3& world) const = 0;
    // Adds the signs (Physics::kSign*) the x (axis 0) or z (axis 2) component of a hit normal
    // can take when casts along these segments hit this shape; false when it cannot tell.
    virtual bool HitNormalSigns(const LineSegment* segments, size_t count, int axis,
                                unsigned& signs) const {
        (void)segments, (void)count, (void)axis, (void)signs;
        return false;
    }
    // True only when a cast from `from` to `to` certainly misses the shape, told cheaply.
    virtual bool SurelyMissedBy(const glm::vec3& from, const glm::vec3& to) const {
        (void)from, (void)to;
        return false;
    }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  protected:
    Collider();

    // The shape in the collider's own space with the object's scale applied; null on bad data
    // (the collider then logs and takes no part in physics). `offset` is the shape's origin in
    // object space (before scale); the shape is built around it.
    virtual std::unique_ptr<btCollisionShape> BuildShape(const glm::vec3& scale,
                                                         glm::vec3& offset) = 0;
    // Object-space (unscaled) box around the shape; bounds() transforms it unless a shape
    // knows its world box exactly.
    virtual Bounds LocalBounds() const = 0;
    virtual Bounds WorldBounds() const;
    // Frees the Bullet copies; shapes that borrow their own data call it before that data goes.
    void ReleaseBullet();
    // Character controllers are kinematic objects the world never moves; they move themselves.
    virtual bool isController() const { return false; }
    // Static ground shapes (mesh, height field) never contain a query's start.
    virtual bool isConcave() const { return false; }

  private:
    friend class PhysicsWorld;
    friend class CharacterController;

    std::unique_ptr<btCollisionShape> shape_;
    std::unique_ptr<btCollisionObject> object_;  // own object when not part of a rigid body
    Rigidbody* body_ = nullptr;                  // rigid body whose compound holds the shape
    int childIndex_ = -1;
    int slot_ = -1;  // index in the world's collider list
    glm::vec3 offset_{0.f};
    glm::vec3 builtScale_{1.f};
    uint64_t syncedVersion_ = ~uint64_t{0};
    bool registered_ = false;
    bool builtTrigger_ = false;
};

}  // namespace platform
