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
#include "platform/physics/ShapeQueries.hpp"

namespace platform {

using namespace physics_detail;

namespace {

constexpr float kContactOffset = 0.01f;  // closer than this counts as touching
constexpr float kMaxCastLength = 1e5f;   // infinite casts stop here (Bullet works in fractions)
constexpr float kBroadphasePad = 0.01f;  // see Cast
// Casts shorter than this along every axis use a nearby list, taken around the first of them
// with this margin: room for the rest of a burst of probes about one spot.
constexpr btScalar kNearbyMaxSpan = 32;
const btVector3 kNearbyPad(3, 6, 3);

// A broadphase ray whose leaves are visited by hand.
struct BroadphaseRay : btBroadphaseRayCallback {
    bool process(const btBroadphaseProxy*) override { return true; }
};

// A contact copied out of Bullet, seen from the pair's lower-id collider `a`.
struct RawContact {
    glm::vec3 onA, onB;
    glm::vec3 normalOnB;  // from b towards a
    float separation;
};

// One touching collider pair of this step.
struct Touch {
    uint64_t ka, kb;
    Collider* a;
    Collider* b;
    bool trigger;
    uint32_t first, count;  // contact range (collisions only)
    uint32_t order;         // manifold order, keeps sorting stable
};

enum class EventKind : uint8_t { Enter, Stay, Exit };

struct Event {
    EventKind kind;
    uint32_t pair;   // Exit: into the previous pairs; else into the next pairs
    uint32_t touch;  // Enter/Stay: into the touches
};

bool Before(uint64_t a1, uint64_t b1, uint64_t a2, uint64_t b2) {
    return a1 < a2 || (a1 == a2 && b1 < b2);
}

// Destroyed, or under an object being destroyed: it gets no more callbacks.
bool Dying(const Component& c) {
    if (c.destroyPending()) return true;
    for (const GameObject* o = &c.gameObject(); o; o = o->parentObject())
        if (o->destroyPending()) return true;
    return false;
}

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

// A trigger that a move or a fast step passed through, reported with the next step's events.
struct SweptTouch {
    Ref<Collider> mover, trigger;
};

namespace {
// Every trigger a swept shape enters on its way; one it already overlaps at the start is the
// ordinary contacts' business.
struct TriggerSweep : btCollisionWorld::ConvexResultCallback {
    TriggerSweep(float length, std::vector<Collider*>& out) : length(length), crossed(out) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return (proxy->m_collisionFilterGroup & Bits(Group::Trigger)) != 0 &&
               KindOf(o) == ObjectKind::Collider;
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool) override {
        constexpr float kOnPath = 1e-4f;
        if (r.m_hitFraction * length <= kOnPath) return m_closestHitFraction;
        Collider* c = ColliderOf(r.m_hitCollisionObject, -1);
        if (c && std::find(crossed.begin(), crossed.end(), c) == crossed.end())
            crossed.push_back(c);
        return m_closestHitFraction;  // stays 1: every trigger along the way is wanted
    }

    float length;
    std::vector<Collider*>& crossed;
};
}  // namespace

struct PhysicsWorld::PairRecord {
    uint64_t ka = 0, kb = 0;
    Ref<Collider> a, b;
    bool trigger = false;
};

namespace {

// The first surface a body's swept sphere meets, as Bullet's own motion clamping finds it:
// never the body itself, only what it responds to, and not a surface the sphere is leaving.
struct CcdSweep : btCollisionWorld::ClosestConvexResultCallback {
    CcdSweep(btRigidBody& me, btDispatcher& dispatcher, const btVector3& from, const btVector3& to,
             btScalar allowedPenetration)
        : ClosestConvexResultCallback(from, to),
          me(me),
          dispatcher(dispatcher),
          allowedPenetration(allowedPenetration) {
        m_collisionFilterGroup = me.getBroadphaseProxy()->m_collisionFilterGroup;
        m_collisionFilterMask = me.getBroadphaseProxy()->m_collisionFilterMask;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* other = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (other == &me || !ClosestConvexResultCallback::needsCollision(proxy)) return false;
        return other->hasContactResponse() && dispatcher.needsCollision(&me, other) &&
               dispatcher.needsResponse(&me, other);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        const btCollisionObject* other = r.m_hitCollisionObject;
        if (other == &me || !other->hasContactResponse()) return m_closestHitFraction;
        const btVector3 n = normalInWorld
                                ? r.m_hitNormalLocal
                                : other->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        const btVector3 motion = m_convexToWorld - m_convexFromWorld;
        if (n.dot(motion) >= -allowedPenetration) return m_closestHitFraction;
        // Touching at the start already: the step's contacts have it, and stopping here would
        // hold a body that slides fast over bumpy ground where it stands.
        if (r.m_hitFraction * motion.length() < allowedPenetration) return m_closestHitFraction;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorld);
    }

