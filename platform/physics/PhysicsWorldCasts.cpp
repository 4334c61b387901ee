// The physics module's ray casts and hit-normal sign queries, and the nearby list its sweeps use.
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

constexpr float kMaxCastLength = 1e5f;   // infinite casts stop here (Bullet works in fractions)
constexpr float kBroadphasePad = 0.01f;  // see Cast

// A broadphase ray whose leaves are visited by hand.
struct BroadphaseRay : btBroadphaseRayCallback {
    bool process(const btBroadphaseProxy*) override { return true; }
};

}  // namespace

LeafSource* PhysicsWorld::NearbyLeaves() {
    return impl_->leaves.get();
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

}  // namespace platform
