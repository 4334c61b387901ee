#include "platform/core/Transform.hpp"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include <cmath>
#include <cstdio>
#include <string>

#include "platform/core/GameObject.hpp"
#include "platform/core/RepeatedFault.hpp"
#include "platform/core/World.hpp"
#include "platform/math/Quaternion.hpp"

namespace platform {
namespace {

// Refused writes of a world, logged once and then counted: a bad value computed every frame
// would otherwise log sixty lines a second.
class TransformFaults : public EngineModule {
  public:
    explicit TransformFaults(World& world) : world_(world) {}
    ~TransformFaults() override { faults.Flush(); }
    // Unscaled time, the clock Accepts reports with, so summaries still come at time scale zero.
    void EndFrame() override { faults.Sweep(world_.unscaledTime()); }

    RepeatedFault faults;

  private:
    World& world_;
};

std::string Text(const glm::vec3& v) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%g, %g, %g)", double(v.x), double(v.y), double(v.z));
    return buf;
}
std::string Text(const glm::quat& q) {
    char buf[128];
    std::snprintf(buf, sizeof buf, "(%g, %g, %g, %g)", double(q.x), double(q.y), double(q.z),
                  double(q.w));
    return buf;
}

glm::mat4 Compose(const glm::vec3& p, const glm::quat& r, const glm::vec3& s) {
    glm::mat4 m = glm::mat4_cast(r);
    m[0] *= s.x;
    m[1] *= s.y;
    m[2] *= s.z;
    m[3] = glm::vec4(p, 1.f);
    return m;
}

// Out of line: the check is on every write, the refusal almost never.
template <class V>
[[gnu::cold, gnu::noinline]] void Refuse(GameObject& o, const char* what, const V& value) {
    World& world = o.world();
    const std::string text = "Transform of " + o.name() + ": refused a " + what +
                             " that is not finite " + Text(value) + "; it keeps its " + what + ".";
    world.Module<TransformFaults>().faults.Report(o.id(), what, LogLevel::Error, text,
                                                  world.unscaledTime());
}
}  // namespace

template <class V>
inline bool Transform::Accepts(const char* what, const V& value) {
    if (Finite(value)) [[likely]]
        return true;
    Refuse(gameObject(), what, value);
    return false;
}

void Transform::MarkDirty() {
    ++changeCounter_;
    ++version_;
    dirty_ = kAllDirty;
    for (Transform* c : children_) c->MarkDirty();
}

const glm::mat4& Transform::localToWorldMatrix() const {
    if (dirty_ & kMatrixDirty) {
        const glm::mat4 local = Compose(localPosition_, localRotation_, localScale_);
        world_ = parent_ ? parent_->localToWorldMatrix() * local : local;
        dirty_ &= uint8_t(~kMatrixDirty);
    }
    return world_;
}

const glm::mat4& Transform::worldToLocalMatrix() const {
    if (dirty_ & kInverseDirty) {
        inverse_ = glm::inverse(localToWorldMatrix());
        dirty_ &= uint8_t(~kInverseDirty);
    }
    return inverse_;
}

glm::vec3 Transform::position() const {
    return glm::vec3(localToWorldMatrix()[3]);
}

void Transform::SetPosition(const glm::vec3& world) {
    if (parent_)
        SetLocalPosition(glm::vec3(parent_->worldToLocalMatrix() * glm::vec4(world, 1.f)));
    else
        SetLocalPosition(world);
}

glm::quat Transform::rotation() const {
    if (dirty_ & kRotationDirty) {
        worldRotation_ = parent_ ? parent_->rotation() * localRotation_ : localRotation_;
        dirty_ &= uint8_t(~kRotationDirty);
    }
    return worldRotation_;
}

void Transform::SetRotation(const glm::quat& world) {
    // The parent's rotation times this local value gives back `world`.
    SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * world : world);
}

void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& r) {
    // Both or neither.
    if (!Accepts("rotation", r) || !Accepts("position", p)) return;
    if (!parent_) {
        // One change for both: the hierarchy below is marked once.
        // A zero rotation normalises to none, as SetRotation's does.
        const glm::quat n = glm::normalize(r);
        if (Accepts("rotation", n)) localRotation_ = n;
        localPosition_ = p;
        MarkDirty();
        return;
    }
    // Under a parent, too, one change for both.
    const glm::quat local = glm::normalize(glm::inverse(parent_->rotation()) * r);
    const glm::vec3 lp(parent_->worldToLocalMatrix() * glm::vec4(p, 1.f));
    const bool turn = Accepts("rotation", local), move = Accepts("position", lp);
    if (turn) localRotation_ = local;
    if (move) localPosition_ = lp;
    if (turn || move) MarkDirty();
}

void Transform::SetLocalPosition(const glm::vec3& p) {
    if (!Accepts("position", p)) return;
    localPosition_ = p;
    MarkDirty();
}