    btRigidBody& me;
    btDispatcher& dispatcher;
    btScalar allowedPenetration;
};

// Bullet clamps the motion of fast bodies (its continuous collision) only for convex shapes;
// ours are compounds, so the same clamping is done here for them. Each part sweeps its own shape
// rather than a sphere around the origin, so the body stops touching what it met, not sunk into
// it by the rest of its size.
class DynamicsWorld : public btDiscreteDynamicsWorld {
  public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

  protected:
    void integrateTransforms(btScalar dt) override {
        rest_.clear();
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* body = m_nonStaticRigidBodies[i];
            if (!Clamped(*body, dt)) rest_.push_back(body);
        }
        if (!rest_.empty())
            integrateTransformsInternal(rest_.data(), static_cast<int>(rest_.size()), dt);
    }

  private:
    // Moves a fast compound body up to its first contact of the step; false when the plain
    // integration should move it.
    bool Clamped(btRigidBody& body, btScalar dt) {
        body.setHitFraction(1.f);
        const btCollisionShape* shape = body.getCollisionShape();
        if (!body.isActive() || body.isStaticOrKinematicObject() || !shape->isCompound() ||
            body.getCcdSquareMotionThreshold() == 0 || !getDispatchInfo().m_useContinuous)
            return false;
        btTransform predicted;
        body.predictIntegratedTransform(dt, predicted);
        const btTransform& from = body.getWorldTransform();
        const btVector3 motion = predicted.getOrigin() - from.getOrigin();
        if (motion.length2() <= body.getCcdSquareMotionThreshold()) return false;
        btTransform to = from;  // turning is left to the integration, as Bullet does
        to.setOrigin(predicted.getOrigin());
        const auto& compound = *static_cast<const btCompoundShape*>(shape);
        btScalar fraction = 1.f;
        btVector3 normal(0, 0, 0);
        for (int i = 0; i < compound.getNumChildShapes(); ++i) {
            const btCollisionShape* part = compound.getChildShape(i);
            if (!part->isConvex()) continue;
            const btTransform& local = compound.getChildTransform(i);
            const btTransform a = from * local, b = to * local;
            CcdSweep sweep(body, *getDispatcher(), a.getOrigin(), b.getOrigin(),
                           getDispatchInfo().m_allowedCcdPenetration);
            ConvexSweep(*this, static_cast<const btConvexShape&>(*part), a, b, sweep);
            if (sweep.hasHit() && sweep.m_closestHitFraction < fraction) {
                fraction = sweep.m_closestHitFraction;
                normal = sweep.m_hitNormalWorld;
            }
        }
        if (!(fraction < 1.f)) return false;
        body.predictIntegratedTransform(dt * fraction, predicted);
        body.setHitFraction(fraction);
        body.proceedToTransform(predicted);
        // It now touches what it met: the impact takes the speed into that surface, as the next
        // step's contact would, so that contact does not decide whether it goes on through.
        if (normal.length2() > 1e-12) {
            normal.normalize();
            const btVector3 v = body.getLinearVelocity();
            const btScalar into = v.dot(normal);
            if (into < 0) body.setLinearVelocity(v - normal * into);
        }
        return true;
    }

    std::vector<btRigidBody*> rest_;  // scratch, kept for its capacity
};

}  // namespace

namespace {

// Bullet's broadphase, counting every change to what its trees hold or to their order (a box
// added, removed or moved in a tree, a step's rebalancing): a list taken from the trees stays
// true while the count stands.
class CountedBroadphase : public btDbvtBroadphase {
  public:
    uint64_t changes() const { return changes_; }

    btBroadphaseProxy* createProxy(const btVector3& lo, const btVector3& hi, int shapeType,
                                   void* user, int group, int mask,
                                   btDispatcher* dispatcher) override {
        ++changes_;
        return btDbvtBroadphase::createProxy(lo, hi, shapeType, user, group, mask, dispatcher);
    }
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override {
        ++changes_;
        btDbvtBroadphase::destroyProxy(proxy, dispatcher);
    }
    void setAabb(btBroadphaseProxy* proxy, const btVector3& lo, const btVector3& hi,
                 btDispatcher* dispatcher) override {
        // A box that still fits its node's (padded) box leaves the trees as they were; that is
        // the common case of a body that moved a little, or a controller that only turned.
        const auto* p = static_cast<const btDbvtProxy*>(proxy);
        const btDbvtNode* leaf = p->leaf;
        const btVector3 mins = leaf->volume.Mins(), maxs = leaf->volume.Maxs();
        const bool fixed = p->stage == STAGECOUNT;
        btDbvtBroadphase::setAabb(proxy, lo, hi, dispatcher);
        if (p->leaf != leaf || (p->stage == STAGECOUNT) != fixed ||
            !(leaf->volume.Mins() == mins) || !(leaf->volume.Maxs() == maxs))
            ++changes_;
    }
    void calculateOverlappingPairs(btDispatcher* dispatcher) override {
        ++changes_;  // moves boxes between the trees and rebalances them
        btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
    }
    void resetPool(btDispatcher* dispatcher) override {
        ++changes_;
        btDbvtBroadphase::resetPool(dispatcher);
    }

