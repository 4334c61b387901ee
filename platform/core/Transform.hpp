// Position, rotation and scale of a game object, and its place in the hierarchy.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "platform/core/Component.hpp"

namespace platform {

// y up, +z forward, +x right. Writes of positions, rotations or scales that are not finite are
// refused: the old value stays and one error line says so.
class Transform final : public Component {
  public:
    glm::vec3 position() const;
    void SetPosition(const glm::vec3& world);
    glm::quat rotation() const;
    void SetRotation(const glm::quat& world);
    void SetPositionAndRotation(const glm::vec3& p, const glm::quat& r);

    const glm::vec3& localPosition() const { return localPosition_; }
    void SetLocalPosition(const glm::vec3& p);
    const glm::quat& localRotation() const { return localRotation_; }
    void SetLocalRotation(const glm::quat& r);
    const glm::vec3& localScale() const { return localScale_; }
    void SetLocalScale(const glm::vec3& s);
    glm::vec3 lossyScale() const;

    // Euler angles in degrees (applied z, then x, then y), read back in [0, 360).
    glm::vec3 eulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    glm::vec3 localEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);

    glm::vec3 forward() const;
    glm::vec3 right() const;
    glm::vec3 up() const;
    void SetForward(const glm::vec3& direction);

    void Translate(const glm::vec3& worldDelta);
    void Rotate(const glm::vec3& eulerDegrees);  // about the local axes
    void LookAt(const glm::vec3& worldPoint, const glm::vec3& worldUp = {0, 1, 0});

    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 TransformDirection(const glm::vec3& local) const;
    glm::vec3 TransformVector(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 InverseTransformDirection(const glm::vec3& world) const;
    const glm::mat4& localToWorldMatrix() const;
    const glm::mat4& worldToLocalMatrix() const;

    Transform* parent() const { return parent_; }
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform& GetChild(int index) const { return *children_.at(static_cast<size_t>(index)); }
    const std::vector<Transform*>& children() const { return children_; }
    Transform* Find(std::string_view childName) const;
    Transform& root();
    bool IsChildOf(const Transform& ancestor) const;

    // Bumped by every pose change anywhere; lets caches (physics) notice moves cheaply.
    static uint64_t changeCounter() { return changeCounter_; }
    // Bumped by pose changes of this transform or an ancestor.
    uint64_t version() const { return version_; }

  private:
    friend class GameObject;
    friend class World;

    void MarkDirty();
    // A write of a value that is not finite is refused with an error line (counted, not
    // repeated, while it goes on); the transform keeps its value.
    template <class V>
    bool Accepts(const char* what, const V& value);

    glm::vec3 localPosition_{0.f};
    glm::quat localRotation_{1.f, 0.f, 0.f, 0.f};
    glm::vec3 localScale_{1.f};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    // The world pose, worked out when first asked for after a change. A change marks the whole
    // subtree, so a clean entry never sits under a dirty ancestor.
    enum : uint8_t { kMatrixDirty = 1, kInverseDirty = 2, kRotationDirty = 4, kAllDirty = 7 };
    mutable glm::mat4 world_{1.f};
    mutable glm::mat4 inverse_{1.f};
    mutable glm::quat worldRotation_{1.f, 0.f, 0.f, 0.f};
    mutable uint8_t dirty_ = kAllDirty;
    uint64_t version_ = 0;
    static inline uint64_t changeCounter_ = 0;
};

}  // namespace platform