void Transform::SetLocalRotation(const glm::quat& r) {
    const glm::quat n = glm::normalize(r);
    // When the input is not finite it is checked as given, so the error line shows the caller's
    // value and not what normalising made of it.
    if (!Accepts("rotation", Finite(r) ? n : r)) return;
    localRotation_ = n;
    MarkDirty();
}

void Transform::SetLocalScale(const glm::vec3& s) {
    if (!Accepts("scale", s)) return;
    localScale_ = s;
    MarkDirty();
}

glm::vec3 Transform::lossyScale() const {
    glm::vec3 s = localScale_;
    // Multiplied axis by axis, ignoring rotations: (1, 2, 1) under a parent of (3, 1, 1) gives (3,
    // 2, 1) however the child is turned.
    for (const Transform* p = parent_; p; p = p->parent_) s *= p->localScale_;
    return s;
}

glm::vec3 Transform::eulerAngles() const {
    return EulerAngles(rotation());
}
void Transform::SetEulerAngles(const glm::vec3& d) {
    SetRotation(Euler(d));
}
glm::vec3 Transform::localEulerAngles() const {
    return EulerAngles(localRotation_);
}
void Transform::SetLocalEulerAngles(const glm::vec3& d) {
    SetLocalRotation(Euler(d));
}

glm::vec3 Transform::forward() const {
    return rotation() * glm::vec3(0, 0, 1);
}
glm::vec3 Transform::right() const {
    return rotation() * glm::vec3(1, 0, 0);
}
glm::vec3 Transform::up() const {
    return rotation() * glm::vec3(0, 1, 0);
}

void Transform::SetForward(const glm::vec3& direction) {
    // Squared length: anything shorter than about 1e-5 has no usable direction and leaves the
    // rotation alone.
    if (glm::dot(direction, direction) < 1e-10f) return;
    LookAt(position() + direction);
}

void Transform::Translate(const glm::vec3& worldDelta) {
    SetPosition(position() + worldDelta);
}

void Transform::Rotate(const glm::vec3& eulerDegrees) {
    // Multiplying on the right turns about the object's own axes; on the left it would turn about
    // the parent's.
    SetLocalRotation(localRotation_ * Euler(eulerDegrees));
}

void Transform::LookAt(const glm::vec3& worldPoint, const glm::vec3& worldUp) {
    const glm::vec3 f = worldPoint - position();
    if (glm::dot(f, f) < 1e-10f) return;
    SetRotation(LookRotation(f, worldUp));
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(local, 1.f));
}
glm::vec3 Transform::TransformDirection(const glm::vec3& local) const {
    return rotation() * local;
}
glm::vec3 Transform::TransformVector(const glm::vec3& local) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(local, 0.f));
}
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(world, 1.f));
}
glm::vec3 Transform::InverseTransformDirection(const glm::vec3& world) const {
    return glm::inverse(rotation()) * world;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    for (Transform* p = parent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    GameObject& self = gameObject();
    // The active state and world pose are read before the links change, since the pose is computed
    // through the old parent.
    const bool wasActive = self.activeInHierarchy();
    const glm::vec3 wp = position();
    const glm::quat wr = rotation();
    const glm::vec3 ws = lossyScale();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        const glm::vec3 ps = parent_ ? parent_->lossyScale() : glm::vec3(1.f);
        // A world scale of 6 under a parent of 2 becomes a local 3. Under a parent of 0 no local
        // value could restore it, so 6 is kept.
        localScale_ = glm::vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                                ps.z != 0 ? ws.z / ps.z : ws.z);
        // The scale was written directly and the setters below may refuse their values, so the
        // cached matrix is dropped here in any case.
        MarkDirty();
        SetRotation(wr);
        SetPosition(wp);
    } else {
        MarkDirty();
    }
    // Objects still being built are activated later with their batch, and those about to be
    // destroyed get no activation callbacks from a move.
    if (self.constructing_ || self.destroyPending()) return;
    // A live object follows its new root's scene and the new parent's active state.
    if (parent_) {
        // The whole subtree takes the scene. An object detached to become a root keeps the one it
        // had.
        const int scene = parent_->gameObject().scene_;
        std::vector<Transform*> stack{this};
        while (!stack.empty()) {
            Transform* t = stack.back();
            stack.pop_back();
            t->gameObject().scene_ = scene;
            stack.insert(stack.end(), t->children_.begin(), t->children_.end());
        }
    }
    // Comes last because these calls run component callbacks, which must find links, pose and
    // scene already settled.
    const bool nowActive = self.activeInHierarchy();
    if (wasActive && !nowActive) self.world().HierarchyDeactivated(self);
    if (!wasActive && nowActive) self.world().HierarchyActivated(self);
}

// Looks at direct children only; among equal names the earliest in the list wins.
Transform* Transform::Find(std::string_view childName) const {
    for (Transform* c : children_)
        if (c->gameObject().name() == childName) return c;
    return nullptr;
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    // Starts at this transform, so it counts as a child of itself.
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

}  // namespace platform