  private:
    uint64_t changes_ = 0;
};

// The broadphase's leaves whose boxes meet a region, in the order its ray walk meets them (the
// moving tree, then the fixed one, each depth first, second child first): any walk of a segment
// inside the region reaches exactly those of them whose boxes it passes, in this order.
struct NearbyList {
    using Entry = BroadphaseLeaf;
    std::vector<Entry> entries;
    btVector3 lo{0, 0, 0}, hi{0, 0, 0};
    uint64_t changes = ~uint64_t{0};
    int holders = 0;  // walks of the list under way: it is not taken again meanwhile

    // Whether the list still holds everything a walk of the box lo..hi could reach.
    bool Covers(const btVector3& boxLo, const btVector3& boxHi, uint64_t now) const {
        if (changes != now) return false;
        for (int i = 0; i < 3; ++i)
            if (!(lo[i] <= boxLo[i] && boxHi[i] <= hi[i])) return false;
        return true;
    }

    void Gather(btDbvtBroadphase& bp, const btVector3& regionLo, const btVector3& regionHi,
                uint64_t now) {
        struct Collect : btDbvt::ICollide {
            explicit Collect(std::vector<Entry>& out) : out(out) {}
            void Process(const btDbvtNode* leaf) override {
                const auto* proxy = static_cast<const btBroadphaseProxy*>(leaf->data);
                out.push_back(Entry{leaf->volume.Mins(), leaf->volume.Maxs(),
                                    static_cast<btCollisionObject*>(proxy->m_clientObject)});
            }
            std::vector<Entry>& out;
        };
        entries.clear();
        Collect collect(entries);
        const btDbvtVolume region = btDbvtVolume::FromMM(regionLo, regionHi);
        for (btDbvt& tree : bp.m_sets) tree.collideTV(tree.m_root, region, collect);
        lo = regionLo;
        hi = regionHi;
        changes = now;
    }
};

}  // namespace

struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    CountedBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    DynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &config};
    btSphereShape placeholder{0.05f};  // the shape of a body with no colliders

    // Per-step scratch, kept to reuse its capacity.
    std::vector<Touch> touches;
    std::vector<RawContact> rawContacts, contacts;
    std::vector<PairRecord> pairs, nextPairs;  // touching pairs, sorted by (ka, kb)
    std::vector<Event> events;
    Collision collision;
    std::vector<SweptTouch> swept;  // triggers crossed since the last events
    // Crossed by bodies in this step: Bullet finds a step's contacts at the poses it starts
    // from, so these join the next step's events, in time with the contacts at their ends.
    std::vector<SweptTouch> sweptByBodies;
    std::vector<btTransform> stepStart;  // body poses at the start of the step, by slot
    std::vector<Collider*> crossed;      // scratch of one sweep
    NearbyList nearby;                   // what lies around the last casts
    // The list for sweeps, while the shortcuts are on.
    struct Leaves : LeafSource {
        Leaves(Impl& im, const bool& on, PhysicsWorld::QueryCounts& counts)
            : im(im), on(on), counts(counts) {}
        const std::vector<BroadphaseLeaf>* Around(const btVector3& lo,
                                                  const btVector3& hi) override {
            if (!on) return nullptr;
            const auto* list = im.NearbyBox(lo, hi, counts);
            if (list) ++counts.local;
            return list;
        }
        bool shortcuts() const override { return on; }
        void Hold(int delta) override { im.nearby.holders += delta; }
        Impl& im;
        const bool& on;
        PhysicsWorld::QueryCounts& counts;
    };
    std::unique_ptr<Leaves> leaves;
    std::vector<LineSegment> segments;  // scratch: the segments that may meet one collider
    std::vector<std::pair<btVector3, btVector3>> boxes;  // scratch: around each segment

    // The list for a cast along from..to that the broadphase walk would take with `ray`, or null
    // when this one should walk (lists off, a long cast, a direction the list cannot mirror).
    const std::vector<NearbyList::Entry>* Nearby(const btVector3& from, const btVector3& to,
                                                 const btBroadphaseRayCallback& ray, bool on,
                                                 PhysicsWorld::QueryCounts& counts) {
        if (!on) return nullptr;
        // Past this the walk's arithmetic may overflow, and a node's test no longer follows
        // from its leaf's.
        for (int i = 0; i < 3; ++i)
            if (!(std::abs(ray.m_rayDirectionInverse[i]) <= btScalar(1e30))) return nullptr;
        btVector3 lo = from, hi = from;
        lo.setMin(to);
        hi.setMax(to);
        const auto* list = NearbyBox(lo, hi, counts);
        if (list) ++counts.local;
        return list;
    }

    // A list holding every leaf whose box comes within a rounding error of lo..hi, or null when
    // the box is too large for one.
    const std::vector<NearbyList::Entry>* NearbyBox(btVector3 lo, btVector3 hi,
                                                    PhysicsWorld::QueryCounts& counts) {
        btScalar scale = 0;
        for (int i = 0; i < 3; ++i) {
            if (!(hi[i] - lo[i] <= kNearbyMaxSpan)) return nullptr;
            scale = std::max({scale, std::abs(lo[i]), std::abs(hi[i])});
        }
        // The walk's float tests may take in a box a rounding error away from the segment.
        const btScalar slack = btScalar(0.01) + btScalar(1e-4) * scale;
        lo -= btVector3(slack, slack, slack);
        hi += btVector3(slack, slack, slack);
        const uint64_t now = broadphase.changes();
        if (!nearby.Covers(lo, hi, now)) {
            if (nearby.holders > 0) return nullptr;  // a cast from inside a walk of the list
            nearby.Gather(broadphase, lo - kNearbyPad, hi + kNearbyPad, now);
            ++counts.gathers;
        }
        return &nearby.entries;
    }

    Impl() {
        // We refresh the boxes of what we move ourselves; Bullet only does the active bodies.
        dynamics.setForceUpdateAllAabbs(false);
        dynamics.setGravity(btVector3(0, 0, 0));
    }
};

