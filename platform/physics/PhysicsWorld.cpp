// The physics module's lifetime, collider and body registration, transform sync and the fixed step.
#include "platform/physics/PhysicsWorld.hpp"

#include <LinearMath/btAabbUtil2.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Log.hpp"
#include "platform/core/Transform.hpp"
#include "platform/core/World.hpp"
#include "platform/math/Math.hpp"
#include "platform/physics/BulletConvert.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/physics/PhysicsWorldInternal.hpp"
#include "platform/physics/ShapeQueries.hpp"

namespace platform {

using namespace physics_detail;

namespace {

bool Joins(const Collider& c, bool concave, bool controller) {
    return !c.isTrigger && !concave && !controller;
}

// Continuous collision for a dynamic body, from its size: a step longer than its thinnest half
// extent may carry it through something thin, so such a step is swept and stops at the first
// contact (see DynamicsWorld). The swept sphere is the largest around the body's origin that
// stays inside one of its parts, should Bullet ever sweep the body itself.
// Returns the thinnest half extent (0 for a body without parts).
float SetContinuousCollision(btRigidBody& body, const btCompoundShape& compound, bool dynamic) {
    constexpr float kMinSweptRadius = 0.01f;
    float thinnest = INFINITY, inside = 0.f;
    for (int i = 0; i < compound.getNumChildShapes(); ++i) {
        btVector3 lo, hi;
        compound.getChildShape(i)->getAabb(btTransform::getIdentity(), lo, hi);
        const glm::vec3 half = ToGlm(hi - lo) * 0.5f;
        thinnest = std::min({thinnest, half.x, half.y, half.z});
        // The body's origin in the part's own space (parts are only offset, never turned).
        const glm::vec3 o = -ToGlm(compound.getChildTransform(i).getOrigin());
        const glm::vec3 below = o - ToGlm(lo), above = ToGlm(hi) - o;
        inside = std::max(inside, std::min({below.x, below.y, below.z, above.x, above.y, above.z}));
    }
    if (!(thinnest > 0.f) || !std::isfinite(thinnest)) thinnest = 0.f;
    body.setCcdMotionThreshold(dynamic ? thinnest : 0.f);  // 0: off
    if (dynamic && thinnest > 0.f)
        body.setCcdSweptSphereRadius(Clamp(inside, kMinSweptRadius, thinnest));
    return thinnest;
}

float DampingFrom(float perSecond) {
    // Roughly v *= 1 - d*dt per step, as Bullet applies (1 - damping)^dt.
    return Clamp(1.f - std::exp(-std::max(perSecond, 0.f)), 0.f, 1.f);
}

// Mass as read every step: NaN equals NaN here, or a NaN mass would rebuild its body each step.
bool SameMass(float a, float b) {
    return a == b || (std::isnan(a) && std::isnan(b));
}

bool Differs(const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 d = glm::abs(a - b);
    return d.x > 1e-5f || d.y > 1e-5f || d.z > 1e-5f;
}

}  // namespace

namespace physics_detail {

Collider* ColliderOf(const btCollisionObject* object, int child) {
    if (!object) return nullptr;
    if (KindOf(object) == ObjectKind::Collider)
        return static_cast<Collider*>(object->getUserPointer());
    if (KindOf(object) == ObjectKind::Body) {
        const auto& list = static_cast<Rigidbody*>(object->getUserPointer())->colliders();
        if (child >= 0 && static_cast<size_t>(child) < list.size())
            return list[static_cast<size_t>(child)];
        return list.size() == 1 ? list[0] : nullptr;
    }
    return nullptr;
}

bool InMask(const Collider& collider, int mask) {
    const int layer = collider.gameObject().layer();
    if (layer < 0 || layer > 31) return (mask & 1) != 0;  // out of range reads as layer 0
    return ((static_cast<unsigned>(mask) >> layer) & 1u) != 0;
}

}  // namespace physics_detail

PhysicsWorld::PhysicsWorld(World& world) : world_(world), impl_(std::make_unique<Impl>()) {
    impl_->leaves = std::make_unique<Impl::Leaves>(*impl_, queryShortcuts_, queryCounts_);
}

PhysicsWorld::~PhysicsWorld() {
    faults_.Flush();
    // Objects go before modules, so normally nothing is left; take out whatever is.
    for (Rigidbody* rb : bodies_) {
        if (rb->body_) impl_->dynamics.removeRigidBody(rb->body_.get());
        rb->registered_ = false;
        rb->slot_ = -1;
    }
    for (Collider* c : colliders_) {
        if (c->object_) impl_->dynamics.removeCollisionObject(c->object_.get());
        c->registered_ = false;
        c->slot_ = -1;
    }
}

btCollisionWorld& PhysicsWorld::collisionWorld() {
    return impl_->dynamics;
}

// ---------------------------------------------------------------- registration

namespace {
btTransform PoseOf(const Transform& t, const glm::vec3& offset, bool upright) {
    btTransform x;
    x.setOrigin(ToBt(t.TransformPoint(offset)));
    x.setRotation(upright ? btQuaternion::getIdentity() : ToBt(t.rotation()));
    return x;
}
}  // namespace

void PhysicsWorld::AddCollider(Collider& c) {
    if (c.registered_) return;
    const glm::vec3 scale = c.transform().lossyScale();
    c.shape_ = c.BuildShape(scale, c.offset_);
    if (!c.shape_) return;  // bad data, logged by the shape
    c.builtScale_ = scale;
    c.builtTrigger_ = c.isTrigger;
    c.registered_ = true;
    if (c.builtTrigger_) ++triggerCount_;
    c.slot_ = static_cast<int>(colliders_.size());
    colliders_.push_back(&c);
    colliderTransforms_.push_back(&c.transform());
    ++topology_;
    if (Joins(c, c.isConcave(), c.isController())) {
        if (auto* rb = c.GetComponent<Rigidbody>(); rb && rb->registered_) {
            RebuildBody(*rb);
            return;
        }
    }
    CreateOwnObject(c);
}

void PhysicsWorld::RemoveCollider(Collider& c) {
    if (!c.registered_) return;
    c.registered_ = false;
    if (c.builtTrigger_) --triggerCount_;
    Collider* last = colliders_.back();
    colliders_[static_cast<size_t>(c.slot_)] = last;
    colliderTransforms_[static_cast<size_t>(c.slot_)] = colliderTransforms_.back();
    last->slot_ = c.slot_;
    colliders_.pop_back();
    colliderTransforms_.pop_back();
    c.slot_ = -1;
    ++topology_;
    if (Rigidbody* rb = c.body_) {
        RebuildBody(*rb);  // drops the compound that holds our shape
        c.body_ = nullptr;
        c.childIndex_ = -1;
    }
    DestroyOwnObject(c);
    c.shape_.reset();
}

void PhysicsWorld::CreateOwnObject(Collider& c) {
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(c.shape_.get());
    object->setUserPointer(&c);
    SetKind(*object, ObjectKind::Collider);
    object->setWorldTransform(PoseOf(c.transform(), c.offset_, c.isController()));
    Group group, mask;
    if (c.isTrigger) {
        object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                                  btCollisionObject::CF_NO_CONTACT_RESPONSE);
        object->setActivationState(DISABLE_DEACTIVATION);
        group = Group::Trigger;
        mask = kMaskTrigger;
    } else if (c.isController()) {
        object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
        object->setActivationState(DISABLE_DEACTIVATION);
        group = Group::Character;
        mask = kMaskCharacter;
    } else {
        object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        object->setActivationState(
            ISLAND_SLEEPING);  // never stepped; bodies and triggers wake pairs
        group = Group::Static;
        mask = kMaskStatic;
    }
    impl_->dynamics.addCollisionObject(object.get(), Bits(group), Bits(mask));
    c.object_ = std::move(object);
    c.syncedVersion_ = c.transform().version();
}

