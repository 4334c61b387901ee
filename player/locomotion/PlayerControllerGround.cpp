// The locomotion controller's ground: grounded probe, slope angles and tests, snap and gravity.
#include "player/locomotion/PlayerController.hpp"

#include "platform/core/Transform.hpp"
#include "platform/math/Math.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/render/DebugLines.hpp"
#include "player/locomotion/PlayerControllerInternal.hpp"

namespace game {

using platform::Color;
using platform::RaycastHit;
using platform::Vec::down;
using platform::Vec::up;
using player_controller_detail::kNormalNoise;

void PlayerController::GroundProbe() {
    const platform::Transform& tr = transform();
    const glm::vec3 F = tr.forward();
    const glm::vec3 R = tr.right();
    const float r = maxGroundedRadius2;
    const glm::vec3 a = pos + maxGroundedHeight2;
    const glm::vec3 b = pos + maxGroundedDistanceDown;
    const glm::vec3 offsets[17] = {
        glm::vec3(0.0f),
        -F * r / 2.0f,
        F * r / 2.0f,
        -R * r / 2.0f,
        R * r / 2.0f,
        (-F - R) * r / 2.0f,
        (F + R) * r / 2.0f,
        (-F + R) * r / 2.0f,
        (F - R) * r / 2.0f,
        -F * r,
        F * r,
        -R * r,
        R * r,
        (-F - R) * 0.75f * r,
        (F + R) * 0.75f * r,
        (-F + R) * 0.75f * r,
        (F - R) * 0.75f * r,
    };
    if (grounded.showGroundDetectionRays)
        for (const glm::vec3& o : offsets) platform::Debug::DrawLine(a + o, b + o, Color::yellow);
    bool found = false;
    for (const glm::vec3& o : offsets) {
        if (Line(a + o, b + o, hit)) {
            found = true;
            // Right after a hit of the 1-unit ray, the slope probe owns the angle.
            if (!angHit) raycastSlopeAngle = platform::SlopeAngle(hit.normal);
            break;
        }
    }
    grounded.currentlyGrounded = found;
}

void PlayerController::SlopeProbe() {
    const platform::Transform& tr = transform();
    float a = 0.0f;
    if (Ray(pos, 1.0f, hit)) {
        angHit = true;
        a = platform::SlopeAngle(hit.normal);
    } else {
        angHit = false;
    }

    if (!Ray(pos, maxGroundedDistance2, hit)) {
        if (Ray(contactPoint + up, 5.0f, hit) && collisionSlopeAngle < 90.0f &&
            collisionSlopeAngle > slopeLimit) {
            if (!angHit) {
                slidePossible = true;
            } else if (a > slopeLimit) {
                slidePossible = true;
                raycastSlopeAngle = platform::SlopeAngle(hit.normal);
            }
        } else if (Ray(pos, 1.0f, hit)) {
            slidePossible = true;
            if (angHit) raycastSlopeAngle = platform::SlopeAngle(hit.normal);
        } else {
            slidePossible = false;
        }
    } else {
        slidePossible = true;
        // The steepest of the nearby rays wins over the centre, if any is steeper.
        const glm::vec3 F = tr.forward() / 10.0f;
        const glm::vec3 R = tr.right() / 10.0f;
        const glm::vec3 offsets[8] = {F, -F, R, -R, F + R, F - R, -F + R, -F - R};
        const float centre = platform::SlopeAngle(hit.normal);
        glm::vec3 normal = hit.normal;
        // Where every hit below them would be level (a normal of exactly (0, 1, 0), slope 0),
        // none can be steeper than the centre: the rays are not cast.
        platform::LineSegment paths[8];
        for (int i = 0; i < 8; ++i)
            paths[i] = {pos + offsets[i], pos + offsets[i] + down * maxGroundedDistance2};
        unsigned xs = 0, zs = 0;
        const bool level = platform::Physics::HitNormalSigns(paths, 8, collisionLayers, xs, zs) &&
                           ((xs | zs) & ~platform::Physics::kSignZero) == 0;
        RaycastHit near;
        for (int i = 0; i < 8 && !level; ++i) {
            if (Ray(pos + offsets[i], maxGroundedDistance2, near) &&
                platform::SlopeAngle(near.normal) > centre) {
                normal = near.normal;
                break;
            }
        }
        raycastSlopeAngle = platform::SlopeAngle(normal);
    }

    CheckIfInBetweenSlopes();
}

void PlayerController::CheckIfInBetweenSlopes() {
    const platform::Transform& tr = transform();
    const glm::vec3 F = tr.forward();
    const glm::vec3 R = tr.right();
    const glm::vec3 U = tr.up();
    const glm::vec3 x = tr.position();
    const float d = maxGroundedDistance2;

    struct Pair {
        bool ray;
        glm::vec3 a, b;
    };
    const Pair pairs[17] = {
        {true, -R / 5.0f, R / 5.0f},
        {false, -R / 5.0f, R / 5.0f},
        {false, -R / 25.0f, R / 25.0f},
        {true, F / 25.0f - R / 5.0f, -F / 25.0f + R / 5.0f},
        {false, F / 50.0f - R / 5.0f, -F / 50.0f - R / 5.0f},
        {false, F / 25.0f - R / 5.0f, -F / 25.0f + R / 5.0f},
        {false, F / 25.0f - R / 25.0f, -F / 25.0f + R / 25.0f},
        {true, F / 25.0f + R / 5.0f, -F / 25.0f - R / 5.0f},
        {false, F / 50.0f + R / 5.0f, -F / 50.0f + R / 5.0f},
        {false, F / 25.0f + R / 5.0f, -F / 25.0f - R / 5.0f},
        {false, F / 25.0f + R / 25.0f, -F / 25.0f - R / 25.0f},
        {false, F / 10.0f, -F / 10.0f},
        {false, F / 25.0f, -F / 25.0f},
        {false, F / 25.0f - R / 3.0f, -F / 25.0f - R / 3.0f},
        {false, F / 50.0f - R / 3.0f, -F / 50.0f - R / 3.0f},
        {false, F / 25.0f + R / 3.0f, -F / 25.0f + R / 3.0f},
        {false, F / 50.0f + R / 3.0f, -F / 50.0f + R / 3.0f},
    };
    auto probe = [&](bool ray, const glm::vec3& o, RaycastHit& into) {
        return ray ? Ray(pos + o, d, into) : Line(x + o + U * 0.25f, x + o - U * d, into);
    };

    // Where nothing the probes could hit faces both ways along z, no pair can match: the test
    // ends as it does when none does, and of its casts only the last first probe that hits
    // counts, for what it leaves in `hit`.
    platform::LineSegment paths[34];
    for (int i = 0; i < 17; ++i) {
        const Pair& p = pairs[i];
        for (int k = 0; k < 2; ++k) {
            const glm::vec3& o = k == 0 ? p.a : p.b;
            paths[2 * i + k] = p.ray ? platform::LineSegment{pos + o, pos + o + down * d}
                                     : platform::LineSegment{x + o + U * 0.25f, x + o - U * d};
        }
    }
    unsigned signs = 0;
    if (platform::Physics::HitNormalSigns(paths, 34, 2, collisionLayers, signs) &&
        (!(signs & platform::Physics::kSignNegative) ||
         !(signs & platform::Physics::kSignPositive))) {
        for (int i = 16; i >= 0; --i)
            if (probe(pairs[i].ray, pairs[i].a, hit)) break;
        if (!inMidAirFromJump) inBetweenSlidableSurfaces = false;
        return;
    }

    RaycastHit second;
    for (const Pair& p : pairs) {
        if (!probe(p.ray, p.a, hit) || !probe(p.ray, p.b, second)) continue;
        const float za = hit.normal.z;
        const float zb = second.normal.z;
        // Only faces opposing along world z count.
        if (!((za < -kNormalNoise && zb > kNormalNoise) ||
              (za > kNormalNoise && zb < -kNormalNoise)))
            continue;
        inBetweenSlidableSurfaces = platform::SlopeAngle(hit.normal) > slopeLimit &&
                                    platform::SlopeAngle(second.normal) > slopeLimit;
        return;
    }
    if (!inMidAirFromJump) inBetweenSlidableSurfaces = false;
}

void PlayerController::UphillTest() {
    const platform::Transform& tr = transform();
    const glm::vec3 front = pos + tr.forward() * 0.5f + tr.up();
    const glm::vec3 back = pos - tr.forward() * 0.5f + tr.up();
    RaycastHit f, b;
    if (Ray(front, 5.0f, f) && Ray(back, 5.0f, b))
        uphill = f.point.y >= b.point.y;
    else
        uphill = Ray(front, 5.0f, f);
}

void PlayerController::GroundSnap() {
    const platform::Transform& tr = transform();
    bool found = false;
    if (Ray(pos, 1.0f, hit) && !Body())
        found = true;
    else if (Ray(pos + tr.forward() / 10.0f, 1.0f, hit) && Body())
        found = true;
    if (!found || !grounded.currentlyGrounded || jumpPerformed) return;

    const bool byController =
        ActiveController() && (raycastSlopeAngle > 1.0f || raycastSlopeAngle < -1.0f);
    const bool byBody = Body() && platform::SlopeAngle(hit.normal) <= slopeLimit && !sliding;
    if (!byController && !byBody) return;

    // The ground's world height, not its distance below: a pull that grows with altitude. Below
    // height 0 it would throw a controller upwards, so whenever the controller does the moving
    // (whichever rule let the snap apply) it never snaps up. A lone body keeps the pull: its
    // move adds its own height back.
    float lift = hit.point.y;
    if (ActiveController() && lift < 0.0f) lift = 0.0f;
    moveDirection.y -= lift;

    RaycastHit f, b;
    const glm::vec3 front = pos + tr.forward() * 0.5f + tr.up();
    const glm::vec3 back = pos - tr.forward() * 0.5f + tr.up();
    if (Ray(front, 5.0f, f) && Ray(back, 5.0f, b) && f.point.y < b.point.y)
        moveDirection.y -= hit.normal.y;  // facing downhill
}

void PlayerController::Gravity(float dt) {
    // A buffered press on the ground suspends gravity for the step; clinging suspends it.
    if ((!jumpPressed || !grounded.currentlyGrounded) && !currentlyOnWall)
        moveDirection.y -= gravity * dt;
    if (moveDirection.y <= -maxFallingSpeed2) moveDirection.y = -maxFallingSpeed2;
    if (headHit) moveDirection.y = 0.0f;
}

}  // namespace game
