#include "platform/physics/ShapeQueries.hpp"

#include <LinearMath/btAabbUtil2.h>
#include <LinearMath/btTransformUtil.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform::physics_detail {

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

glm::dvec3 D(const btVector3& v) {
    return {double(v.x()), double(v.y()), double(v.z())};
}

// A pose's rotation as columns (the shape's axes in world space) and its origin.
struct Frame {
    glm::dvec3 axis[3];
    glm::dvec3 origin;

    explicit Frame(const btTransform& pose) : origin(D(pose.getOrigin())) {
        const btMatrix3x3& b = pose.getBasis();
        for (int i = 0; i < 3; ++i) axis[i] = D(b.getColumn(i));
    }
    glm::dvec3 ToLocal(const glm::dvec3& v) const {
        return {glm::dot(v, axis[0]), glm::dot(v, axis[1]), glm::dot(v, axis[2])};
    }
    glm::dvec3 ToWorld(const glm::dvec3& v) const {
        return axis[0] * v.x + axis[1] * v.y + axis[2] * v.z;
    }
};

// First entry of o + t d (unit d) into the sphere at c, or +inf. `inside` is set when the
// origin is deeper inside than kOnSurface.
double SphereEntry(const glm::dvec3& o, const glm::dvec3& d, const glm::dvec3& c, double r,
                   bool& inside) {
    const glm::dvec3 m = o - c;
    const double dist2 = glm::dot(m, m);
    if (r > kOnSurface && dist2 < (r - kOnSurface) * (r - kOnSurface)) inside = true;
    const double b = glm::dot(m, d);
    const double disc = b * b - (dist2 - r * r);
    if (disc < 0.0) return kInf;
    const double t = -b - std::sqrt(disc);
    return t >= -kOnSurface ? std::max(0.0, t) : kInf;
}

// A ray that only grazes the surface (tangent to a sphere, along a face) touches it without
// going in: no hit. Rays from the bottom of a capsule lying on it are the common case.
constexpr double kGrazing = 1e-6;

RayOutcome Finish(double t, double maxDistance, const glm::dvec3& d, const glm::dvec3& localNormal,
                  const Frame& f, RayEntry& entry) {
    if (!(t <= maxDistance)) return RayOutcome::Miss;
    const double len = glm::length(localNormal);
    if (!(len > 0.0)) return RayOutcome::Miss;
    const glm::dvec3 n = localNormal / len;
    if (!(glm::dot(n, d) < -kGrazing)) return RayOutcome::Miss;
    entry.distance = t;
    entry.normal = f.ToWorld(n);
    return RayOutcome::Hit;
}

RayOutcome RayIntoBox(const btBoxShape& box, const Frame& f, const glm::dvec3& o,
                      const glm::dvec3& d, double maxDistance, RayEntry& entry) {
    const glm::dvec3 half = D(box.getHalfExtentsWithMargin());
    double enter = -kInf, exit = kInf;
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
        if (d[i] == 0.0) {
            if (o[i] < -half[i] || o[i] > half[i]) return RayOutcome::Miss;
            continue;
        }
        double t0 = (-half[i] - o[i]) / d[i], t1 = (half[i] - o[i]) / d[i];
        if (t0 > t1) std::swap(t0, t1);
        if (t0 > enter) enter = t0, axis = i;
        exit = std::min(exit, t1);
    }
    // Leaves before it enters, lies behind, or starts inside: nothing ahead.
    if (axis < 0 || enter > exit || enter < -kOnSurface) return RayOutcome::Miss;
    glm::dvec3 n(0.0);
    n[axis] = d[axis] > 0.0 ? -1.0 : 1.0;
    return Finish(std::max(0.0, enter), maxDistance, d, n, f, entry);
}

RayOutcome RayIntoSphere(const btSphereShape& sphere, const Frame& f, const glm::dvec3& o,
                         const glm::dvec3& d, double maxDistance, RayEntry& entry) {
    const double r = double(sphere.getRadius());
    bool inside = false;
    const double t = SphereEntry(o, d, glm::dvec3(0.0), r, inside);
    if (inside || t == kInf) return RayOutcome::Miss;
    return Finish(t, maxDistance, d, o + d * t, f, entry);
}

