#include "platform/physics/Collider.hpp"

#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <btBulletCollisionCommon.h>

#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/physics/Rigidbody.hpp"

namespace platform {

Collider::Collider() = default;
Collider::~Collider() {
    ReleaseBullet();
}

void Collider::ReleaseBullet() {
    // Only reached unregistered: the world removes objects from Bullet before they go.
    object_.reset();
    shape_.reset();
}

Bounds Collider::bounds() const {
    return WorldBounds();
}

Bounds Collider::WorldBounds() const {
    const Bounds local = LocalBounds();
    const glm::mat4& m = transform().localToWorldMatrix();
    // Exact box around the transformed box: centre moves, extents through |M|.
    const glm::vec3 c = glm::vec3(m * glm::vec4(local.center, 1.f));
    const glm::mat3 a(glm::abs(glm::vec3(m[0])), glm::abs(glm::vec3(m[1])),
                      glm::abs(glm::vec3(m[2])));
    return Bounds{c, a * local.extents};
}

Rigidbody* Collider::attachedRigidbody() const {
    if (body_) return body_;
    auto* rb = GetComponent<Rigidbody>();
    return rb && rb->isActiveAndEnabled() ? rb : nullptr;
}

void Collider::Refresh() {
    // Also gives a collider whose data was bad when it was enabled another chance.
    if (!isActiveAndEnabled()) return;
    PhysicsWorld& pw = gameObject().world().Module<PhysicsWorld>();
    pw.RemoveCollider(*this);
    pw.AddCollider(*this);
}

void Collider::OnEnable() {
    gameObject().world().Module<PhysicsWorld>().AddCollider(*this);
}

void Collider::OnDisable() {
    if (auto* pw = gameObject().world().FindModule<PhysicsWorld>()) pw->RemoveCollider(*this);
}

void Collider::OnDestroy() {
    if (auto* pw = gameObject().world().FindModule<PhysicsWorld>()) pw->ColliderDestroyed(*this);
}

}  // namespace platform
