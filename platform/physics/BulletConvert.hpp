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
enum class ObjectKind : int { None = 0, Collider = 1, Body = 2 };

inline ObjectKind KindOf(const btCollisionObject* o) {
    return static_cast<ObjectKind>(o->getUserIndex());
}
inline void SetKind(btCollisionObject& o, ObjectKind kind) {
    o.setUserIndex(static_cast<int>(kind));
}

// Broadphase groups: which kinds of object ever need a contact pair.
enum class Group : int {
    None = 0,
    Dynamic = 1,
    Static = 2,
    Kinematic = 4,
    Trigger = 16,
    Character = 32,
};
constexpr Group operator|(Group a, Group b) {
    return static_cast<Group>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr Group operator&(Group a, Group b) {
    return static_cast<Group>(static_cast<int>(a) & static_cast<int>(b));
}
// Bullet takes groups and masks as plain ints.
constexpr int Bits(Group g) {
    return static_cast<int>(g);
}

constexpr Group kMaskDynamic =
    Group::Dynamic | Group::Static | Group::Kinematic | Group::Trigger | Group::Character;
// A kinematic body meets static colliders and other kinematic bodies for their collision events
// only: Bullet gives such pairs no response, so nothing is pushed.
constexpr Group kMaskStatic = Group::Dynamic | Group::Kinematic | Group::Trigger;
constexpr Group kMaskKinematic = Group::Dynamic | Group::Static | Group::Kinematic | Group::Trigger;
constexpr Group kMaskCharacter = Group::Dynamic | Group::Trigger;
// Triggers overlap everything but other triggers.
constexpr Group kMaskTrigger = Group::Dynamic | Group::Static | Group::Kinematic | Group::Character;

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