RayOutcome RayIntoCapsule(const btCapsuleShape& capsule, const Frame& f, const glm::dvec3& o,
                          const glm::dvec3& d, double maxDistance, RayEntry& entry) {
    const int up = capsule.getUpAxis();
    const double r = double(capsule.getRadius());
    const double half = double(capsule.getHalfHeight());
    glm::dvec3 a(0.0), b(0.0);
    a[up] = -half;
    b[up] = half;
    // The capsule is its two end spheres and the side of the cylinder between them: the ray
    // enters it where it first enters one of them.
    bool inside = false;
    double t = std::min(SphereEntry(o, d, a, r, inside), SphereEntry(o, d, b, r, inside));
    glm::dvec3 oSide = o, dSide = d;
    oSide[up] = 0.0;
    dSide[up] = 0.0;
    const double c = glm::dot(oSide, oSide) - r * r;
    if (r > kOnSurface && std::abs(o[up]) <= half &&
        glm::dot(oSide, oSide) < (r - kOnSurface) * (r - kOnSurface))
        inside = true;
    const double qa = glm::dot(dSide, dSide);
    if (qa > 0.0) {
        const double qb = glm::dot(oSide, dSide);
        const double disc = qb * qb - qa * c;
        if (disc >= 0.0) {
            const double ts = (-qb - std::sqrt(disc)) / qa;
            const double along = o[up] + d[up] * ts;
            if (ts >= -kOnSurface && std::abs(along) <= half) t = std::min(t, std::max(0.0, ts));
        }
    }
    if (inside || t == kInf) return RayOutcome::Miss;
    const glm::dvec3 p = o + d * t;
    glm::dvec3 axisPoint(0.0);
    axisPoint[up] = std::clamp(p[up], -half, half);
    return Finish(t, maxDistance, d, p - axisPoint, f, entry);
}

// ---------------------------------------------------------------- sweeps

// How far around a sweep's swept box a large box is kept: the cut faces lie this far from
// anything the sweep can touch, well beyond Bullet's margins and tolerances. (A shape that starts
// buried in the box is pushed out through the same face as before unless it is buried deeper
// than this.)
constexpr double kKeepAround = 0.5;
// Closer than this to the swept box counts as touching it.
constexpr double kReach = 0.05;

enum class Cut { Whole, Part, Clear };

// The part of `box` at `pose` within kKeepAround of the world box lo..hi, as half extents and
// a centre in the box's own axes; Clear when the box is further than kReach from lo..hi along
// one of its axes, Whole when nothing would be cut off.
Cut CutBox(const btBoxShape& box, const btTransform& pose, const btVector3& lo, const btVector3& hi,
           btVector3& half, btVector3& centre) {
    const Frame f(pose);
    const glm::dvec3 c = f.ToLocal((D(lo) + D(hi)) * 0.5 - f.origin);
    const glm::dvec3 e = (D(hi) - D(lo)) * 0.5;
    const glm::dvec3 boxHalf = D(box.getHalfExtentsWithMargin());
    bool cut = false;
    glm::dvec3 partLo, partHi;
    for (int i = 0; i < 3; ++i) {
        // The swept box's reach along this axis of the box.
        const double reach =
            std::abs(f.axis[i].x) * e.x + std::abs(f.axis[i].y) * e.y + std::abs(f.axis[i].z) * e.z;
        if (c[i] - reach - kReach > boxHalf[i] || c[i] + reach + kReach < -boxHalf[i])
            return Cut::Clear;
        partLo[i] = std::max(-boxHalf[i], c[i] - reach - kKeepAround);
        partHi[i] = std::min(boxHalf[i], c[i] + reach + kKeepAround);
        cut = cut || partLo[i] > -boxHalf[i] || partHi[i] < boxHalf[i];
    }
    if (!cut) return Cut::Whole;
    for (int i = 0; i < 3; ++i) {
        half[i] = btScalar((partHi[i] - partLo[i]) * 0.5);
        // Uncut axes keep a centre of exactly 0, so those faces stay where they were.
        centre[i] = (partLo[i] > -boxHalf[i] || partHi[i] < boxHalf[i])
                        ? btScalar((partHi[i] + partLo[i]) * 0.5)
                        : btScalar(0);
    }
    return Cut::Part;
}

// Passes a body part's hits on with the part's index, as Bullet's own compound sweep does.
struct PartHits : btCollisionWorld::ConvexResultCallback {
    PartHits(int part, btCollisionWorld::ConvexResultCallback& to) : part(part), to(to) {
        m_closestHitFraction = to.m_closestHitFraction;
        m_collisionFilterGroup = to.m_collisionFilterGroup;
        m_collisionFilterMask = to.m_collisionFilterMask;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return to.needsCollision(proxy);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool inWorld) override {
        btCollisionWorld::LocalShapeInfo info{-1, part};
        if (!r.m_localShapeInfo) r.m_localShapeInfo = &info;
        const btScalar kept = to.addSingleResult(r, inWorld);
        m_closestHitFraction = to.m_closestHitFraction;
        return kept;
    }
    int part;
    btCollisionWorld::ConvexResultCallback& to;
};

