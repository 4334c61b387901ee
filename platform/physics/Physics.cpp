#include "platform/physics/Physics.hpp"

#include <cmath>

#include "platform/core/World.hpp"
#include "platform/math/Math.hpp"
#include "platform/math/Vector.hpp"
#include "platform/physics/PhysicsWorld.hpp"

namespace platform {

namespace {
bool Cast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, int mask,
          RaycastHit* hit) {
    World* world = World::TryCurrent();
    if (!world) return false;
    auto* pw = world->FindModule<PhysicsWorld>();
    // The negated comparison also rejects NaN; infinity passes, and PhysicsWorld::Cast caps it.
    if (!pw || !Finite(origin) || !Finite(direction) || !(maxDistance > 0.f)) return false;
    const float len = Magnitude(direction);
    if (!(len > 1e-12f)) return false;
    // Dividing by the length keeps maxDistance in world units: direction (0, 0, 5) with
    // maxDistance 10 reaches 10 units, not 50.
    return pw->Cast(origin, direction / len, maxDistance, mask, hit);
}
}  // namespace

bool Physics::Raycast(glm::vec3 origin, glm::vec3 direction, RaycastHit& hit, float maxDistance,
                      int layerMask) {
    return Cast(origin, direction, maxDistance, layerMask, &hit);
}

bool Physics::Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, int layerMask) {
    return Cast(origin, direction, maxDistance, layerMask, nullptr);
}

bool Physics::Linecast(glm::vec3 start, glm::vec3 end, RaycastHit& hit, int layerMask) {
    const glm::vec3 d = end - start;
    // Equal endpoints give length 0, which the helper turns into a miss.
    return Cast(start, d, Magnitude(d), layerMask, &hit);
}

bool Physics::Linecast(glm::vec3 start, glm::vec3 end, int layerMask) {
    const glm::vec3 d = end - start;
    return Cast(start, d, Magnitude(d), layerMask, nullptr);
}

bool Physics::HitNormalSigns(const LineSegment* segments, size_t count, int axis, int layerMask,
                             unsigned& signs) {
    signs = 0;
    World* world = World::TryCurrent();
    if (!world) return count == 0;
    auto* pw = world->FindModule<PhysicsWorld>();
    if (!pw) return count == 0;
    return pw->HitNormalSigns(segments, count, axis, layerMask, signs);
}

bool Physics::HitNormalSigns(const LineSegment* segments, size_t count, int layerMask,
                             unsigned& xSigns, unsigned& zSigns) {
    xSigns = zSigns = 0;
    World* world = World::TryCurrent();
    if (!world) return count == 0;
    auto* pw = world->FindModule<PhysicsWorld>();
    if (!pw) return count == 0;
    return pw->HitNormalSigns(segments, count, layerMask, xSigns, zSigns);
}

glm::vec3 Physics::gravity() {
    World* world = World::TryCurrent();
    return world ? world->Module<PhysicsWorld>().gravity() : glm::vec3(0.f, -9.81f, 0.f);
}

void Physics::SetGravity(glm::vec3 g) {
    if (World* world = World::TryCurrent()) world->Module<PhysicsWorld>().SetGravity(g);
}

}  // namespace platform
