// Ray and line casts on the current world, layer masks and gravity; includes the whole physics API.
#pragma once

#include <cstddef>
#include <glm/glm.hpp>
#include <limits>

#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/CapsuleCollider.hpp"
#include "platform/physics/CharacterController.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/Collision.hpp"
#include "platform/physics/ControllerColliderHit.hpp"
#include "platform/physics/MeshCollider.hpp"
#include "platform/physics/RaycastHit.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/physics/SphereCollider.hpp"
#include "platform/physics/TerrainCollider.hpp"

namespace platform {

// A mask is a bitmask of layers 0..31; an object's layer is GameObject::layer().
constexpr int kIgnoreRaycastLayer = 2;
constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);
constexpr int kAllLayers = ~0;

// A cast's path: a ray cast of its length along it, or a line cast between its ends.
struct LineSegment {
    glm::vec3 start{0.f}, end{0.f};
};

class Physics {
  public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // Casts ignore triggers and never report a collider that contains their start. A zero
    // direction or a non-positive length finds nothing. On a miss `hit` is left untouched:
    // the caller's previous contents stay.
    static bool Raycast(glm::vec3 origin, glm::vec3 direction, RaycastHit& hit,
                        float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers);
    static bool Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance = kInfinity,
                        int layerMask = kDefaultRaycastLayers);
    static bool Linecast(glm::vec3 start, glm::vec3 end, RaycastHit& hit,
                         int layerMask = kDefaultRaycastLayers);
    static bool Linecast(glm::vec3 start, glm::vec3 end, int layerMask = kDefaultRaycastLayers);

    // Sets of signs of a normal's component.
    static constexpr unsigned kSignNegative = 1, kSignZero = 2, kSignPositive = 4;
    // The signs that the x (axis 0) or z (axis 2) component of the normal can take in what casts
    // along these segments report, whatever they hit (a miss adds nothing). False when that is
    // not known without casting: something other than an unturned height field lies in their
    // way. Lets a caller skip casts whose outcome cannot depend on those signs.
    static bool HitNormalSigns(const LineSegment* segments, size_t count, int axis, int layerMask,
                               unsigned& signs);
    // Both x and z at once.
    static bool HitNormalSigns(const LineSegment* segments, size_t count, int layerMask,
                               unsigned& xSigns, unsigned& zSigns);

    // Of the current world's simulation; (0, -9.81, 0) until set.
    static glm::vec3 gravity();
    static void SetGravity(glm::vec3 g);
};

}  // namespace platform
