// Third-person camera behind a followed transform: a lagging position, a yaw that follows the
// target's heading at a bounded rate, and a pull-in that keeps it out of static geometry.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/Component.hpp"
#include "platform/core/Ref.hpp"
#include "platform/physics/Physics.hpp"

namespace platform {

// Steering is relative to this camera's yaw, so every degree the camera turns while the stick is
// held turns the player by as much. The follow is therefore limited:
// - the yaw never changes faster than `maxYawSpeed`;
// - while the target moves, the yaw follows its heading only when the heading lies within
//   `followConeAngle` of the camera's (fully within `fullFollowAngle`, fading out between):
//   a target running sideways or backwards across the view does not drag the camera round, so a
//   stick held sideways gives a straight run, not a circle;
// - once the target has stood still (slow, and not turning on the spot) for `recenterDelay`,
//   the camera swings in behind it.
// Runs in the platform's late phase, after the game and the animation have moved everything.
// Frame-rate independent: each smoothing is exponential in the scaled frame time.
class FollowCamera : public Component {
  public:
    // The followed player; unset or destroyed, the camera holds still. A new target is snapped
    // to at the next update (as after an enable): the camera appears behind it at once.
    Ref<Transform> target;

    // Placement.
    float distance = 6.f;       // metres from the pivot back to the camera
    float pivotHeight = 1.5f;   // metres above the target's origin: the point looked at
    float pitch = 15.f;         // degrees the view looks down
    float positionLag = 0.15f;  // seconds, time constant of the pivot's follow; 0: rigid
    // Seconds, time constant of the pivot's vertical follow: longer than positionLag, a jump
    // rises on the screen rather than taking the view up with it. Below 0: positionLag.
    float verticalLag = -1.f;
    // Metres the pivot may trail the target up or down: a fall faster than the vertical follow
    // takes the view along past it, so the target stays on screen. Below 0 (or NaN): no limit.
    float maxVerticalGap = 2.f;
    float snapDistance = 10.f;  // metres the target may move in one update before it is snapped
                                // to rather than followed (a respawn or a teleport)

    // Yaw follow.
    float yawGain = 2.f;           // per second: share of the heading gap closed (exponential)
    float maxYawSpeed = 60.f;      // degrees per second, never exceeded
    float fullFollowAngle = 30.f;  // degrees: headings this close to the camera's follow fully
    float followConeAngle = 70.f;  // degrees: headings this far or farther are not followed
    float idleSpeed = 0.5f;        // metres per second: below it the target stands still
    float recenterDelay = 0.5f;    // seconds standing still before the camera swings behind

    // Obstacles: casts from the target's pivot back to the camera. Colliders of the target
    // itself and of rigid bodies (things that move) are looked through.
    int obstacleLayers = kDefaultRaycastLayers;
    float collisionRadius = 0.3f;   // metres kept between the camera and a surface
    float distanceRecovery = 0.3f;  // seconds, time constant of easing back out once clear

    float yaw() const { return yaw_; }  // degrees, [0, 360)
    // The target's speed over the ground as the camera sees it (smoothed), metres per second.
    float targetSpeed() const { return speed_; }

    // Places the camera behind the target now.
    void Snap();

    // Enabled again after a while, the camera snaps rather than chasing a stale place.
    void OnEnable() override { followed_.Reset(); }
    void OnPlatformLateUpdate() override;

  private:
    static float Heading(const Transform& t, float fallback);
    // How much of the yaw gap is closed, 0..1, for a heading `gap` degrees from the camera's.
    float FollowWeight(float gap) const;
    // Length of the clear part of the segment from `from` along unit `dir`, up to `length`.
    float ClearLength(const glm::vec3& from, const glm::vec3& dir, float length,
                      const glm::quat& rotation, const Transform& followed) const;
    void Place(const Transform& followed, float dt);

    Ref<Transform> followed_;  // the target last snapped to
    float yaw_ = 0.f;
    glm::vec3 pivot_{0.f};     // smoothed look-at point
    glm::vec3 lastGoal_{0.f};  // the unsmoothed one at the last update
    glm::vec3 lastPosition_{0.f};
    float lastHeading_ = 0.f;
    float speed_ = 0.f;
    float standing_ = 0.f;  // seconds standing still: slow and not turning
    float pull_ = 0.f;      // metres the camera is pulled in from its wanted place
};

}  // namespace platform
