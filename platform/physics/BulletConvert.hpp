// Conversions between glm and Bullet types, and the object tags the physics layer stores in Bullet.
#pragma once

#include <btBulletCollisionCommon.h>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace platform::physics_detail {

inline btVector3 ToBt(const glm::vec3& v) {
    return btVector3(v.x, v.y, v.z);
}
inline glm::vec3 ToGlm(const btVector3& v) {
    return glm::vec3(float(v.x()), float(v.y()), float(v.z()));
}
inline btQuaternion ToBt(const glm::quat& q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline glm::quat ToGlm(const btQuaternion& q) {
    return glm::quat(float(q.w()), float(q.x()), float(q.y()), float(q.z()));
}

// What a Bullet object's user pointer holds, kept in its user index.
enum ObjectKind : int { kKindNone = 0, kKindCollider = 1, kKindBody = 2 };

// Broadphase groups: which kinds of object ever need a contact pair.
enum Group : int {
    kGroupDynamic = 1,
    kGroupStatic = 2,
    kGroupKinematic = 4,
    kGroupTrigger = 16,
    kGroupCharacter = 32,
};
constexpr int kMaskDynamic =
    kGroupDynamic | kGroupStatic | kGroupKinematic | kGroupTrigger | kGroupCharacter;
constexpr int kMaskStatic = kGroupDynamic | kGroupTrigger;
constexpr int kMaskKinematic = kGroupDynamic | kGroupTrigger;
constexpr int kMaskCharacter = kGroupDynamic | kGroupTrigger;
// Triggers overlap everything but other triggers.
constexpr int kMaskTrigger = kGroupDynamic | kGroupStatic | kGroupKinematic | kGroupCharacter;

}  // namespace platform::physics_detail

namespace platform {
class Collider;
namespace physics_detail {
// The collider behind a Bullet object; `child` picks the part of a rigid body's compound.
Collider* ColliderOf(const btCollisionObject* object, int child);
// Whether the collider's object layer (read now) is in the mask.
bool InMask(const Collider& collider, int mask);
}  // namespace physics_detail
}  // namespace platform
