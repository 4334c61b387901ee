// The physics module's trigger and collision events: contacts diffed per step, swept triggers.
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

constexpr float kContactOffset = 0.01f;  // closer than this counts as touching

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