// A height field as a sweep meets it: Bullet picks the triangles for a sweep's box a whole cell
// wider each way, which on a field of large cells is nine cells of triangles for a sweep that
// can touch one. A triangle further than any margin from the swept box cannot stop the sweep,
// so this hands on only those that meet the box grown well past them, in Bullet's order.
// Whether the triangle meets the box lo..hi, by the separating axes that a box and a triangle
// whose boxes overlap can still have: the triangle's normal and the crosses of the box's axes
// with its edges.
bool TriangleMeetsBox(const btVector3* t, const btVector3& lo, const btVector3& hi) {
    const glm::dvec3 centre = (D(lo) + D(hi)) * 0.5, half = (D(hi) - D(lo)) * 0.5;
    const glm::dvec3 v[3] = {D(t[0]) - centre, D(t[1]) - centre, D(t[2]) - centre};
    auto separates = [&](const glm::dvec3& axis) {
        const double p0 = glm::dot(v[0], axis), p1 = glm::dot(v[1], axis),
                     p2 = glm::dot(v[2], axis);
        const double r = glm::dot(half, glm::abs(axis));
        return std::min({p0, p1, p2}) > r || std::max({p0, p1, p2}) < -r;
    };
    const glm::dvec3 edges[3] = {v[1] - v[0], v[2] - v[1], v[0] - v[2]};
    if (separates(glm::cross(edges[0], edges[1]))) return false;
    for (int i = 0; i < 3; ++i) {
        glm::dvec3 axis(0.0);
        axis[i] = 1.0;
        for (const glm::dvec3& e : edges)
            if (separates(glm::cross(axis, e))) return false;
    }
    return true;
}

class NearField : public btConcaveShape {
  public:
    explicit NearField(const btConcaveShape& field) : field_(field) {
        m_shapeType = field.getShapeType();
        m_collisionMargin = field.getMargin();
    }
    void processAllTriangles(btTriangleCallback* callback, const btVector3& aabbMin,
                             const btVector3& aabbMax) const override {
        struct Near : btTriangleCallback {
            void processTriangle(btVector3* t, int part, int index) override {
                btVector3 tlo = t[0], thi = t[0];
                tlo.setMin(t[1]);
                thi.setMax(t[1]);
                tlo.setMin(t[2]);
                thi.setMax(t[2]);
                if (TestAabbAgainstAabb2(tlo, thi, lo, hi) && TriangleMeetsBox(t, lo, hi))
                    to->processTriangle(t, part, index);
            }
            btTriangleCallback* to = nullptr;
            btVector3 lo, hi;
        } near;
        // Well past Bullet's margins and penetration allowances, and its float rounding.
        const btVector3 a = aabbMin.absolute(), b = aabbMax.absolute();
        const btScalar pad =
            btScalar(0.25) + btScalar(1e-5) * std::max(a[a.maxAxis()], b[b.maxAxis()]);
        near.to = callback;
        near.lo = aabbMin - btVector3(pad, pad, pad);
        near.hi = aabbMax + btVector3(pad, pad, pad);
        field_.processAllTriangles(&near, aabbMin, aabbMax);
    }
    void getAabb(const btTransform& t, btVector3& lo, btVector3& hi) const override {
        field_.getAabb(t, lo, hi);
    }
    void setLocalScaling(const btVector3&) override {}
    const btVector3& getLocalScaling() const override { return field_.getLocalScaling(); }
    void calculateLocalInertia(btScalar mass, btVector3& inertia) const override {
        field_.calculateLocalInertia(mass, inertia);
    }
    const char* getName() const override { return field_.getName(); }

  private:
    const btConcaveShape& field_;
};

struct Sweep {
    const btConvexShape& shape;
    const btTransform& from;
    const btTransform& to;
    btScalar allowedPenetration;
    btVector3 lo, hi;  // world box around the whole sweep
    bool nearField;    // height fields hand on only their triangles near the sweep

    void Against(btCollisionObject& object, const btCollisionShape& target, const btTransform& pose,
                 btCollisionWorld::ConvexResultCallback& result) const {
        if (nearField && target.getShapeType() == TERRAIN_SHAPE_PROXYTYPE) {
            const NearField field(static_cast<const btConcaveShape&>(target));
            btCollisionWorld::objectQuerySingle(&shape, from, to, &object, &field, pose, result,
                                                allowedPenetration);
            return;
        }
        if (target.getShapeType() == BOX_SHAPE_PROXYTYPE) {
            const auto& box = static_cast<const btBoxShape&>(target);
            btVector3 half, centre;
            switch (CutBox(box, pose, lo, hi, half, centre)) {
                case Cut::Clear:
                    return;
                case Cut::Part: {
                    btBoxShape part(half);
                    part.setMargin(box.getMargin());
                    btTransform at = pose;
                    at.setOrigin(pose * centre);
                    btCollisionWorld::objectQuerySingle(&shape, from, to, &object, &part, at,
                                                        result, allowedPenetration);
                    return;
                }
                case Cut::Whole:
                    break;
            }
        }
        btCollisionWorld::objectQuerySingle(&shape, from, to, &object, &target, pose, result,
                                            allowedPenetration);
    }
};

}  // namespace

