#include "platform/physics/CharacterController.hpp"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/World.hpp"
#include "platform/math/Math.hpp"
#include "platform/math/Vector.hpp"
#include "platform/physics/BulletConvert.hpp"
#include "platform/physics/ControllerColliderHit.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/physics/ShapeQueries.hpp"

namespace platform {

using namespace physics_detail;

namespace {

constexpr int kSlideIterations = 4;  // per pass
constexpr int kDepenetrationSteps = 4;
constexpr float kTiny = 1e-5f;

// What the capsule collides with: solid colliders in the mask, never itself or its own children.
bool Solid(const Collider* c, const Transform& self, int mask) {
    return c && c->isRegistered() && !c->isTrigger && InMask(*c, mask) &&
           !c->transform().IsChildOf(self);
}

bool ObjectMayCollide(const btCollisionObject* o, const btCollisionObject* self,
                      const Transform& selfTransform, int mask) {
    if (o == self) return false;
    if (KindOf(o) == ObjectKind::Collider) return Solid(ColliderOf(o, -1), selfTransform, mask);
    return KindOf(o) == ObjectKind::Body;  // parts are checked per hit
}

int ChildOf(const btCollisionObject* o, const btCollisionWorld::LocalShapeInfo* info) {
    return (KindOf(o) == ObjectKind::Body && info) ? info->m_triangleIndex : -1;
}

}  // namespace

// Closest solid hit of the capsule's sweep, ignoring surfaces it is already leaving.
struct CharacterController::Sweeper : btCollisionWorld::ConvexResultCallback {
    Sweeper(const btCollisionObject* s, const Transform& t, int m, const btVector3& d)
        : self(s), selfTransform(t), mask(m), dir(d) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return ObjectMayCollide(static_cast<const btCollisionObject*>(proxy->m_clientObject), self,
                                selfTransform, mask);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        const btCollisionObject* o = r.m_hitCollisionObject;
        btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                    : o->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (n.length2() < 1e-12 || n.dot(dir) >= -1e-4 * n.length()) return m_closestHitFraction;
        Collider* c = ColliderOf(o, ChildOf(o, r.m_localShapeInfo));
        if (!Solid(c, selfTransform, mask)) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        collider = c;
        normal = n.normalized();
        point = r.m_hitPointLocal;  // world space for sweeps
        return r.m_hitFraction;
    }

    const btCollisionObject* self;
    const Transform& selfTransform;
    int mask;
    btVector3 dir;
    Collider* collider = nullptr;
    btVector3 normal{0, 0, 0}, point{0, 0, 0};
};

// Penetrations of the capsule into anything solid: the deepest overall, which the push follows,
// and the deepest point of each collider, which becomes that surface's contact.
struct CharacterController::Overlap : btCollisionWorld::ContactResultCallback {
    using Surface = OverlapSurface;

    Overlap(const btCollisionObject* s, const Transform& t, int m, std::vector<Surface>& out)
        : self(s), selfTransform(t), mask(m), surfaces(out) {
        surfaces.clear();
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return ObjectMayCollide(static_cast<const btCollisionObject*>(proxy->m_clientObject), self,
                                selfTransform, mask);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                             const btCollisionObjectWrapper* w1, int, int i1) override {
        const btScalar d = cp.getDistance();
        if (d >= 0) return 0;
        const bool selfIsA = w0->getCollisionObject() == self;
        const btCollisionObject* other =
            selfIsA ? w1->getCollisionObject() : w0->getCollisionObject();
        const int child = KindOf(other) == ObjectKind::Body ? (selfIsA ? i1 : i0) : -1;
        Collider* c = ColliderOf(other, child);
        if (!Solid(c, selfTransform, mask)) return 0;
        // From the other surface towards the capsule.
        const glm::vec3 n = ToGlm(selfIsA ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB);
        const glm::vec3 p = ToGlm(selfIsA ? cp.getPositionWorldOnB() : cp.getPositionWorldOnA());
        if (-d > depth) {
            depth = float(-d);
            push = n;
        }
        for (Surface& s : surfaces) {
            if (s.collider != c) continue;
            if (-d > s.depth) s = Surface{c, float(-d), p, n};
            return 0;
        }
        surfaces.push_back(Surface{c, float(-d), p, n});
        return 0;
    }

    const btCollisionObject* self;
    const Transform& selfTransform;
    int mask;
    std::vector<Surface>& surfaces;
    float depth = 0.f;
    glm::vec3 push{0.f};
};