void PhysicsWorld::DestroyOwnObject(Collider& c) {
    if (!c.object_) return;
    impl_->dynamics.removeCollisionObject(c.object_.get());
    c.object_.reset();
}

void PhysicsWorld::AddBody(Rigidbody& rb) {
    if (rb.registered_) return;
    rb.registered_ = true;
    rb.slot_ = static_cast<int>(bodies_.size());
    bodies_.push_back(&rb);
    bodyTransforms_.push_back(&rb.transform());
    RebuildBody(rb);
}

void PhysicsWorld::RemoveBody(Rigidbody& rb) {
    if (!rb.registered_) return;
    if (rb.body_) {
        rb.velocity_ = ToGlm(rb.body_->getLinearVelocity());
        impl_->dynamics.removeRigidBody(rb.body_.get());
    }
    rb.body_.reset();
    rb.compound_.reset();
    rb.registered_ = false;
    Rigidbody* last = bodies_.back();
    bodies_[static_cast<size_t>(rb.slot_)] = last;
    bodyTransforms_[static_cast<size_t>(rb.slot_)] = bodyTransforms_.back();
    last->slot_ = rb.slot_;
    bodies_.pop_back();
    bodyTransforms_.pop_back();
    rb.slot_ = -1;
    ++topology_;
    // Its colliders stand on their own again.
    for (Collider* c : rb.colliders_) {
        c->body_ = nullptr;
        c->childIndex_ = -1;
        if (c->registered_) CreateOwnObject(*c);
    }
    rb.colliders_.clear();
}

