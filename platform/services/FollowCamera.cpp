#include "platform/services/FollowCamera.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/math/Math.hpp"

namespace platform {

namespace {

constexpr float kSpeedSmoothing = 0.1f;  // seconds: long enough to bridge frames without a step
constexpr int kMaxLookThrough = 4;       // colliders looked through per cast
constexpr float kStillTurnRate = 5.f;    // degrees per second: turning slower counts as still

// Share of a gap an exponential follow with time constant tau closes in dt.
float Closed(float dt, float tau) {
    return tau > 0.f ? 1.f - std::exp(-dt / tau) : 1.f;
}

float Wrap360(float degrees) {
    const float w = std::fmod(degrees, 360.f);
    return w < 0.f ? w + 360.f : w;
}

}  // namespace

float FollowCamera::Heading(const Transform& t, float fallback) {
    const glm::vec3 f = t.forward();
    if (f.x * f.x + f.z * f.z < 1e-8f) return fallback;
    return Wrap360(std::atan2(f.x, f.z) * kRad2Deg);
}

float FollowCamera::FollowWeight(float gap) const {
    const float a = std::abs(gap);
    if (a <= fullFollowAngle) return 1.f;
    if (a >= followConeAngle) return 0.f;
    return (followConeAngle - a) / (followConeAngle - fullFollowAngle);
}

void FollowCamera::Snap() {
    Transform* t = target.Get();
    followed_ = target;
    if (!t) return;
    yaw_ = Heading(*t, yaw_);
    lastHeading_ = yaw_;
    lastPosition_ = t->position();
    pivot_ = lastPosition_ + Vec::up * pivotHeight;
    lastGoal_ = pivot_;
    speed_ = 0.f;
    standing_ = 0.f;
    pull_ = 0.f;  // any pull-in needed now is taken at once
    Place(*t, 0.f);
}

void FollowCamera::OnPlatformLateUpdate() {
    Transform* t = target.Get();
    if (!t) return;
    if (followed_.Get() != t) {
        Snap();
        return;
    }
    const float dt = gameObject().world().deltaTime();
    if (!(dt > 0.f)) return;  // paused: nothing moved

    const glm::vec3 position = t->position();
    const glm::vec3 step = position - lastPosition_;
    if (Magnitude(step) > snapDistance) {  // moved, not walked there: no chase across the map
        Snap();
        return;
    }
    lastPosition_ = position;
    const float groundSpeed = std::sqrt(step.x * step.x + step.z * step.z) / dt;
    speed_ += (groundSpeed - speed_) * Closed(dt, kSpeedSmoothing);
    const float heading = Heading(*t, yaw_);
    const float turnRate = std::abs(DeltaAngle(lastHeading_, heading)) / dt;
    lastHeading_ = heading;
    // Turning on the spot is the stick at work, not a rest: swinging round then would steer.
    const bool still = speed_ < idleSpeed && turnRate < kStillTurnRate;
    standing_ = still ? standing_ + dt : 0.f;

    const float gap = DeltaAngle(yaw_, heading);
    const float weight = standing_ >= recenterDelay ? 1.f : FollowWeight(gap);
    const float maxStep = std::max(maxYawSpeed, 0.f) * dt;
    // The weight scales the bounded turn, so a heading near the cone's edge is followed slowly.
    const float turn =
        Clamp(gap * (1.f - std::exp(-std::max(yawGain, 0.f) * dt)), -maxStep, maxStep) * weight;
    yaw_ = Wrap360(yaw_ + turn);

    // Exact for a goal that moved at an even speed over the frame, so the lag behind a steadily
    // moving target is its speed times positionLag whatever the frame rate.
    const glm::vec3 goal = position + Vec::up * pivotHeight;
    auto follow = [dt](float at, float to, float last, float lag) {
        if (!(lag > 0.f)) return to;
        const float keep = std::exp(-dt / lag);
        const float drift = (to - last) * (lag / dt);
        return to + (at - last + drift) * keep - drift;
    };
    const float vertical = verticalLag < 0.f ? positionLag : verticalLag;
    pivot_ = {follow(pivot_.x, goal.x, lastGoal_.x, positionLag),
              follow(pivot_.y, goal.y, lastGoal_.y, vertical),
              follow(pivot_.z, goal.z, lastGoal_.z, positionLag)};
    // A long fall outruns any lag: the view goes down with it rather than losing it.
    if (maxVerticalGap >= 0.f)
        pivot_.y = Clamp(pivot_.y, goal.y - maxVerticalGap, goal.y + maxVerticalGap);
    lastGoal_ = goal;
    Place(*t, dt);
}

void FollowCamera::Place(const Transform& followed, float dt) {
    const glm::quat rotation = Euler(pitch, yaw_, 0.f);
    const glm::vec3 wanted = pivot_ - rotation * Vec::forward * std::max(distance, 0.f);
    // Cast from where the target really is, so a lagging pivot cannot hide a wall in between.
    const glm::vec3 from = followed.position() + Vec::up * pivotHeight;
    const glm::vec3 span = wanted - from;
    const float length = Magnitude(span);
    glm::vec3 place = wanted;
    if (length > 1e-4f) {
        const glm::vec3 dir = span / length;
        const float clear = ClearLength(from, dir, length, rotation, followed);
        const float needed = length - clear;
        // In at once, out gently.
        pull_ = needed >= pull_ ? needed : pull_ + (needed - pull_) * Closed(dt, distanceRecovery);
        pull_ = Clamp(pull_, 0.f, length);
        place = from + dir * (length - pull_);
    }
    transform().SetPositionAndRotation(place, rotation);
}

float FollowCamera::ClearLength(const glm::vec3& from, const glm::vec3& dir, float length,
                                const glm::quat& rotation, const Transform& followed) const {
    const float radius = std::max(collisionRadius, 0.f);
    const glm::vec3 offsets[] = {Vec::zero, rotation * Vec::right * radius,
                                 rotation * Vec::left * radius, rotation * Vec::up * radius,
                                 rotation * Vec::down * radius};
    float nearest = length + radius;
    for (const glm::vec3& offset : offsets) {
        glm::vec3 origin = from + offset;
        float travelled = 0.f;
        for (int i = 0; i < kMaxLookThrough; ++i) {
            RaycastHit hit;
            const float remaining = length + radius - travelled;
            if (remaining <= 0.f || !Physics::Raycast(origin, dir, hit, remaining, obstacleLayers))
                break;
            Transform* other = hit.transform();
            const bool lookThrough = hit.rigidbody() || (other && other->IsChildOf(followed));
            if (!lookThrough) {
                nearest = std::min(nearest, travelled + hit.distance);
                break;
            }
            const float advance = hit.distance + 1e-3f;
            travelled += advance;
            origin += dir * advance;
        }
    }
    return std::max(nearest - radius, 0.f);
}

}  // namespace platform
