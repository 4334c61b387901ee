// Kinematic character controller: an upright capsule moved by collide-and-slide on convex sweeps.
#pragma once

#include <memory>
#include <vector>

#include "platform/physics/Collider.hpp"

namespace platform {

// Which sides of the capsule a move touched; a set of bits.
enum class CollisionFlags : int { None = 0, Sides = 1, Above = 2, Below = 4 };

constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr CollisionFlags operator&(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<int>(a) & static_cast<int>(b));
}
constexpr CollisionFlags operator~(CollisionFlags a) {
    return static_cast<CollisionFlags>(~static_cast<int>(a));
}
constexpr CollisionFlags& operator|=(CollisionFlags& a, CollisionFlags b) {
    return a = a | b;
}
constexpr CollisionFlags& operator&=(CollisionFlags& a, CollisionFlags b) {
    return a = a & b;
}
// Whether any flag of `these` is set in `flags`.
constexpr bool HasAny(CollisionFlags flags, CollisionFlags these) {
    return (flags & these) != CollisionFlags::None;
}

class CharacterController : public Collider {
  public:
    CharacterController();
    ~CharacterController() override;

    // Shape and limits (template data). Radius scales with the larger of the x/z scales,
    // height with y; the capsule stays upright whatever the object's rotation.
    float radius = 0.5f;
    float height = 2.f;  // total, caps included
    glm::vec3 center{0.f};
    float slopeLimit = 45.f;      // degrees; steeper ground blocks like a wall
    float stepOffset = 0.3f;      // ledges up to this high are stepped onto
    float skinWidth = 0.08f;      // separation kept from every surface
    float minMoveDistance = 0.f;  // shorter moves do nothing
    int collisionMask = ~0;       // layers the capsule collides with

    // Moves by `motion` (world units): rise, slide sideways, then settle down, each pass with
    // up to four slide iterations. A downward push onto walkable ground stops where it lands;
    // ground steeper than slopeLimit blocks like a wall. Ledges up to stepOffset are climbed when
    // grounded. A grounded move that does not rise keeps to walkable ground going down: it
    // settles as far as slopeLimit allows for its sideways distance, if it lands on such ground.
    // Before returning, each contact of the move is reported to OnControllerColliderHit of every
    // component on this object, with the transform already moved. A surface the capsule started
    // inside and was pushed out of is a contact too (first, with moveLength 0), though it sets no
    // flag.
    CollisionFlags Move(glm::vec3 motion);

    // Displacement achieved by the last Move over the frame/step time it ran in.
    glm::vec3 velocity() const { return velocity_; }
    bool isGrounded() const { return HasAny(flags_, CollisionFlags::Below); }
    CollisionFlags collisionFlags() const { return flags_; }

    // World centre of the capsule and its scaled radius and total height.
    glm::vec3 worldCenter() const;
    float worldRadius() const;
    float worldHeight() const;

    bool ContainsPoint(const glm::vec3& world) const override;
    // Known only for segments that pass clear of the capsule: they add nothing.
    bool HitNormalSigns(const LineSegment* segments, size_t count, int axis,
                        unsigned& signs) const override;

  protected:
    std::unique_ptr<btCollisionShape> BuildShape(const glm::vec3& scale,
                                                 glm::vec3& offset) override;
    Bounds LocalBounds() const override;
    Bounds WorldBounds() const override;
    bool isController() const override { return true; }

  private:
    struct Sweeper;
    struct Overlap;
    enum class Pass { Up, Side, Down };
    struct Hit {
        Collider* collider;
        glm::vec3 point, normal, direction;
        float length;
    };

    struct OverlapSurface {
        Collider* collider;
        float depth;
        glm::vec3 point, normal;
    };

    struct PassInfo {
        bool steepLanding = false;  // the down pass ended on ground steeper than the limit
        bool lowBlock = false;      // the side pass met a steep face low enough to step onto
        bool landed = false;        // the down pass ended on walkable ground
    };

    // Bullet's contact test of the capsule, with what lies around from the nearby list.
    void ContactTest(PhysicsWorld& pw, Overlap& overlap);
    // Pushes the capsule centre out of anything it overlaps, noting each surface in pushHits_.
    void Depenetrate(PhysicsWorld& pw, glm::vec3& pos, const glm::vec3& motion);
    // Rise (by the motion's upward part plus `step`), slide sideways, settle down (up to `snap`
    // further when that lands on walkable ground).
    glm::vec3 RunPasses(PhysicsWorld& pw, glm::vec3 pos, const glm::vec3& motion, float step,
                        float snap, CollisionFlags& flags, PassInfo& info);
    // One pass of collide-and-slide from pos along motion; returns the distance covered.
    float SlidePass(PhysicsWorld& pw, glm::vec3& pos, glm::vec3 motion, Pass pass,
                    CollisionFlags& flags, PassInfo& info);
    void Report(const std::vector<Hit>& hits);

    glm::vec3 velocity_{0.f};
    CollisionFlags flags_ = CollisionFlags::None;
    float builtRadius_ = 0.f, builtHeight_ = 0.f;  // of the Bullet capsule
    std::vector<Hit> hits_;                        // contacts of the move, reported at its end
    std::vector<Hit> reportBuffer_;
    std::vector<Hit> altHits_;              // the other attempt's contacts while both are weighed
    std::vector<Hit> pushHits_;             // surfaces the move's start was pushed out of
    std::vector<OverlapSurface> surfaces_;  // scratch of the overlap test
    // Nothing moved or joined since the last move ended clear of everything: no overlap test.
    uint64_t cleanCounter_ = ~uint64_t{0};
    uint64_t cleanTopology_ = ~uint64_t{0};
    // The capsule as ContainsPoint last worked it out (casts ask it for every probe), and what
    // it was worked out from.
    struct Capsule {
        uint64_t version = ~uint64_t{0};
        float radius = 0.f, height = 0.f;
        glm::vec3 center{0.f};
        glm::vec3 worldCenter{0.f};
        float worldRadius = 0.f, half = 0.f;
    };
    mutable Capsule capsule_;
    mutable const Transform* capsuleTransform_ = nullptr;
    int reporting_ = 0;
    bool warnedInactive_ = false;
};

}  // namespace platform