void PhysicsWorld::RebuildBody(Rigidbody& rb) {
    auto& dyn = impl_->dynamics;
    glm::vec3 angular(0.f);
    if (rb.body_) {
        if (!rb.builtKinematic_) rb.velocity_ = ToGlm(rb.body_->getLinearVelocity());
        angular = ToGlm(rb.body_->getAngularVelocity());
        dyn.removeRigidBody(rb.body_.get());
    }
    rb.body_.reset();
    rb.compound_.reset();
    for (Collider* c : rb.colliders_) {
        c->body_ = nullptr;
        c->childIndex_ = -1;
    }
    rb.colliders_.clear();
    ++topology_;

    const Transform& t = rb.transform();
    const glm::vec3 scale = t.lossyScale();
    for (const auto& comp : rb.gameObject().components()) {
        auto* c = dynamic_cast<Collider*>(comp.get());
        if (!c || !c->registered_ || !Joins(*c, c->isConcave(), c->isController())) continue;
        DestroyOwnObject(*c);
        c->body_ = &rb;
        c->childIndex_ = static_cast<int>(rb.colliders_.size());
        rb.colliders_.push_back(c);
    }
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(rb.colliders_.size()));
    for (Collider* c : rb.colliders_) {
        btTransform local = btTransform::getIdentity();
        local.setOrigin(ToBt(c->offset_ * scale));
        compound->addChildShape(local, c->shape_.get());
    }
    if (rb.colliders_.empty())
        compound->addChildShape(btTransform::getIdentity(), &impl_->placeholder);

    const bool kinematic = rb.isKinematic;
    const float mass = rb.mass > 1e-4f ? rb.mass : 1e-4f;  // NaN too
    if (!(rb.mass > 0.f) && !kinematic)
        Log::Warning("Rigidbody on " + rb.gameObject().name() + " has mass " +
                     std::to_string(rb.mass) + "; using a tiny positive mass.");
    btVector3 inertia(0, 0, 0);
    if (!kinematic) compound->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(kinematic ? 0.f : mass, nullptr, compound.get(),
                                                  inertia);
    auto body = std::make_unique<btRigidBody>(info);
    body->setUserPointer(&rb);
    SetKind(*body, ObjectKind::Body);
    btTransform pose;
    pose.setOrigin(ToBt(t.position()));
    pose.setRotation(ToBt(t.rotation()));
    body->setWorldTransform(pose);
    body->setInterpolationWorldTransform(pose);
    body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    int flags = body->getCollisionFlags();
    if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    if (rb.colliders_.empty()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    body->setCollisionFlags(flags);
    body->setActivationState(DISABLE_DEACTIVATION);
    rb.thinnest_ =
        rb.colliders_.empty() ? 0.f : SetContinuousCollision(*body, *compound, !kinematic);
    dyn.addRigidBody(body.get(), Bits(kinematic ? Group::Kinematic : Group::Dynamic),
                     Bits(kinematic ? kMaskKinematic : kMaskDynamic));
    if (!kinematic) {
        body->setLinearVelocity(ToBt(rb.velocity_));
        body->setAngularVelocity(ToBt(angular));
    }
    rb.body_ = std::move(body);
    ++rb.builds_;
    rb.compound_ = std::move(compound);
    rb.builtKinematic_ = kinematic;
    rb.builtMass_ = rb.mass;
    rb.builtScale_ = scale;
    rb.syncedVersion_ = t.version();
}