RayOutcome RayIntoPrimitive(const btCollisionShape& shape, const btTransform& pose,
                            const glm::dvec3& origin, const glm::dvec3& direction,
                            double maxDistance, RayEntry& entry) {
    const int type = shape.getShapeType();
    if (type != BOX_SHAPE_PROXYTYPE && type != SPHERE_SHAPE_PROXYTYPE &&
        type != CAPSULE_SHAPE_PROXYTYPE)
        return RayOutcome::NotPrimitive;
    const Frame f(pose);
    const glm::dvec3 o = f.ToLocal(origin - f.origin);
    const glm::dvec3 d = f.ToLocal(direction);
    if (type == BOX_SHAPE_PROXYTYPE)
        return RayIntoBox(static_cast<const btBoxShape&>(shape), f, o, d, maxDistance, entry);
    if (type == SPHERE_SHAPE_PROXYTYPE)
        return RayIntoSphere(static_cast<const btSphereShape&>(shape), f, o, d, maxDistance, entry);
    return RayIntoCapsule(static_cast<const btCapsuleShape&>(shape), f, o, d, maxDistance, entry);
}

void ConvexSweep(btCollisionWorld& world, const btConvexShape& shape, const btTransform& from,
                 const btTransform& to, btCollisionWorld::ConvexResultCallback& result,
                 btScalar allowedPenetration, LeafSource* leaves) {
    if ((to.getOrigin() - from.getOrigin()).length2() == 0) return;
    // The shape's box at the start, grown to take in any turn on the way (as Bullet does).
    btVector3 linear, angular, shapeLo, shapeHi;
    btTransformUtil::calculateVelocity(from, to, 1, linear, angular);
    btTransform turn = btTransform::getIdentity();
    turn.setRotation(from.getRotation());
    shape.calculateTemporalAabb(turn, btVector3(0, 0, 0), angular, 1, shapeLo, shapeHi);

    Sweep sweep{shape,
                from,
                to,
                allowedPenetration,
                btVector3(),
                btVector3(),
                leaves && leaves->shortcuts()};
    sweep.lo = from.getOrigin();
    sweep.hi = from.getOrigin();
    sweep.lo.setMin(to.getOrigin());
    sweep.hi.setMax(to.getOrigin());
    sweep.lo += shapeLo;
    sweep.hi += shapeHi;

    auto visit = [&](btCollisionObject& object) {
        if (result.m_closestHitFraction == 0) return false;
        if (!result.needsCollision(object.getBroadphaseHandle())) return true;
        const btCollisionShape& target = *object.getCollisionShape();
        const btTransform& pose = object.getWorldTransform();
        if (!target.isCompound()) {
            sweep.Against(object, target, pose, result);
            return true;
        }
        const auto& compound = static_cast<const btCompoundShape&>(target);
        for (int i = 0; i < compound.getNumChildShapes(); ++i) {
            const btCollisionShape& part = *compound.getChildShape(i);
            const btTransform at = pose * compound.getChildTransform(i);
            btVector3 partLo, partHi;
            part.getAabb(at, partLo, partHi);
            if (!TestAabbAgainstAabb2(partLo, partHi, sweep.lo, sweep.hi)) continue;
            PartHits hits(i, result);
            sweep.Against(object, part, at, hits);
        }
        return result.m_closestHitFraction != 0;
    };
    if (leaves) {
        struct Ray : btBroadphaseRayCallback {
            bool process(const btBroadphaseProxy*) override { return true; }
        } ray;
        SetUpBroadphaseRay(ray, from.getOrigin(), to.getOrigin());
        bool mirrored = true;  // past this the walk's arithmetic may overflow
        for (int i = 0; i < 3; ++i)
            mirrored = mirrored && std::abs(ray.m_rayDirectionInverse[i]) <= btScalar(1e30);
        btVector3 lo = from.getOrigin(), hi = from.getOrigin();
        lo.setMin(to.getOrigin());
        hi.setMax(to.getOrigin());
        if (const auto* list = mirrored ? leaves->Around(lo + shapeLo, hi + shapeHi) : nullptr) {
            // The walk goes on whatever a visit says; so does this.
            const LeafHold hold(*leaves);
            for (const BroadphaseLeaf& leaf : *list)
                if (BroadphaseRayMeets(ray, from.getOrigin(), leaf.mins, leaf.maxs, shapeLo,
                                       shapeHi))
                    visit(*leaf.object);
            return;
        }
    }
    WalkBroadphase(world, from.getOrigin(), to.getOrigin(), shapeLo, shapeHi, visit);
}

}  // namespace platform::physics_detail
