// A simulated body made of its object's colliders: velocity, own gravity, kinematic moves.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <vector>

#include "platform/core/Component.hpp"

class btRigidBody;
class btCompoundShape;

namespace platform {

class Collider;
class PhysicsWorld;

enum class ForceMode : int { Force = 0, Impulse = 1, VelocityChange = 2, Acceleration = 5 };

class Rigidbody : public Component {
  public:
    Rigidbody();
    ~Rigidbody() override;

    // Read every physics step, so they may change at any time.
    bool useGravity = true;
    bool isKinematic =
        false;  // moved only by MovePosition / transform writes, pushes dynamic bodies
    bool freezeRotation = false;
    float mass = 1.f;
    float drag = 0.f;
    float angularDrag = 0.05f;

    glm::vec3 velocity() const;
    void SetVelocity(glm::vec3 v);
    glm::vec3 angularVelocity() const;
    void SetAngularVelocity(glm::vec3 radiansPerSecond);
    glm::vec3 position() const;
    glm::quat rotation() const;
    // Takes the body there at the next physics step (kinematic: sweeping, pushing what it meets).
    void MovePosition(glm::vec3 position);
    void MoveRotation(glm::quat rotation);
    void AddForce(glm::vec3 force, ForceMode mode = ForceMode::Force);

    // The non-trigger colliders of this object that form the body.
    const std::vector<Collider*>& colliders() const { return colliders_; }

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class PhysicsWorld;

    std::unique_ptr<btRigidBody> body_;
    std::unique_ptr<btCompoundShape> compound_;
    std::vector<Collider*> colliders_;
    glm::vec3 pendingPosition_{0.f};
    glm::quat pendingRotation_{1.f, 0.f, 0.f, 0.f};
    glm::vec3 velocity_{0.f};  // kept while not simulated
    glm::vec3 force_{0.f};     // accumulated until the next step
    glm::vec3 kinematicVelocity_{0.f};
    glm::vec3 builtScale_{1.f};
    float builtMass_ = 1.f;
    float thinnest_ = 0.f;  // thinnest half extent of the parts: longer steps are swept
    uint64_t syncedVersion_ = ~uint64_t{0};
    uint64_t builds_ = 0;  // Bullet bodies made so far
    // The drags, and the body, that the Bullet body's damping was last worked out from.
    uint64_t dampedBuild_ = ~uint64_t{0};
    float dampedDrag_ = 0.f, dampedAngularDrag_ = 0.f;
    int slot_ = -1;
    bool hasPendingPosition_ = false;
    bool hasPendingRotation_ = false;
    bool registered_ = false;
    bool builtKinematic_ = false;
};

}  // namespace platform