// ---------------------------------------------------------------- transforms

void PhysicsWorld::SyncCollider(Collider& c) {
    const Transform& t = c.transform();
    if (Differs(t.lossyScale(), c.builtScale_)) {
        rescale_.push_back(&c);
        return;
    }
    c.object_->setWorldTransform(PoseOf(t, c.offset_, c.isController()));
    impl_->dynamics.updateSingleAabb(c.object_.get());
    c.syncedVersion_ = t.version();
}

void PhysicsWorld::SyncBody(Rigidbody& rb) {
    const Transform& t = rb.transform();
    if (t.version() == rb.syncedVersion_ || !rb.body_) return;
    if (Differs(t.lossyScale(), rb.builtScale_)) {
        // Shapes carry the scale: rebuild them, then the body.
        for (Collider* c : std::vector<Collider*>(rb.colliders_)) {
            RemoveCollider(*c);
            AddCollider(*c);
        }
        RebuildBody(rb);
        return;
    }
    btTransform pose;
    pose.setOrigin(ToBt(t.position()));
    pose.setRotation(ToBt(t.rotation()));
    rb.body_->setWorldTransform(pose);
    // A kinematic body keeps its old interpolation pose so the step derives its velocity.
    if (!rb.builtKinematic_) rb.body_->setInterpolationWorldTransform(pose);
    impl_->dynamics.updateSingleAabb(rb.body_.get());
    rb.syncedVersion_ = t.version();
}

void PhysicsWorld::SyncTransforms() {
    if (Transform::changeCounter() == syncedCounter_) return;
    for (size_t i = 0; i < colliders_.size(); ++i) {
        Collider* c = colliders_[i];
        if (c->object_ && colliderTransforms_[i]->version() != c->syncedVersion_) SyncCollider(*c);
    }
    for (size_t i = 0; i < bodies_.size(); ++i)
        if (bodyTransforms_[i]->version() != bodies_[i]->syncedVersion_) SyncBody(*bodies_[i]);
    if (!rescale_.empty()) {
        std::vector<Collider*> list;
        list.swap(rescale_);
        for (Collider* c : list) {
            RemoveCollider(*c);
            AddCollider(*c);
        }
    }
    syncedCounter_ = Transform::changeCounter();
}

void PhysicsWorld::ControllerMoved(CharacterController& cc, uint64_t counterBefore) {
    Collider& c = cc;
    if (!c.object_) return;
    const bool wasSynced = syncedCounter_ == counterBefore;
    SyncCollider(c);
    if (!rescale_.empty()) return;  // handled by the next full sync
    // Alone on a leaf object, the controller's own write is all that changed.
    if (!wasSynced || c.transform().childCount() != 0) return;
    for (const auto& comp : c.gameObject().components())
        if (comp.get() != &c && dynamic_cast<Collider*>(comp.get())) return;
    if (c.GetComponent<Rigidbody>()) return;
    syncedCounter_ = Transform::changeCounter();
}

// ---------------------------------------------------------------- stepping

namespace {
// A body field that is not a number reads as 0, reported through the repeat rule.
float NumberOr0(PhysicsWorld& pw, Rigidbody& rb, const char* field, float value) {
    if (!std::isnan(value)) return value;
    const std::string call = std::string("Rigidbody.") + field;
    pw.ReportRepeated(rb.gameObject(), call,
                      call + " on " + rb.gameObject().name() + " is not a number; using 0.");
    return 0.f;
}
}  // namespace

