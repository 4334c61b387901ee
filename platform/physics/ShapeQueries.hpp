// Ray and sweep queries that stay exact against colliders of any size: rays meet boxes, spheres and
// capsules analytically, and sweeps see a huge box only around their path.
#pragma once

#include <LinearMath/btAabbUtil2.h>
#include <btBulletCollisionCommon.h>

#include <glm/glm.hpp>
#include <type_traits>
#include <vector>

namespace platform::physics_detail {

enum class RayOutcome { NotPrimitive, Miss, Hit };

struct RayEntry {
    double distance = 0.0;  // from the ray's origin, never negative
    glm::dvec3 normal{0.0};
};

// Where a ray (unit direction) first enters a box, sphere or capsule shape at `pose`, within
// maxDistance, worked out in double precision. Bullet's convex ray casts are iterative and lose
// the surface of a large box (misses and centimetre errors even on a 1 m crate); this does not.
// A ray starting inside the shape, or past it, misses; one starting within kOnSurface of its
// surface enters it at once. NotPrimitive for any other shape.
RayOutcome RayIntoPrimitive(const btCollisionShape& shape, const btTransform& pose,
                            const glm::dvec3& origin, const glm::dvec3& direction,
                            double maxDistance, RayEntry& entry);

// A start this close to a primitive's surface lies on it.
constexpr double kOnSurface = 1e-4;

// Calls `visit(btCollisionObject&)` for every object whose broadphase box the segment meets
// (grown by the box lo..hi around it, as a sweep's shape); stops when `visit` returns false.
template <class Visit>
void WalkBroadphase(btCollisionWorld& world, const btVector3& from, const btVector3& to,
                    const btVector3& lo, const btVector3& hi, Visit&& visit);

// A leaf of Bullet's broadphase: its box in the tree and its object.
struct BroadphaseLeaf {
    btVector3 mins, maxs;
    btCollisionObject* object;
};

// Lists of the broadphase's leaves whose boxes meet a region, in the order its walks meet them.
class LeafSource {
  public:
    // The leaves near the box lo..hi, or null when there is no such list for it.
    virtual const std::vector<BroadphaseLeaf>* Around(const btVector3& lo, const btVector3& hi) = 0;
    // Whether sweeps may take the other shortcuts that leave their results as they are.
    virtual bool shortcuts() const = 0;
    // Held while a list is walked: a cast made meanwhile (from a callback) leaves it as it is.
    virtual void Hold(int delta) = 0;

  protected:
    ~LeafSource() = default;
};

// Holds a leaf source's list for a scope.
class LeafHold {
  public:
    explicit LeafHold(LeafSource& source) : source_(source) { source_.Hold(1); }
    ~LeafHold() { source_.Hold(-1); }
    LeafHold(const LeafHold&) = delete;
    LeafHold& operator=(const LeafHold&) = delete;

  private:
    LeafSource& source_;
};

// btCollisionWorld::convexSweepTest, except that a box much larger than the sweep takes part
// only with the piece of it around the sweep's path. Bullet's convex cast works from the box's
// corners: thousands of metres away, their rounding now and then turns the hit normal around
// (and a capsule sweeping down onto the ground then passes into it). Bodies' parts are swept
// one by one, each reported with its part index, as Bullet does. A sweep that does not move
// finds nothing. With `leaves`, what lies along the way comes from their list where it has one
// (the same objects in the same order as the broadphase walk), and a height field hands the
// sweep only its triangles near the path (Bullet's own pick widens it by a whole cell each way).
void ConvexSweep(btCollisionWorld& world, const btConvexShape& shape, const btTransform& from,
                 const btTransform& to, btCollisionWorld::ConvexResultCallback& result,
                 btScalar allowedPenetration = 0, LeafSource* leaves = nullptr);

// ---------------------------------------------------------------------------------------------

// The segment from..to as the broadphase's ray walk takes it: inverse direction, signs, length.
inline void SetUpBroadphaseRay(btBroadphaseRayCallback& ray, const btVector3& from,
                               const btVector3& to) {
    const btVector3 d = to - from;
    const btScalar len = d.length();
    const btVector3 dir = len > 0 ? d / len : btVector3(1, 0, 0);
    for (int i = 0; i < 3; ++i) {
        ray.m_rayDirectionInverse[i] = dir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir[i];
        ray.m_signs[i] = ray.m_rayDirectionInverse[i] < 0 ? 1u : 0u;
    }
    ray.m_lambda_max = len;
}

// The walk's own test of one tree node (box mins..maxs, grown by the box lo..hi around the
// segment), with the same arithmetic: a leaf that passes it is one the walk reaches.
inline bool BroadphaseRayMeets(const btBroadphaseRayCallback& ray, const btVector3& from,
                               const btVector3& mins, const btVector3& maxs, const btVector3& lo,
                               const btVector3& hi) {
    const btVector3 bounds[2] = {mins - hi, maxs - lo};
    btScalar tmin = 1.f;
    return btRayAabb2(from, ray.m_rayDirectionInverse, ray.m_signs, bounds, tmin, 0.f,
                      ray.m_lambda_max);
}

namespace walk_detail {
template <class Visit>
struct Walker : btBroadphaseRayCallback {
    Walker(const btVector3& from, const btVector3& to, Visit& v) : visit(v) {
        SetUpBroadphaseRay(*this, from, to);
    }
    bool process(const btBroadphaseProxy* proxy) override {
        return visit(*static_cast<btCollisionObject*>(proxy->m_clientObject));
    }
    Visit& visit;
};
}  // namespace walk_detail

template <class Visit>
void WalkBroadphase(btCollisionWorld& world, const btVector3& from, const btVector3& to,
                    const btVector3& lo, const btVector3& hi, Visit&& visit) {
    walk_detail::Walker<std::remove_reference_t<Visit>> walker(from, to, visit);
    world.getBroadphase()->rayTest(from, to, walker, lo, hi);
}

}  // namespace platform::physics_detail