CharacterController::CharacterController() {
    hits_.reserve(16);
    pushHits_.reserve(4);
    surfaces_.reserve(4);
}
CharacterController::~CharacterController() = default;

glm::vec3 CharacterController::worldCenter() const {
    return transform().TransformPoint(center);
}

float CharacterController::worldRadius() const {
    const glm::vec3 s = glm::abs(transform().lossyScale());
    return std::max(std::abs(radius) * std::max(s.x, s.z), 1e-3f);
}

float CharacterController::worldHeight() const {
    const float s = std::abs(transform().lossyScale().y);
    return std::max(std::abs(height) * s, 2.f * worldRadius());
}

bool CharacterController::ContainsPoint(const glm::vec3& world) const {
    Capsule& k = capsule_;
    if (!capsuleTransform_) capsuleTransform_ = &transform();  // an object keeps its transform
    const uint64_t version = capsuleTransform_->version();
    if (k.version != version || !(k.radius == radius) || !(k.height == height) ||
        !(k.center == center)) {
        k = Capsule{version, radius, height, center, worldCenter(), worldRadius(), 0.f};
        k.half = worldHeight() * 0.5f - k.worldRadius;
    }
    const glm::vec3& c = k.worldCenter;
    const float r = k.worldRadius;
    const float half = k.half;
    const glm::vec3 d = world - glm::vec3(c.x, Clamp(world.y, c.y - half, c.y + half), c.z);
    return SqrMagnitude(d) <= r * r;
}

namespace {
// Closest distance between the segments a0..a1 and b0..b1.
double SegmentDistance(const glm::dvec3& a0, const glm::dvec3& a1, const glm::dvec3& b0,
                       const glm::dvec3& b1) {
    const glm::dvec3 u = a1 - a0, v = b1 - b0, w = a0 - b0;
    const double a = glm::dot(u, u), b = glm::dot(u, v), c = glm::dot(v, v);
    const double d = glm::dot(u, w), e = glm::dot(v, w);
    const double den = a * c - b * b;
    double s = 0.0, t = 0.0;
    if (a <= 0.0 && c <= 0.0) return glm::length(w);
    if (a <= 0.0) {
        t = std::clamp(e / c, 0.0, 1.0);
    } else if (c <= 0.0) {
        s = std::clamp(-d / a, 0.0, 1.0);
    } else {
        s = den > 0.0 ? std::clamp((b * e - c * d) / den, 0.0, 1.0) : 0.0;
        t = (b * s + e) / c;
        if (t < 0.0) {
            t = 0.0;
            s = std::clamp(-d / a, 0.0, 1.0);
        } else if (t > 1.0) {
            t = 1.0;
            s = std::clamp((b - d) / a, 0.0, 1.0);
        }
    }
    return glm::length(w + u * s - v * t);
}
}  // namespace

bool CharacterController::HitNormalSigns(const LineSegment* segments, size_t count, int axis,
                                         unsigned& signs) const {
    (void)axis, (void)signs;
    if (!object_ || !shape_ || shape_->getShapeType() != CAPSULE_SHAPE_PROXYTYPE) return false;
    // The capsule as casts meet it: Bullet's copy, upright.
    const auto& capsule = static_cast<const btCapsuleShape&>(*shape_);
    const glm::dvec3 c(ToGlm(object_->getWorldTransform().getOrigin()));
    const glm::dvec3 half(0.0, double(capsule.getHalfHeight()), 0.0);
    const double r = double(capsule.getRadius());
    for (size_t k = 0; k < count; ++k) {
        const glm::dvec3 a(segments[k].start), b(segments[k].end);
        const double reach = std::max({std::abs(a.x), std::abs(a.y), std::abs(a.z), std::abs(c.x),
                                       std::abs(c.y), std::abs(c.z)});
        if (!(SegmentDistance(a, b, c - half, c + half) > r + 1e-3 + 1e-5 * reach)) return false;
    }
    return true;
}

std::unique_ptr<btCollisionShape> CharacterController::BuildShape(const glm::vec3& scale,
                                                                  glm::vec3& offset) {
    offset = center;
    const glm::vec3 s = glm::abs(scale);
    builtRadius_ = std::max(std::abs(radius) * std::max(s.x, s.z), 1e-3f);
    builtHeight_ = std::max(std::abs(height) * s.y, 2.f * builtRadius_);
    return std::make_unique<btCapsuleShape>(builtRadius_, builtHeight_ - 2.f * builtRadius_);
}

