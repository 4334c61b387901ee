// Ray and line casts on the current world, layer masks and gravity; includes the whole physics API.
#pragma once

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

    // Of the current world's simulation; (0, -9.81, 0) until set.
    static glm::vec3 gravity();
    static void SetGravity(glm::vec3 g);
};

}  // namespace platform
