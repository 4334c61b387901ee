// What the PhysicsWorld*.cpp files share: Bullet's world, the nearby list, a step's records.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Ref.hpp"
#include "platform/physics/BulletConvert.hpp"
#include "platform/physics/Collision.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/physics/ShapeQueries.hpp"

namespace platform {

namespace physics_detail {

// Casts shorter than this along every axis use a nearby list, taken around the first of them
// with this margin: room for the rest of a burst of probes about one spot.
constexpr btScalar kNearbyMaxSpan = 32;
inline const btVector3 kNearbyPad(3, 6, 3);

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

}  // namespace physics_detail

using namespace physics_detail;

// A trigger that a move or a fast step passed through, reported with the next step's events.
struct SweptTouch {
    Ref<Collider> mover, trigger;
};

struct PhysicsWorld::PairRecord {
    uint64_t ka = 0, kb = 0;
    Ref<Collider> a, b;
    bool trigger = false;
};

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

}  // namespace platform