Bounds CharacterController::LocalBounds() const {
    const float r = std::abs(radius);
    return Bounds{center, glm::vec3(r, std::max(std::abs(height) * 0.5f, r), r)};
}

Bounds CharacterController::WorldBounds() const {
    const float r = worldRadius();
    return Bounds{worldCenter(), glm::vec3(r, worldHeight() * 0.5f, r)};
}

// btCollisionWorld::contactTest, with what lies around taken from the nearby list where there
// is one: its leaves that meet the object's box, in the broadphase's own order, each tested as
// contactTest tests it.
void CharacterController::ContactTest(PhysicsWorld& pw, Overlap& overlap) {
    btCollisionObject& object = *object_;
    btCollisionWorld& world = pw.collisionWorld();
    btVector3 lo, hi;
    object.getCollisionShape()->getAabb(object.getWorldTransform(), lo, hi);
    LeafSource* leaves = pw.NearbyLeaves();
    const auto* list = leaves ? leaves->Around(lo, hi) : nullptr;
    if (!list) {
        world.contactTest(&object, overlap);
        return;
    }
    const btDbvtVolume box = btDbvtVolume::FromMM(lo, hi);
    const LeafHold hold(*leaves);
    for (const BroadphaseLeaf& leaf : *list) {
        if (!Intersect(btDbvtVolume::FromMM(leaf.mins, leaf.maxs), box)) continue;
        btCollisionObject* other = leaf.object;
        if (other == &object || !overlap.needsCollision(other->getBroadphaseHandle())) continue;
        world.contactPairTest(&object, other, overlap);
    }
}

void CharacterController::Depenetrate(PhysicsWorld& pw, glm::vec3& pos, const glm::vec3& motion) {
    btCollisionObject& object = *object_;
    const float skin = skinWidth > 0.f ? skinWidth : 0.f;  // NaN too (reported by Move)
    const float len = Magnitude(motion);
    const glm::vec3 dir = len > kTiny ? motion / len : glm::vec3(0.f);
    pushHits_.clear();
    for (int i = 0; i < kDepenetrationSteps; ++i) {
        object.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(pos)));
        Overlap overlap(&object, transform(), collisionMask, surfaces_);
        ContactTest(pw, overlap);
        if (overlap.depth <= 1e-4f) break;
        // Each surface pushed out of is a contact of the move, found before it travelled.
        for (const Overlap::Surface& s : surfaces_) {
            if (s.depth <= 1e-4f) continue;
            const bool known = std::any_of(pushHits_.begin(), pushHits_.end(),
                                           [&](const Hit& h) { return h.collider == s.collider; });
            if (!known) pushHits_.push_back(Hit{s.collider, s.point, s.normal, dir, 0.f});
        }
        // Out to the skin, so the next sweeps start clear.
        pos += overlap.push * (overlap.depth + skin);
    }
}

float CharacterController::SlidePass(PhysicsWorld& pw, glm::vec3& pos, glm::vec3 motion, Pass pass,
                                     CollisionFlags& flags, PassInfo& info) {
    const glm::vec3 original = motion;
    const float skin = skinWidth > 0.f ? skinWidth : 0.f;  // NaN too (reported by Move)
    const float cosLimit = std::cos(glm::radians(Clamp(slopeLimit, 0.f, 90.f)));
    const auto* shape = static_cast<const btConvexShape*>(shape_.get());
    btCollisionWorld& world = pw.collisionWorld();
    float covered = 0.f;
    glm::vec3 remaining = motion;
    for (int it = 0; it < kSlideIterations; ++it) {
        const float len = Magnitude(remaining);
        if (len < kTiny) break;
        const glm::vec3 dir = remaining / len;
        // Swept a skin further than the motion, so the capsule also stops a skin short of what
        // lies just past the end.
        const float reach = len + skin;
        Sweeper sweep(object_.get(), transform(), collisionMask, ToBt(dir));
        const btTransform from(btQuaternion::getIdentity(), ToBt(pos));
        const btTransform to(btQuaternion::getIdentity(), ToBt(pos + dir * reach));
        ConvexSweep(world, *shape, from, to, sweep, 0.f, pw.NearbyLeaves());
        if (!sweep.collider) {
            pos += remaining;
            covered += len;
            break;
        }
        const float hitDistance = float(sweep.m_closestHitFraction) * reach;
        // Closer than the skin already (slid in over an edge): back off to it.
        const float travel = std::min(hitDistance - skin, len);
        pos += dir * travel;
        covered += travel;
        const glm::vec3 n = ToGlm(sweep.normal);
        const bool walkable = n.y >= cosLimit - 1e-4f;
        hits_.push_back(Hit{sweep.collider, ToGlm(sweep.point), n, dir, covered});
        if (pass == Pass::Up) break;  // a ceiling stops the rise, no sliding off it
        if (pass == Pass::Down) {
            flags |= n.y > 0.05f ? CollisionFlags::Below : CollisionFlags::Sides;
            info.landed = walkable;
            if (walkable) break;  // settled on ground: no sideways creep
            info.steepLanding = true;
        } else {
            flags |= walkable ? CollisionFlags::Below : CollisionFlags::Sides;
            const float feet = pos.y - worldHeight() * 0.5f;
            if (!walkable && sweep.point.y() <= feet + stepOffset + skin) info.lowBlock = true;
        }
        glm::vec3 plane = n;
        if (pass == Pass::Side && !walkable) {
            // Too steep to climb: treat it as an upright wall so sliding stays level.
            plane = glm::vec3(n.x, 0.f, n.z);
            const float l = Magnitude(plane);
            if (l < 1e-4f) break;
            plane /= l;
        }
        remaining -= dir * travel;
        remaining -= plane * Dot(remaining, plane);
        if (Dot(remaining, original) <= 0.f) break;  // never bounce back
    }
    return covered;
}

