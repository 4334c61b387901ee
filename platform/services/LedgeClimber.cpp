/*
 * Sweeps a forward ray up and down in front of the object, one height per late update. Each step
 * compares its probe with the last one, and where blocked meets open a second ray looks down for
 * the top. A find shows at once, but it is withdrawn only when a whole sweep without one ends at
 * the bottom.
 */
#include "platform/services/LedgeClimber.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/World.hpp"
#include "platform/math/Math.hpp"

namespace platform {

namespace {
constexpr float kPastWall = 0.05f;  // metres beyond the wall face where the top is probed
}

bool LedgeClimber::Probe(float height, float& distance) const {
    const Transform& t = transform();
    RaycastHit hit;
    if (!Physics::Raycast(t.position() + t.up() * height, t.forward(), hit, reach, layers))
        return false;
    distance = hit.distance;
    return true;
}

void LedgeClimber::FindTop(float height, float wallDistance) {
    const Transform& t = transform();
    // Starting just past the wall face lets the downward ray land on the ledge. It is as long as
    // the start height, so it ends level with the object's origin.
    const glm::vec3 above =
        t.position() + t.up() * height + t.forward() * (wallDistance + kPastWall);
    RaycastHit hit;
    if (!Physics::Raycast(above, -t.up(), hit, height, layers)) return;
    point_ = hit.point;
    found_ = true;
    foundThisSweep_ = true;
}

void LedgeClimber::OnPlatformLateUpdate() {
    const bool badRange = !(std::isfinite(minHeight) && std::isfinite(maxHeight) &&
                            maxHeight > minHeight && std::isfinite(moveSpeed));
    if (badRange) {
        if (!warned_) {
            warned_ = true;
            Log::Warning("LedgeClimber on " + gameObject().name() +
                         ": its sweep needs finite heights with the top above the bottom; it "
                         "stands still.");
        }
        return;
    }
    // Catches the start value of -1 under the default range, and a height left outside when the
    // limits change. This probe only gives the next step something to compare with.
    if (height_ < minHeight || height_ > maxHeight) {
        height_ = minHeight;
        rising_ = true;
        lastBlocked_ = Probe(height_, lastDistance_);
        return;
    }

    const float previous = height_;
    const float move = std::max(moveSpeed, 0.f) * gameObject().world().deltaTime();
    bool turned = false;
    if (rising_) {
        height_ = std::min(height_ + move, maxHeight);
        turned = height_ >= maxHeight;
    } else {
        height_ = std::max(height_ - move, minHeight);
        turned = height_ <= minHeight;
    }

    float distance = 0.f;
    const bool blocked = Probe(height_, distance);
    // Blocked below and open above: the edge lies between the two heights.
    if (rising_ && lastBlocked_ && !blocked) FindTop(height_, lastDistance_);
    // Going down, the open height is the previous one: open at 1.06 and blocked at 1.0 looks down
    // from 1.06.
    if (!rising_ && !lastBlocked_ && blocked) FindTop(previous, distance);
    lastBlocked_ = blocked;
    lastDistance_ = distance;

    if (turned) {
        if (!rising_) {  // a whole sweep, up and down, ends at the bottom
            found_ = foundThisSweep_;
            foundThisSweep_ = false;
        }
        rising_ = !rising_;
    }
}

}  // namespace platform