PhysicsWorld::PhysicsWorld(World& world) : world_(world), impl_(std::make_unique<Impl>()) {
    impl_->leaves = std::make_unique<Impl::Leaves>(*impl_, queryShortcuts_, queryCounts_);
}

LeafSource* PhysicsWorld::NearbyLeaves() {
    return impl_->leaves.get();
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

void PhysicsWorld::ColliderDestroyed(Collider& c) {
    // A destroyed collider will be freed before the next step: its partners get their exit now,
    // while it still exists, and it gets nothing.
    auto& pairs = impl_->pairs;
    if (pairs.empty()) return;
    const uint64_t id = c.id();
    std::vector<PairRecord> gone;
    for (auto& p : pairs)
        if (p.ka == id || p.kb == id) gone.push_back(std::move(p));
    if (gone.empty()) return;
    std::erase_if(pairs, [&](const PairRecord& p) { return p.ka == id || p.kb == id; });
    for (auto& p : gone) {
        Collider* other = p.ka == id ? p.b.Get() : p.a.Get();
        if (!other || !other->registered_ || Dying(*other)) continue;
        Deliver(int(EventKind::Exit), p.trigger, *other, c, nullptr, 0, false);
    }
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

// ---------------------------------------------------------------- queries

namespace {

// Bullet's own cast of a ray against a mesh or height field, whose triangle casts are exact. A
// ground surface the ray starts on is skipped: it has no inside to hold the start.
struct SurfaceRay : btCollisionWorld::RayResultCallback {
    SurfaceRay(float length, bool concave, btScalar closest) : length(length), concave(concave) {
        m_closestHitFraction = closest;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        if (concave && double(r.m_hitFraction) * length <= kOnSurface) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        normal = normalInWorld
                     ? r.m_hitNormalLocal
                     : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }

    float length;
    bool concave;
    btVector3 normal{0, 0, 0};
};

// What a cast from `origin` may hit: solid, registered, in the mask and not holding the start.
bool UsableFrom(const Collider* c, const glm::vec3& origin, int mask) {
    return c && c->isRegistered() && !c->isTrigger && InMask(*c, mask) && !c->ContainsPoint(origin);
}

// Closest non-trigger hit along a ray, skipping colliders that hold the start. Boxes, spheres
// and capsules are met exactly (see RayIntoPrimitive), the rest by Bullet.
struct RayQuery {
    RayQuery(const glm::vec3& start, const glm::vec3& unitDirection, float maxDistance, int layers,
             bool shortcuts)
        : origin(start),
          end(start + unitDirection * maxDistance),
          direction(glm::normalize(glm::dvec3(unitDirection))),
          length(maxDistance),
          mask(layers),
          shortcuts(shortcuts),
          from(btMatrix3x3::getIdentity(), ToBt(start)),
          to(btMatrix3x3::getIdentity(), ToBt(end)) {}

    bool Usable(const Collider* c) const { return UsableFrom(c, origin, mask); }
    void Visit(btCollisionObject& o) {
        if (KindOf(&o) == ObjectKind::Collider) {
            Collider* c = ColliderOf(&o, -1);
            if (Usable(c)) Test(*c, o, *o.getCollisionShape(), o.getWorldTransform());
            return;
        }
        if (KindOf(&o) != ObjectKind::Body || !o.getCollisionShape()->isCompound()) return;
        const auto& compound = static_cast<const btCompoundShape&>(*o.getCollisionShape());
        for (int i = 0; i < compound.getNumChildShapes(); ++i) {
            Collider* c = ColliderOf(&o, i);
            if (Usable(c))
                Test(*c, o, *compound.getChildShape(i),
                     o.getWorldTransform() * compound.getChildTransform(i));
        }
    }
    void Test(Collider& c, btCollisionObject& o, const btCollisionShape& shape,
              const btTransform& pose) {
        const double limit = best ? distance : double(length);
        RayEntry entry;
        switch (RayIntoPrimitive(shape, pose, glm::dvec3(origin), direction, limit, entry)) {
            case RayOutcome::Hit:
                Take(c, entry.distance, entry.normal);
                return;
            case RayOutcome::Miss:
                return;
            case RayOutcome::NotPrimitive:
                break;
        }
        if (shortcuts && c.SurelyMissedBy(origin, end)) return;
        SurfaceRay ray(length, shape.isConcave(), btScalar(std::min(limit / length, 1.0)));
        btCollisionWorld::rayTestSingle(from, to, &o, &shape, pose, ray);
        if (!ray.hasHit()) return;
        const btScalar n2 = ray.normal.length2();
        Take(c, double(ray.m_closestHitFraction) * length,
             n2 > 0 ? glm::dvec3(ToGlm(ray.normal / btSqrt(n2))) : -direction);
    }
    void Take(Collider& c, double along, const glm::dvec3& n) {
        if (best && along >= distance) return;
        best = &c;
        distance = along;
        normal = n;
    }

    glm::vec3 origin, end;
    glm::dvec3 direction;
    float length;
    int mask;
    bool shortcuts;  // skip what is surely missed
    btTransform from, to;
    Collider* best = nullptr;
    double distance = 0.0;
    glm::dvec3 normal{0.0};
};

}  // namespace

bool PhysicsWorld::Cast(const glm::vec3& origin, const glm::vec3& unitDirection, float length,
                        int layerMask, RaycastHit* hit) {
    SyncTransforms();
    length = std::min(length, kMaxCastLength);
    RayQuery query(origin, unitDirection, length, layerMask, queryShortcuts_);
    // Bullet's boxes around static shapes are tight and its ray test stops short of a box that
    // starts right at the ray's end: the walk goes a little further (the exact tests do not).
    const btVector3 none(0, 0, 0);
    const btVector3& from = query.from.getOrigin();
    const btVector3 past = ToBt(origin + unitDirection * (length + kBroadphasePad));
    BroadphaseRay ray;
    SetUpBroadphaseRay(ray, from, past);
    if (const auto* nearby = impl_->Nearby(from, past, ray, queryShortcuts_, queryCounts_)) {
        const LeafHold hold(*impl_->leaves);
        for (const NearbyList::Entry& e : *nearby)
            if (BroadphaseRayMeets(ray, from, e.mins, e.maxs, none, none)) query.Visit(*e.object);
    } else {
        ++queryCounts_.walks;
        WalkBroadphase(impl_->dynamics, from, past, none, none, [&](btCollisionObject& o) {
            query.Visit(o);
            return true;
        });
    }
    if (!query.best) return false;
    if (hit) {
        const float distance = Clamp(float(query.distance), 0.f, length);
        hit->point = origin + unitDirection * distance;
        hit->distance = distance;
        hit->normal = glm::vec3(query.normal);
        hit->collider = query.best;
    }
    return true;
}

bool PhysicsWorld::HitNormalSigns(const LineSegment* segments, size_t count, int axis,
                                  int layerMask, unsigned& signs) {
    signs = 0;
    unsigned other = 0;
    if (axis != 0 && axis != 2) return false;
    return axis == 0 ? HitNormalSigns(segments, count, layerMask, true, false, signs, other)
                     : HitNormalSigns(segments, count, layerMask, false, true, other, signs);
}

bool PhysicsWorld::HitNormalSigns(const LineSegment* segments, size_t count, int layerMask,
                                  unsigned& xSigns, unsigned& zSigns) {
    return HitNormalSigns(segments, count, layerMask, true, true, xSigns, zSigns);
}

bool PhysicsWorld::HitNormalSigns(const LineSegment* segments, size_t count, int layerMask, bool x,
                                  bool z, unsigned& xSigns, unsigned& zSigns) {
    xSigns = zSigns = 0;
    if (count == 0) return true;
    SyncTransforms();
    Impl& im = *impl_;
    // Each segment's box, a little grown, and all of them together.
    const btVector3 slack(0.01f, 0.01f, 0.01f);
    im.boxes.clear();
    btVector3 lo = ToBt(segments[0].start), hi = lo;
    for (size_t k = 0; k < count; ++k) {
        const glm::vec3& a = segments[k].start;
        const glm::vec3& b = segments[k].end;
        if (!std::isfinite(a.x + a.y + a.z + b.x + b.y + b.z)) return false;
        btVector3 boxLo = ToBt(a), boxHi = boxLo;
        boxLo.setMin(ToBt(b));
        boxHi.setMax(ToBt(b));
        lo.setMin(boxLo);
        hi.setMax(boxHi);
        im.boxes.push_back({boxLo - slack, boxHi + slack});
    }
    const auto* nearby = queryShortcuts_ ? im.NearbyBox(lo, hi, queryCounts_) : nullptr;
    if (!nearby) return false;
    const LeafHold hold(*im.leaves);
    lo -= slack;
    hi += slack;
    // Every collider a segment might reach (its box near the segment's, usable from its start)
    // has to know its normals.
    auto ask = [&](Collider* c, const btVector3& mins, const btVector3& maxs) {
        // What UsableFrom asks, the start aside, once for the collider.
        if (!c->isRegistered() || c->isTrigger || !InMask(*c, layerMask)) return true;
        im.segments.clear();
        for (size_t k = 0; k < count; ++k) {
            if (!TestAabbAgainstAabb2(im.boxes[k].first, im.boxes[k].second, mins, maxs)) continue;
            if (!c->ContainsPoint(segments[k].start)) im.segments.push_back(segments[k]);
        }
        const LineSegment* reaching = im.segments.data();
        const size_t n = im.segments.size();
        return n == 0 || ((!x || c->HitNormalSigns(reaching, n, 0, xSigns)) &&
                          (!z || c->HitNormalSigns(reaching, n, 2, zSigns)));
    };
    for (const NearbyList::Entry& e : *nearby) {
        if (!TestAabbAgainstAabb2(lo, hi, e.mins, e.maxs)) continue;
        btCollisionObject& o = *e.object;
        if (KindOf(&o) == ObjectKind::Collider) {
            if (Collider* c = ColliderOf(&o, -1); c && !ask(c, e.mins, e.maxs)) return false;
        } else if (KindOf(&o) == ObjectKind::Body && o.getCollisionShape()->isCompound()) {
            const auto& compound = static_cast<const btCompoundShape&>(*o.getCollisionShape());
            for (int i = 0; i < compound.getNumChildShapes(); ++i)
                if (Collider* c = ColliderOf(&o, i); c && !ask(c, e.mins, e.maxs)) return false;
        }
    }
    return true;
}

// ---------------------------------------------------------------- swept triggers

void PhysicsWorld::SweepTriggers(Collider& mover, const btCollisionShape& shape,
                                 const btTransform& from, const btTransform& to) {
    SweepTriggersInto(impl_->swept, mover, shape, from, to);
}

void PhysicsWorld::SweepTriggersInto(std::vector<SweptTouch>& into, Collider& mover,
                                     const btCollisionShape& shape, const btTransform& from,
                                     const btTransform& to) {
    if (triggerCount_ == 0 || !shape.isConvex() || mover.isTrigger) return;
    const float length = float((to.getOrigin() - from.getOrigin()).length());
    if (!(length > 1e-5f)) return;
    Impl& im = *impl_;
    im.crossed.clear();
    TriggerSweep sweep(length, im.crossed);
    ConvexSweep(im.dynamics, static_cast<const btConvexShape&>(shape), from, to, sweep, 0,
                im.leaves.get());
    for (Collider* t : im.crossed) {
        if (!t->registered_) continue;
        const bool known = std::any_of(into.begin(), into.end(), [&](const SweptTouch& s) {
            return s.mover.Get() == &mover && s.trigger.Get() == t;
        });
        if (!known) into.push_back(SweptTouch{Ref<Collider>(mover), Ref<Collider>(*t)});
    }
}

void PhysicsWorld::SweepFastBodies() {
    Impl& im = *impl_;
    if (triggerCount_ == 0) return;
    for (size_t i = 0; i < bodies_.size(); ++i) {
        Rigidbody& rb = *bodies_[i];
        if (!rb.body_ || !rb.compound_ || !(rb.thinnest_ > 0.f)) continue;
        const btTransform& from = im.stepStart[i];
        btTransform to = rb.body_->getWorldTransform();
        const btScalar moved2 = (to.getOrigin() - from.getOrigin()).length2();
        if (moved2 <= btScalar(rb.thinnest_) * rb.thinnest_) continue;
        to.setBasis(from.getBasis());  // the path, not the turn
        const btCompoundShape& compound = *rb.compound_;
        for (int k = 0; k < compound.getNumChildShapes(); ++k) {
            Collider* part = ColliderOf(rb.body_.get(), k);
            if (!part) continue;
            const btTransform& local = compound.getChildTransform(k);
            // A kinematic move is in place before Bullet looks for contacts, so its crossings
            // join this step's events; a dynamic body's join the next step's.
            SweepTriggersInto(rb.builtKinematic_ ? im.swept : im.sweptByBodies, *part,
                              *compound.getChildShape(k), from * local, to * local);
        }
    }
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

// ---------------------------------------------------------------- events

void PhysicsWorld::Deliver(int kindValue, bool trigger, Collider& receiver, Collider& other,
                           const void* contactsPtr, uint32_t count, bool receiverIsA) {
    const auto kind = static_cast<EventKind>(kindValue);
    GameObject& target = receiver.gameObject();
    Ref<GameObject> alive(target);
    const auto& comps = target.components();
    // Every component of the receiver, guarded, until a callback destroys the object.
    auto deliver = [&](const char* name, auto&& call) {
        for (size_t i = 0; i < comps.size() && alive; ++i) {
            Component* c = comps[i].get();
            world_.Guarded(c, name, [&] { call(*c); });
        }
    };
    if (trigger) {
        if (kind == EventKind::Enter)
            deliver("OnTriggerEnter", [&](Component& c) { c.OnTriggerEnter(other); });
        else if (kind == EventKind::Stay)
            deliver("OnTriggerStay", [&](Component& c) { c.OnTriggerStay(other); });
        else
            deliver("OnTriggerExit", [&](Component& c) { c.OnTriggerExit(other); });
        return;
    }
    // The shared record, unless a callback is already holding it.
    Collision local;
    const bool shared = !collisionBusy_;
    Collision& collision = shared ? impl_->collision : local;
    collisionBusy_ = true;
    collision.collider = &other;
    collision.rigidbody = other.attachedRigidbody();
    collision.gameObject = &other.gameObject();
    collision.transform = &other.transform();
    const auto* raw = static_cast<const RawContact*>(contactsPtr);
    collision.contacts.clear();
    for (uint32_t i = 0; i < count; ++i) {
        const RawContact& r = raw[i];
        ContactPoint cp;
        cp.point = receiverIsA ? r.onB : r.onA;
        cp.normal = receiverIsA ? r.normalOnB : -r.normalOnB;
        cp.separation = r.separation;
        cp.thisCollider = &receiver;
        cp.otherCollider = &other;
        collision.contacts.push_back(cp);
    }
    const Rigidbody* mine = receiver.attachedRigidbody();
    collision.relativeVelocity =
        (collision.rigidbody ? collision.rigidbody->velocity() : glm::vec3(0.f)) -
        (mine ? mine->velocity() : glm::vec3(0.f));
    if (kind == EventKind::Enter)
        deliver("OnCollisionEnter", [&](Component& c) { c.OnCollisionEnter(collision); });
    else if (kind == EventKind::Stay)
        deliver("OnCollisionStay", [&](Component& c) { c.OnCollisionStay(collision); });
    else
        deliver("OnCollisionExit", [&](Component& c) { c.OnCollisionExit(collision); });
    if (shared) collisionBusy_ = false;
}

void PhysicsWorld::DispatchEvents() {
    Impl& im = *impl_;
    im.touches.clear();
    im.rawContacts.clear();
    const int manifolds = im.dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = im.dispatcher.getManifoldByIndexInternal(i);
        const int n = m->getNumContacts();
        if (n == 0) continue;
        float nearest = INFINITY;
        for (int j = 0; j < n; ++j)
            nearest = std::min(nearest, float(m->getContactPoint(j).getDistance()));
        if (!(nearest < kContactOffset)) continue;
        const btManifoldPoint& p0 = m->getContactPoint(0);
        Collider* a = ColliderOf(m->getBody0(), p0.m_index0);
        Collider* b = ColliderOf(m->getBody1(), p0.m_index1);
        if (!a || !b || a == b || !a->registered_ || !b->registered_) continue;
        const bool trigger = a->isTrigger || b->isTrigger || a->builtTrigger_ || b->builtTrigger_;
        if ((a->isTrigger || a->builtTrigger_) && (b->isTrigger || b->builtTrigger_)) continue;
        const bool swapped = b->id() < a->id();
        if (swapped) std::swap(a, b);
        Touch t{a->id(), b->id(),
                a,       b,
                trigger, static_cast<uint32_t>(im.rawContacts.size()),
                0,       static_cast<uint32_t>(i)};
        if (!trigger) {
            for (int j = 0; j < n; ++j) {
                const btManifoldPoint& p = m->getContactPoint(j);
                if (!(p.getDistance() < kContactOffset)) continue;
                RawContact rc;
                const glm::vec3 onA = ToGlm(p.getPositionWorldOnA()),
                                onB = ToGlm(p.getPositionWorldOnB());
                const glm::vec3 nB = ToGlm(p.m_normalWorldOnB);
                rc.onA = swapped ? onB : onA;
                rc.onB = swapped ? onA : onB;
                rc.normalOnB = swapped ? -nB : nB;
                rc.separation = float(p.getDistance());
                im.rawContacts.push_back(rc);
                ++t.count;
            }
        }
        im.touches.push_back(t);
    }
    // Triggers passed through since the last events touch for this step, like a contact.
    uint32_t order = static_cast<uint32_t>(manifolds);
    for (const SweptTouch& st : im.swept) {
        Collider* a = st.mover.Get();
        Collider* b = st.trigger.Get();
        if (!a || !b || a == b || !a->registered_ || !b->registered_ || a->isTrigger ||
            !b->isTrigger)
            continue;
        if (b->id() < a->id()) std::swap(a, b);
        im.touches.push_back(Touch{a->id(), b->id(), a, b, true,
                                   static_cast<uint32_t>(im.rawContacts.size()), 0, order++});
    }
    im.swept.clear();
    std::sort(im.touches.begin(), im.touches.end(), [](const Touch& x, const Touch& y) {
        if (x.ka != y.ka) return x.ka < y.ka;
        if (x.kb != y.kb) return x.kb < y.kb;
        return x.order < y.order;
    });
    // One entry per collider pair, its contacts gathered in manifold order.
    im.contacts.clear();
    size_t w = 0;
    for (size_t i = 0; i < im.touches.size(); ++i) {
        Touch t = im.touches[i];
        const uint32_t first = static_cast<uint32_t>(im.contacts.size());
        im.contacts.insert(im.contacts.end(), im.rawContacts.begin() + t.first,
                           im.rawContacts.begin() + t.first + t.count);
        if (w > 0 && im.touches[w - 1].ka == t.ka && im.touches[w - 1].kb == t.kb) {
            im.touches[w - 1].count += t.count;
            continue;
        }
        t.first = first;
        im.touches[w++] = t;
    }
    im.touches.resize(w);

    // Diff against the previous step's pairs.
    im.nextPairs.clear();
    im.events.clear();
    size_t i = 0, j = 0;
    auto& prev = im.pairs;
    while (i < prev.size() || j < im.touches.size()) {
        const bool takeOld =
            j == im.touches.size() ||
            (i < prev.size() && Before(prev[i].ka, prev[i].kb, im.touches[j].ka, im.touches[j].kb));
        if (takeOld) {
            im.events.push_back({EventKind::Exit, static_cast<uint32_t>(i), 0});
            ++i;
            continue;
        }
        const Touch& t = im.touches[j];
        const bool same = i < prev.size() && prev[i].ka == t.ka && prev[i].kb == t.kb;
        if (same) {
            im.nextPairs.push_back(std::move(prev[i]));
            im.nextPairs.back().trigger = t.trigger;
            ++i;
        } else {
            im.nextPairs.push_back(
                PairRecord{t.ka, t.kb, Ref<Collider>(*t.a), Ref<Collider>(*t.b), t.trigger});
        }
        im.events.push_back({same ? EventKind::Stay : EventKind::Enter,
                             static_cast<uint32_t>(im.nextPairs.size() - 1),
                             static_cast<uint32_t>(j)});
        ++j;
    }

    // Deliver: receivers that left the world during these calls get nothing more.
    for (const Event& ev : im.events) {
        if (ev.kind == EventKind::Exit) {
            const PairRecord& p = prev[ev.pair];
            Collider* a = p.a.Get();
            Collider* b = p.b.Get();
            if (!a || !b) continue;
            if (a->registered_ && !Dying(*a))
                Deliver(int(ev.kind), p.trigger, *a, *b, nullptr, 0, true);
            if (b->registered_ && !Dying(*b))
                Deliver(int(ev.kind), p.trigger, *b, *a, nullptr, 0, false);
            continue;
        }
        const Touch& t = im.touches[ev.touch];
        const RawContact* contacts = im.contacts.data() + t.first;
        if (t.a->registered_) Deliver(int(ev.kind), t.trigger, *t.a, *t.b, contacts, t.count, true);
        if (t.b->registered_)
            Deliver(int(ev.kind), t.trigger, *t.b, *t.a, contacts, t.count, false);
    }
    prev.swap(im.nextPairs);
}

}  // namespace platform