glm::vec3 CharacterController::RunPasses(PhysicsWorld& pw, glm::vec3 pos, const glm::vec3& motion,
                                         float step, float snap, CollisionFlags& flags,
                                         PassInfo& info) {
    flags = CollisionFlags::None;
    hits_.clear();
    const glm::vec3 side(motion.x, 0.f, motion.z);
    const bool moveSideways = Magnitude(side) > kTiny;
    const float rise = std::max(motion.y, 0.f);
    const float fall = std::min(motion.y, 0.f);
    float rose = 0.f;
    if (rise + step > kTiny) {
        rose = SlidePass(pw, pos, glm::vec3(0.f, rise + step, 0.f), Pass::Up, flags, info);
        if (rose + kTiny < rise)
            flags |= CollisionFlags::Above;
        else if (step > 0.f && !hits_.empty())
            hits_.pop_back();  // only the step probe touched: no contact of the real motion
    }
    const float stepUsed = Clamp(rose - rise, 0.f, step);
    if (moveSideways) SlidePass(pw, pos, side, Pass::Side, flags, info);
    const float drop = stepUsed - fall;
    if (snap > kTiny) {
        const glm::vec3 before = pos;
        const size_t hitCount = hits_.size();
        const CollisionFlags flagsBefore = flags;
        const PassInfo infoBefore = info;
        SlidePass(pw, pos, glm::vec3(0.f, -(drop + snap), 0.f), Pass::Down, flags, info);
        if (info.landed) return pos;
        // Nothing walkable within reach: the plain drop, as if there were no snap.
        pos = before;
        hits_.erase(hits_.begin() + static_cast<std::ptrdiff_t>(hitCount), hits_.end());
        flags = flagsBefore;
        info = infoBefore;
    }
    if (drop > kTiny) SlidePass(pw, pos, glm::vec3(0.f, -drop, 0.f), Pass::Down, flags, info);
    return pos;
}

