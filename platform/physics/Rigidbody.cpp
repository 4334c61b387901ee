#include "platform/physics/Rigidbody.hpp"

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <string>

#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/math/Quaternion.hpp"
#include "platform/physics/BulletConvert.hpp"
#include "platform/physics/PhysicsWorld.hpp"

namespace platform {

using physics_detail::ToBt;
using physics_detail::ToGlm;

namespace {

// A value that is not finite would spread through the simulation: refused, with an error that
// is counted rather than repeated while the caller keeps sending it.
template <class V>
bool Refused(Rigidbody& rb, const char* call, const V& value) {
    if (Finite(value)) return false;
    GameObject& o = rb.gameObject();
    o.world().Module<PhysicsWorld>().ReportRepeated(
        o, call,
        std::string(call) + " on " + o.name() + " got a value that is not finite; ignored.");
    return true;
}

}  // namespace

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
    body_.reset();  // before the compound it points at
    compound_.reset();
}

void Rigidbody::OnEnable() {
    gameObject().world().Module<PhysicsWorld>().AddBody(*this);
}

void Rigidbody::OnDisable() {
    if (auto* pw = gameObject().world().FindModule<PhysicsWorld>()) pw->RemoveBody(*this);
}

// While a body exists the simulation's own value wins, and velocity_ is only the fallback.
glm::vec3 Rigidbody::velocity() const {
    return body_ ? ToGlm(body_->getLinearVelocity()) : velocity_;
}

void Rigidbody::SetVelocity(glm::vec3 v) {
    if (Refused(*this, "Rigidbody.SetVelocity", v)) return;
    velocity_ = v;
    // Tests how the body was built, since isKinematic may have been flipped afterwards. The
    // wake-up matters because Bullet does not move a sleeping body, whatever its velocity.
    if (body_ && !builtKinematic_) {
        body_->setLinearVelocity(ToBt(v));
        body_->activate(true);
    }
}

glm::vec3 Rigidbody::angularVelocity() const {
    return body_ ? ToGlm(body_->getAngularVelocity()) : glm::vec3(0.f);
}

void Rigidbody::SetAngularVelocity(glm::vec3 w) {
    if (Refused(*this, "Rigidbody.SetAngularVelocity", w)) return;
    if (body_ && !builtKinematic_) {
        body_->setAngularVelocity(ToBt(w));
        body_->activate(true);
    }
}

glm::vec3 Rigidbody::position() const {
    return transform().position();
}
glm::quat Rigidbody::rotation() const {
    return transform().rotation();
}

void Rigidbody::MovePosition(glm::vec3 p) {
    if (Refused(*this, "Rigidbody.MovePosition", p)) return;
    // A second call before the step replaces the first, and position() keeps giving the
    // transform's old place meanwhile.
    pendingPosition_ = p;
    hasPendingPosition_ = true;
}

void Rigidbody::MoveRotation(glm::quat r) {
    if (Refused(*this, "Rigidbody.MoveRotation", r)) return;
    pendingRotation_ = r;
    hasPendingRotation_ = true;
}

void Rigidbody::AddForce(glm::vec3 force, ForceMode mode) {
    if (Refused(*this, "Rigidbody.AddForce", force)) return;
    const float m = mass > 1e-4f ? mass : 1e-4f;  // NaN too, as the body is built
    switch (mode) {
        case ForceMode::Force:
            force_ += force;
            break;
        case ForceMode::Acceleration:
            // Scaled by mass so that the later division by mass cancels out: mass 2 and
            // acceleration 3 add a force of 6.
            force_ += force * m;
            break;
        case ForceMode::Impulse:
            // Takes effect now instead of waiting in force_: mass 2 and impulse 10 add 5 to the
            // velocity. SetVelocity checks the sum again, so an overflow in the division is
            // refused too.
            SetVelocity(velocity() + force / m);
            break;
        case ForceMode::VelocityChange:
            SetVelocity(velocity() + force);
            break;
    }
}

}  // namespace platform