void PhysicsWorld::PrepareBodies(float dt) {
    (void)dt;
    impl_->stepStart.resize(bodies_.size());
    for (size_t i = 0; i < bodies_.size(); ++i) {
        Rigidbody& rb = *bodies_[i];
        if (rb.isKinematic != rb.builtKinematic_ || !SameMass(rb.mass, rb.builtMass_))
            RebuildBody(rb);
        btRigidBody& b = *rb.body_;
        const bool kinematic = rb.builtKinematic_;
        // A kinematic body's move is a path from where it stood; a dynamic body's is a jump.
        if (kinematic) impl_->stepStart[i] = b.getWorldTransform();
        b.setGravity(rb.useGravity && !kinematic ? ToBt(gravity_) : btVector3(0, 0, 0));
        // Worked out again only when a drag changed (or the body was rebuilt).
        const float drag = NumberOr0(*this, rb, "drag", rb.drag);
        const float angularDrag = NumberOr0(*this, rb, "angularDrag", rb.angularDrag);
        if (rb.dampedBuild_ != rb.builds_ || !(drag == rb.dampedDrag_) ||
            !(angularDrag == rb.dampedAngularDrag_)) {
            b.setDamping(DampingFrom(drag), DampingFrom(angularDrag));
            rb.dampedBuild_ = rb.builds_;
            rb.dampedDrag_ = drag;
            rb.dampedAngularDrag_ = angularDrag;
        }
        b.setAngularFactor(rb.freezeRotation ? 0.f : 1.f);
        if (rb.hasPendingPosition_ || rb.hasPendingRotation_) {
            btTransform pose = b.getWorldTransform();
            if (rb.hasPendingPosition_) pose.setOrigin(ToBt(rb.pendingPosition_));
            if (rb.hasPendingRotation_) pose.setRotation(ToBt(rb.pendingRotation_));
            b.setWorldTransform(pose);
            if (!kinematic) b.setInterpolationWorldTransform(pose);
            impl_->dynamics.updateSingleAabb(&b);
        }
        if (!kinematic) impl_->stepStart[i] = b.getWorldTransform();
        if (!kinematic && (rb.force_.x != 0.f || rb.force_.y != 0.f || rb.force_.z != 0.f))
            b.applyCentralForce(ToBt(rb.force_));
        rb.force_ = glm::vec3(0.f);
    }
}

void PhysicsWorld::ReadBackBodies(float dt) {
    (void)dt;
    for (Rigidbody* rb : bodies_) {
        const bool moved = rb->hasPendingPosition_ || rb->hasPendingRotation_;
        rb->hasPendingPosition_ = rb->hasPendingRotation_ = false;
        if (rb->builtKinematic_ && !moved) continue;
        const btTransform& pose = rb->body_->getWorldTransform();
        const glm::vec3 p = ToGlm(pose.getOrigin());
        const glm::quat q = ToGlm(pose.getRotation());
        Transform& t = rb->transform();
        if (p != t.position() || q != t.rotation()) t.SetPositionAndRotation(p, q);
        rb->syncedVersion_ = t.version();
    }
}

void PhysicsWorld::PhysicsStep(float dt) {
    SyncTransforms();
    PrepareBodies(dt);
    impl_->dynamics.stepSimulation(dt, 0);
    SweepFastBodies();
    ReadBackBodies(dt);
    DispatchEvents();
    // What bodies crossed in this step is reported with the next step's contacts.
    auto& im = *impl_;
    im.swept.insert(im.swept.end(), im.sweptByBodies.begin(), im.sweptByBodies.end());
    im.sweptByBodies.clear();
}

void PhysicsWorld::SetGravity(const glm::vec3& g) {
    if (!std::isfinite(g.x) || !std::isfinite(g.y) || !std::isfinite(g.z)) {
        Log::Warning("Ignoring a gravity that is not finite.");
        return;
    }
    gravity_ = g;
}

void PhysicsWorld::EndFrame() {
    faults_.Sweep(world_.unscaledTime());
}

void PhysicsWorld::ReportRepeated(const GameObject& object, std::string_view call,
                                  std::string_view text) {
    faults_.Report(object.id(), call, LogLevel::Error, text, world_.unscaledTime());
}

void PhysicsWorld::SceneUnloaded() {
    std::erase_if(impl_->pairs, [](const PairRecord& p) { return !p.a || !p.b; });
    for (auto* list : {&impl_->swept, &impl_->sweptByBodies})
        std::erase_if(*list, [](const SweptTouch& s) { return !s.mover || !s.trigger; });
}

}  // namespace platform