CollisionFlags CharacterController::Move(glm::vec3 motion) {
    if (!isRegistered() || !object_ || !shape_) {
        if (!warnedInactive_)
            Log::Warning("CharacterController.Move called on an inactive controller on " +
                         gameObject().name() + ".");
        warnedInactive_ = true;
        return CollisionFlags::None;
    }
    World& world = gameObject().world();
    PhysicsWorld& pw = world.Module<PhysicsWorld>();
    if (!Finite(motion)) {
        pw.ReportRepeated(gameObject(), "CharacterController.Move",
                          "CharacterController.Move on " + gameObject().name() +
                              " got a motion that is not finite; not moving.");
        motion = glm::vec3(0.f);
    }
    if (std::isnan(skinWidth))
        pw.ReportRepeated(gameObject(), "CharacterController.skinWidth",
                          "CharacterController.skinWidth on " + gameObject().name() +
                              " is not a number; using 0.");
    pw.SyncTransforms();
    if (std::abs(worldRadius() - builtRadius_) > kTiny ||
        std::abs(worldHeight() - builtHeight_) > kTiny) {
        Refresh();  // radius or height changed since the shape was built
        if (!object_) return CollisionFlags::None;
    }
    const float dt = world.deltaTime();
    if (Magnitude(motion) < minMoveDistance) {
        velocity_ = glm::vec3(0.f);
        return CollisionFlags::None;
    }

    const glm::vec3 start = worldCenter();
    glm::vec3 pos = start;
    if (Transform::changeCounter() != cleanCounter_ || pw.topology() != cleanTopology_)
        Depenetrate(pw, pos, motion);
    else
        pushHits_.clear();
    const glm::vec3 base = pos;

    // Grounded and not rising: follow walkable ground down instead of stepping off into the air
    // (and landing again a step later).
    float snap = 0.f;
    if (isGrounded() && motion.y <= 0.f) {
        const float limit = glm::radians(Clamp(slopeLimit, 0.f, 89.f));
        snap = std::min(Magnitude(glm::vec2(motion.x, motion.z)) * std::tan(limit),
                        worldHeight() * 0.5f);
    }
    // Plain first; only a low obstacle in the way makes it try again stepped up by stepOffset,
    // which saves two long sweeps on open ground.
    CollisionFlags flags = CollisionFlags::None;
    PassInfo info;
    pos = RunPasses(pw, pos, motion, 0.f, snap, flags, info);
    const float step = Clamp(stepOffset, 0.f, worldHeight() * 0.5f);
    if (info.lowBlock && step > 0.f && (isGrounded() || HasAny(flags, CollisionFlags::Below))) {
        const glm::vec3 plain = pos;
        altHits_.swap(hits_);
        CollisionFlags steppedFlags = CollisionFlags::None;
        PassInfo stepped;
        const glm::vec3 high = RunPasses(pw, base, motion, step, snap, steppedFlags, stepped);
        const glm::vec2 gainPlain(plain.x - base.x, plain.z - base.z);
        const glm::vec2 gainHigh(high.x - base.x, high.z - base.z);
        // Kept only when it got further and did not land on ground too steep to stand on.
        if (!stepped.steepLanding && SqrMagnitude(gainHigh) > SqrMagnitude(gainPlain) + 1e-6f) {
            pos = high;
            flags = steppedFlags;
        } else {
            altHits_.swap(hits_);
        }
    }

    const glm::vec3 delta = pos - start;
    // Triggers along the way, so a fast move through a thin one still enters (and leaves) it.
    if (SqrMagnitude(pos - base) > kTiny * kTiny)
        pw.SweepTriggers(*this, *shape_, btTransform(btQuaternion::getIdentity(), ToBt(base)),
                         btTransform(btQuaternion::getIdentity(), ToBt(pos)));
    Transform& t = transform();
    const uint64_t before = Transform::changeCounter();
    if (delta.x != 0.f || delta.y != 0.f || delta.z != 0.f) t.SetPosition(t.position() + delta);
    pw.ControllerMoved(*this, before);
    cleanCounter_ = Transform::changeCounter();
    cleanTopology_ = pw.topology();
    velocity_ = dt > 0.f ? delta / dt : glm::vec3(0.f);
    flags_ = flags;
    // The surfaces pushed out of come first: they were met before the move went anywhere. They
    // are contacts, not sides the move ran into, so the flags stay the passes' own.
    if (!pushHits_.empty()) hits_.insert(hits_.begin(), pushHits_.begin(), pushHits_.end());

    if (!hits_.empty()) {
        if (reporting_ == 0) {
            reportBuffer_.swap(hits_);  // moves made by the callbacks fill hits_ afresh
            Report(reportBuffer_);
        } else {
            const std::vector<Hit> copy = hits_;  // a move from inside a hit callback
            Report(copy);
        }
    }
    return flags_;
}

void CharacterController::Report(const std::vector<Hit>& hits) {
    ++reporting_;
    World& world = gameObject().world();
    GameObject& self = gameObject();
    Ref<GameObject> alive(self);
    for (const Hit& h : hits) {
        ControllerColliderHit hit;
        hit.controller = this;
        hit.collider = h.collider;
        hit.point = h.point;
        hit.normal = h.normal;
        hit.moveDirection = h.direction;
        hit.moveLength = h.length;
        const auto& comps = self.components();
        for (size_t i = 0; i < comps.size() && alive; ++i) {
            Component* c = comps[i].get();
            world.Guarded(c, "OnControllerColliderHit", [&] { c->OnControllerColliderHit(hit); });
        }
    }
    --reporting_;
}

}  // namespace platform
